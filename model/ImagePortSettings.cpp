// Port settings: the 30-byte record of each port, read and written through
// the field descriptors of model/PortSettings.h.
#include <algorithm>

#include "model/ConfigImage.h"

namespace model {

// Takes the field's bits already shifted down to bit 0 and gives the value the pages show.
// EncodePortField is the inverse, so a change to one coding has to be made in both.
int DecodePortField(const PortField& f, unsigned n) {
    int v = 0;
    switch (f.coding) {
        case FieldCoding::Plain:
            v = static_cast<int>(n);
            break;
        case FieldCoding::Inverted:
            // A stored 0 reads as 1, so an Inverted flag in a zeroed record counts as on.
            v = n == 0 ? 1 : 0;
            break;
        case FieldCoding::Xor8:
            v = static_cast<int>(n ^ 8u);
            break;
        case FieldCoding::TwoMinus:
            // The cast comes before the subtraction so that a stored 3 gives -1, which the clamp
            // can raise to f.min; unsigned arithmetic would wrap.
            v = 2 - static_cast<int>(n);
            break;
        case FieldCoding::DetectThreshold:
            // The codes run in two stretches: 0 to 4 give 11 to 15, and 5 upwards gives 7 upwards.
            // A stored 5 reads as 7, and encoding 7 takes v - 2 back to 5.
            v = n <= 4 ? static_cast<int>(n) + 11 : static_cast<int>(n) + 2;
            break;
        case FieldCoding::DetectOffDelay:
            // Codes 0 to 11 give 4 to 15 and codes 12 to 15 give 0 to 3, so a stored 12 reads as 0
            // and 0 encodes as 12 again.
            v = n <= 11 ? static_cast<int>(n) + 4 : static_cast<int>(n) - 12;
            break;
        case FieldCoding::TenMs:
            v = static_cast<int>(n) * 10;
            break;
    }
    // Bits the program never writes (a damaged file, an odd frame) still read
    // as a value the pages can show.
    return std::clamp(v, f.min, f.max);
}

// Does no range check of its own; SetPortField tests the value against f.min and f.max first.
unsigned EncodePortField(const PortField& f, int v) {
    switch (f.coding) {
        case FieldCoding::Plain: return static_cast<unsigned>(v);
        case FieldCoding::Inverted: return v ? 0u : 1u;
        case FieldCoding::Xor8: return static_cast<unsigned>(v) ^ 8u;
        case FieldCoding::TwoMinus: return static_cast<unsigned>(2 - v);
        case FieldCoding::DetectThreshold: return static_cast<unsigned>(v >= 11 ? v - 11 : v - 2);
        case FieldCoding::DetectOffDelay: return static_cast<unsigned>(v <= 3 ? v + 12 : v - 4);
        // Whole tens only: 57 is stored as 5 and reads back as 50.
        case FieldCoding::TenMs: return static_cast<unsigned>(v / 10);
    }
    return 0;
}

}  // namespace model

namespace {

// Image offset of byte k of the port's record, or kImageSize (read as 0,
// never written) when the port is out of range.
std::size_t RecordByte(int port, int k) {
    if (port < 1 || port > model::kMaxPort || k < 0 || k >= static_cast<int>(model::kPortSettingsSize))
        return model::kImageSize;
    return model::layout::PortSettings.at(static_cast<std::size_t>(port)) + static_cast<std::size_t>(k);
}

bool ValidPort(int port) { return port >= 1 && port <= model::kMaxPort; }

}  // namespace

int CConfigImage::GetPortField(int port, const model::PortField& f) const {
    // Tested here although RecordByte also catches a bad port: the 0 read there would decode to 1
    // for an Inverted field.
    if (!ValidPort(port)) return 0;
    const unsigned stored = (Byte(RecordByte(port, f.byte)) & f.Mask()) >> f.shift;
    return model::DecodePortField(f, stored);
}

