#pragma once
// The application's style, unchanged but for two things:
// - the extension buttons' arrows (shown when a menu bar or toolbar is too
//   narrow for its items) are only read from their image files when first
//   drawn. Reading them at once makes Qt load every image-format plugin while
//   the main window is built;
// - a scroll bar's thumb is drawn darker than its track. Some styles draw it
//   lighter, and when the page is only a little larger than the view, the
//   short stretch of track left over is what reads as the thumb, at the
//   wrong end.
#include <QProxyStyle>

namespace platform {

class ProgramStyle : public QProxyStyle {
public:
    // Over base (taken over), or the platform's default style when null.
    explicit ProgramStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// Makes ProgramStyle the application's style (once QApplication exists).
void InstallProgramStyle();

}  // namespace platform
