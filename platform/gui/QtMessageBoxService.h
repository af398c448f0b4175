#pragma once
#include "platform/MessageBox.h"

namespace platform {

// Shows the boxes as modal QMessageBoxes owned by the main window (DialogOwner).
class QtMessageBoxService : public MessageBoxService {
public:
    int Show(const BoxRequest& request) override;
};

}  // namespace platform