bool CConfigImage::SetPortField(int port, const model::PortField& f, int value) {
    // A value out of range is refused and the image left as it was, whereas reading clamps.
    if (!ValidPort(port) || value < f.min || value > f.max) return false;
    const std::size_t at = RecordByte(port, f.byte);
    // The mask is applied after the shift, so an oversized code cannot spill into neighbouring
    // fields of the byte.
    const unsigned bits = (model::EncodePortField(f, value) << f.shift) & f.Mask();
    SetByte(at, static_cast<std::uint8_t>((Byte(at) & ~f.Mask()) | bits));
    return true;
}

// Writes raw zeros past the field codings, so fields do not all read 0 afterwards: Inverted ones
// decode to 1 and a DetectThreshold to 11, before clamping.
void CConfigImage::ClearPortSettings(int port) {
    for (int k = 0; k < static_cast<int>(model::kPortSettingsSize); ++k) SetByte(RecordByte(port, k), 0);
}

// The radio flag is asked first, so it wins if an image has both set.
int CConfigImage::GetHeadsetPtt(int port) const {
    if (GetHeadsetPttRadio(port)) return 2;
    return GetHeadsetPttAllTalk(port) ? 1 : 0;
}

// Writes both fields on each call, so picking one choice also withdraws the other.
void CConfigImage::SetHeadsetPtt(int port, int choice) {
    if (choice < 0 || choice > 2) return;
    SetPortField(port, model::port_field::kHeadsetPttAllTalk, choice == 1);
    SetPortField(port, model::port_field::kHeadsetPttRadio, choice == 2);
}

namespace {

// One bit of an indexed family: bit first + i of byte k, for i 0 to count-1.
model::PortField IndexedBit(int k, int first, int i, model::FieldCoding coding) {
    return {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(first + i), 1, coding, 0, 1};
}

}  // namespace

int CConfigImage::GetCodeGroupEnabled(int port, int group) const {
    if (group < 0 || group > 4) return 0;
    // Inverted coding: a 0 bit means the group is enabled.
    return GetPortField(port, IndexedBit(model::port_field::kCodeGroupByte, model::port_field::kCodeGroupFirstBit,
                                         group, model::FieldCoding::Inverted));
}

void CConfigImage::SetCodeGroupEnabled(int port, int group, bool on) {
    if (group < 0 || group > 4) return;
    SetPortField(port,
                 IndexedBit(model::port_field::kCodeGroupByte, model::port_field::kCodeGroupFirstBit, group,
                            model::FieldCoding::Inverted),
                 on ? 1 : 0);
}

int CConfigImage::GetPasswordEnabled(int port, int n) const {
    if (n < 0 || n > 7) return 0;
    return GetPortField(port, IndexedBit(model::port_field::kPasswordByte, 0, n, model::FieldCoding::Inverted));
}

void CConfigImage::SetPasswordEnabled(int port, int n, bool on) {
    if (n < 0 || n > 7) return;
    SetPortField(port, IndexedBit(model::port_field::kPasswordByte, 0, n, model::FieldCoding::Inverted), on ? 1 : 0);
}

int CConfigImage::GetApAssignment(int port, int bit) const {
    if (bit < 0 || bit > 3) return 0;
    return GetPortField(port, IndexedBit(model::port_field::kApAssignmentByte, 0, bit, model::FieldCoding::Inverted));
}

void CConfigImage::SetApAssignment(int port, int bit, bool on) {
    if (bit < 0 || bit > 3) return;
    SetPortField(port, IndexedBit(model::port_field::kApAssignmentByte, 0, bit, model::FieldCoding::Inverted), on ? 1 : 0);
}

int CConfigImage::GetQuickCode(int port, int i) const {
    if (i < 0 || i > 1) return 0;
    // The codes take whole bytes with no coding, so this skips GetPortField; a bad port still
    // reads 0 through RecordByte.
    return Byte(RecordByte(port, model::port_field::kQuickCodeByte + i));
}

void CConfigImage::SetQuickCode(int port, int i, int code) {
    // The code is checked before the cast, which would turn 256 into 0.
    if (i < 0 || i > 1 || code < 0 || code > 255) return;
    SetByte(RecordByte(port, model::port_field::kQuickCodeByte + i), static_cast<std::uint8_t>(code));
}
