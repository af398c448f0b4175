#pragma once
// The application's style, unchanged but for the extension buttons' arrows
// (shown when a menu bar or toolbar is too narrow for its items): these are
// only read from their image files when first drawn. Reading them at once
// makes Qt load every image-format plugin while the main window is built.
#include <QProxyStyle>

namespace platform {

class LazyIconStyle : public QProxyStyle {
public:
    // Over base (taken over), or the platform's default style when null.
    explicit LazyIconStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes LazyIconStyle the application's style (once QApplication exists).
void InstallLazyIconStyle();

}  // namespace platform
