/*
 * Turns hide modes into their string table texts and back, comparing a chosen text with the same
 * strings that HideModeText returns for each mode.
 */
#include "configure/HideModeText.h"

#include "model/LabelIds.h"
#include "res/StringTable.h"

namespace {

constexpr unsigned kHideModeItems = 58114;
constexpr unsigned kHideModeTexts[4] = {58174, 58194, 58195, 58196};

}  // namespace

std::string HideModeItems() { return res::LoadString(kHideModeItems); }

std::string HideModeText(int mode) {
    return mode >= HideNone && mode <= HideBoth ? res::LoadString(kHideModeTexts[mode]) : std::string();
}

int HideModeOfText(const std::string& text) {
    int mode = HideBoth;
    // Stops before HideBoth, which is already the fallback.
    for (int m = HideNone; m < HideBoth; ++m)
        if (text == HideModeText(m)) mode = m;
    return mode;
}
