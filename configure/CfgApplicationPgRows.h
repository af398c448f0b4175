#pragma once
// What the Applications page lists and offers: the interfaces that are
// applications, and the options each port function shows as check boxes.
// Plain rules on the image, kept apart from the page.
#include <array>
#include <vector>

class CConfigImage;

namespace applications {

// 2-wire party line, IFB out / program in, telephone, telephone IFB, two-way radio.
bool IsApplicationFunction(int portFunction);
// Defined application interfaces in port order; interframe trunks are none.
std::vector<int> ApplicationPorts(const CConfigImage& image);

// What each box stands for.
enum class Option { None, PartyLineEnable, AutoListen, GlobalIfb, GlobalLatchDisable, InUseTally,
                    OffHookTally, ReceiverTally, PreventCallOut };
inline constexpr std::size_t kBoxCount = 5;
// The boxes top to bottom; None for a box the function does not show.
std::array<Option, kBoxCount> OptionsForFunction(int portFunction);
const char* OptionCaption(Option option);
// The string shown below the boxes, 0 for none.
unsigned InfoStringId(int portFunction);
int ReadOption(const CConfigImage& image, Option option, int port);
// None stores nothing.
void StoreOption(CConfigImage& image, Option option, int port, bool on);

}  // namespace applications
