#include "model/ConfigImage.h"

// Defaults of an empty configuration.
void CConfigImage::ResetConfiguration() {
    SetByte(model::layout::VersionByte.first, model::kFileVersion);
}
