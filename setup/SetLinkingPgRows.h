#pragma once
// Which labels the Linking page lists per class radio, its grid's columns and
// the alias uniqueness rule. Plain rules on the image, kept apart from the page.
#include <string>
#include <vector>

class CConfigImage;

namespace setlinking {

enum Column : int {
    kColRow = 0,
    kColType = 1,
    kColTalk = 2,
    kColListen = 3,
    kColDescription = 4,
    kColAliasTalk = 5,
    kColAliasListen = 6,
    kColAvailable = 7,
    kColId = 8,
    kColTypeCode = 9,
    kColumns = 10,
};

// The class radios, in the order of their controls 1444-1448.
enum class View { Station, Interface, PartyLines, FixedGroups, Controls };

struct Range {
    int first;
    int last;
};
Range ViewRange(View view);
bool IsPortsView(View view);
// The ids listed for the view, in id order.
std::vector<int> RowIds(const CConfigImage& image, View view);

// The frame ID list offers "Linking Disabled" (0) and frames 1 to 8.
inline constexpr int kMaxFrameId = 8;

// The first other id whose talk label or alias talk is text, then the first
// other port whose listen label or alias listen is; 0 when there is none.
// Compared byte-exact, as stored (trailing blanks cut).
int FindAliasConflict(const CConfigImage& image, int id, const std::string& text);

// The first 5 bytes of a typed alias, trailing blanks cut.
std::string AliasFromTyped(const std::string& typed);

}  // namespace setlinking
