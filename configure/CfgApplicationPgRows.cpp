/*
 * Holds the rules that tie a port function to its options, without touching any control.
 * ApplicationPorts chooses the ports to list, OptionsForFunction gives the option for each box
 * position, and ReadOption and StoreOption lead from an option to its setting in the image. The
 * functions keep no state between calls, and Option::None marks an unused box throughout.
 */
#include "configure/CfgApplicationPgRows.h"

#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"

namespace applications {

namespace fn = model::portfn;

// These are the same five functions that have a row in OptionsForFunction. One added only here
// would be listed without check boxes; one added only there would not reach the list.
bool IsApplicationFunction(int portFunction) {
    switch (portFunction) {
    case fn::TwoWirePartyLine:
    case fn::IfbOutPgmIn:
    case fn::Telephone:
    case fn::TelephoneIfb:
    case fn::TwoWayRadio: return true;
    default: return false;
    }
}

// The result keeps the order of ListedLabels and is empty when no port has a matching function.
std::vector<int> ApplicationPorts(const CConfigImage& image) {
    std::vector<int> ports;
    for (int port : image.ListedLabels(LabelClassInterface, labelid::kFirstPort, labelid::kLastPort))
        if (IsApplicationFunction(image.GetPortFunction(port))) ports.push_back(port);
    return ports;
}

// The place in the array is the box number, so it also sets the order on screen. InUseTally is box
// 2 for IfbOutPgmIn but box 3 for Telephone.
std::array<Option, kBoxCount> OptionsForFunction(int portFunction) {
    using O = Option;
    switch (portFunction) {
    case fn::TwoWirePartyLine: return {O::PartyLineEnable, O::AutoListen, O::None, O::None, O::None};
    case fn::IfbOutPgmIn: return {O::GlobalIfb, O::GlobalLatchDisable, O::InUseTally, O::None, O::None};
    case fn::Telephone: return {O::PartyLineEnable, O::AutoListen, O::OffHookTally, O::InUseTally, O::None};
    case fn::TelephoneIfb:
        return {O::GlobalIfb, O::GlobalLatchDisable, O::InUseTally, O::OffHookTally, O::PreventCallOut};
    case fn::TwoWayRadio: return {O::PartyLineEnable, O::GlobalLatchDisable, O::ReceiverTally, O::InUseTally, O::None};
    default: return {O::None, O::None, O::None, O::None, O::None};
    }
}

// The page converts these as Latin-1, so captions must keep to that character set.
const char* OptionCaption(Option option) {
    switch (option) {
    case Option::PartyLineEnable: return "Party Line Enable";
    case Option::AutoListen: return "Auto-Listen";
    case Option::GlobalIfb: return "Global IFB";
    case Option::GlobalLatchDisable: return "Global Latch Disable";
    case Option::InUseTally: return "Label In-Use Tally";
    case Option::OffHookTally: return "Telephone Off-Hook Tally";
    case Option::ReceiverTally: return "Receiver active tally";
    case Option::PreventCallOut: return "Prevent stations from calling out";
    case Option::None: break;
    }
    return "";
}

// 0 means there is no text for the function; the page tests for it before loading the string.
unsigned InfoStringId(int portFunction) {
    if (portFunction == fn::IfbOutPgmIn) return 58149;
    if (portFunction == fn::TelephoneIfb) return 58150;
    return 0;
}

int ReadOption(const CConfigImage& image, Option option, int port) {
    switch (option) {
    case Option::PartyLineEnable: return image.GetPartyLineEnable(port);
    case Option::AutoListen: return image.GetAutoListen(port);
    case Option::GlobalIfb: return image.GetGlobalIfb(port);
    case Option::GlobalLatchDisable: return image.GetGlobalLatchDisable(port);
    case Option::InUseTally: return image.GetInUseTally(port);
    // Both options share one stored setting and differ only in caption. No function offers both,
    // so two boxes cannot show the same setting at once.
    case Option::OffHookTally:
    case Option::ReceiverTally: return image.GetActiveTally(port);
    case Option::PreventCallOut: return image.GetPreventCallOut(port);
    case Option::None: break;
    }
    return 0;
}

// The cases must match those of ReadOption, or a box would change a different setting from the one
// it shows. None leaves the image untouched.
void StoreOption(CConfigImage& image, Option option, int port, bool on) {
    switch (option) {
    case Option::PartyLineEnable: image.SetPartyLineEnable(port, on); break;
    case Option::AutoListen: image.SetAutoListen(port, on); break;
    case Option::GlobalIfb: image.SetGlobalIfb(port, on); break;
    case Option::GlobalLatchDisable: image.SetGlobalLatchDisable(port, on); break;
    case Option::InUseTally: image.SetInUseTally(port, on); break;
    case Option::OffHookTally:
    case Option::ReceiverTally: image.SetActiveTally(port, on); break;
    case Option::PreventCallOut: image.SetPreventCallOut(port, on); break;
    case Option::None: break;
    }
}

}  // namespace applications
