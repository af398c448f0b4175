#pragma once
// The main toolbar's button pictures (16 x 15), drawn in code.
#include <QImage>

namespace res {

inline constexpr int kToolbarPictureWidth = 16;
inline constexpr int kToolbarPictureHeight = 15;

enum class ToolbarPicture {
    None,  // a separator: no picture
    New,
    Open,
    Save,
    Print,
    OnLine,
    Transfers,
    HardwareLabels,
    KeyAssignments,
    DtmfAccess,
    ContextHelp,
    Help,
};

// A fresh picture on a transparent ground; a null image for None.
QImage DrawToolbarPicture(ToolbarPicture picture);

}  // namespace res
