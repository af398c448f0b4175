#pragma once
#include "platform/MessageBox.h"

namespace platform {

// Shows the boxes as modal QMessageBoxes over the window the user is in
// (DialogOwner), which has the activation and the focus back afterwards.
class QtMessageBoxService : public MessageBoxService {
public:
    int Show(const BoxRequest& request) override;
};

}  // namespace platform
