/*
 * Keeps one picture callback for the whole program; a lookup calls it, or gives a null pixmap
 * while none is set.
 */
#include "platform/gui/GridPictures.h"

namespace platform {

namespace {
GridPictureProvider& Provider() {
    static GridPictureProvider provider;
    return provider;
}
}  // namespace

void SetGridPictureProvider(GridPictureProvider provider) { Provider() = std::move(provider); }

QPixmap GridPictureFor(int index) {
    const auto& p = Provider();
    return p ? p(index) : QPixmap();
}

}  // namespace platform
