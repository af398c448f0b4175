#pragma once
// What the DTMF Access page lists: the interfaces that decode DTMF, the
// labels the destination picker offers and an interface's inward codes with
// the labels assigned to them. Plain rules on the image, so the page's
// content is testable without widgets.
#include <vector>

#include "configure/PortListRows.h"

class CConfigImage;

namespace inward {

enum PickerColumn : int {
    kPickNumber = 0,
    kPickType = 1,
    kPickLabel = 2,
    kPickDescription = 3,
    kPickId = 4,
    kPickTypeCode = 5,
    kPickerColumns = 6,
};

enum CodeColumn : int {
    kCodeName = 0,  // "Code   n"
    kTalk1 = 1,
    kTalk2 = 2,
    kTalk3 = 3,
    kListen = 4,
    kCode = 5,  // hidden: the stored code, 10-59
    kCodeColumns = 6,
};

// Every defined interface whose DTMF decoding is on, interframe trunks too,
// in port order.
std::vector<int> InterfacePorts(const CConfigImage& image);
// The labels of the class the picker offers for port: neither the port
// itself nor a label hidden both ways, globally or from the port (which for
// an interface means preset both ways). A port with a split label is
// offered by either text.
std::vector<portlist::Row> DestinationRows(const CConfigImage& image, int classMask, int port);
// The codes of port, 10-59, or 10-19 shown as 0-9 with one-digit codes.
std::vector<portlist::Row> CodeRows(const CConfigImage& image, int port, bool oneDigit);

}  // namespace inward
