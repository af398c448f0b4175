#pragma once
// Picture cells hold an index; the grid asks this provider for the pixmap.
// The program installs the type pictures; without a provider nothing shows.
#include <QPixmap>
#include <functional>

namespace platform {

using GridPictureProvider = std::function<QPixmap(int index)>;

void SetGridPictureProvider(GridPictureProvider provider);
QPixmap GridPictureFor(int index);

}  // namespace platform
