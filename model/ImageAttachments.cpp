// Attachment lists of labels, attachment names and flags, routes, DTMF
// sequences and the system block.
//
// The lists of labels 1-400 lie back to back in one area of 600 words in label
// order; label n's list starts after the counts of labels 1 to n-1. Counts come
// from files and the frame, so they are never trusted to fit: a list is cut
// where the area ends.
#include <algorithm>
#include <string>

#include "model/FieldAccess.h"
#include "model/LabelIds.h"

namespace L = model::layout;
namespace F = model::field;

namespace {

constexpr int kWords = static_cast<int>(L::AttachmentIdCapacity);
// A count is stored in one byte; one more entry after 255 would wrap it to 0 and move the start of
// every later list.
constexpr int kMaxListLength = 255;
// 20 characters and the closing NUL.
constexpr std::size_t kTextSlot = 21;

// Label ids start at 1, so label 1 owns the first count byte. The id is not checked here; callers
// do that first.
std::size_t CountOffset(int id) { return L::AttachmentCounts - 1 + static_cast<std::size_t>(id); }
std::size_t WordOffset(int index) { return L::AttachmentIds + 2 * static_cast<std::size_t>(index); }

// The base is biased so that the route id itself is the index: RouteBase is where a route 0 would
// lie, and ids below the first route must be refused or they would reach other fields. Each record
// takes 3 bytes, the destination word and then the source port.
std::size_t RouteOffset(int route) {
    if (route < attachid::kFirstRoute || route > attachid::kLastRoute) return model::kNowhere;
    return L::RouteBase + 3 * static_cast<std::size_t>(route);
}

// Biased like the routes, with one text slot per sequence id.
std::size_t SequenceOffset(int sequence) {
    if (sequence < attachid::kFirstSequence || sequence > attachid::kLastSequence) return model::kNowhere;
    return L::AutoDialBase + kTextSlot * static_cast<std::size_t>(sequence);
}

std::size_t AccessCodeOffset(std::size_t first, int index, int count) {
    if (index < 0 || index >= count) return model::kNowhere;
    return first + L::AccessCodeSize * static_cast<std::size_t>(index);
}

std::size_t AttachmentNameOffset(int id) {
    if (id < 1 || id > attachid::kLastSlot) return model::kNowhere;
    return L::AttachmentNames.at(static_cast<std::size_t>(id));
}

// Where label id's list lies in the area, cut to the area's end.
struct ListSpan {
    // Can exceed 600 when the earlier counts add up to more; length is then 0, so the index must
    // not be used without checking length.
    int start;   // word index of the first entry (may be past the area)
    int length;  // entries that lie inside the area
};

int StoredCount(const CConfigImage& image, int id) { return image.Byte(CountOffset(id)); }

// Adds up the counts of all earlier labels. With counts 2, 0 and 3 for labels 1 to 3, label 3
// starts at word 2 and label 4 at word 5. If the earlier counts reach 598 and the label's own
// count is 5, only 2 entries are usable.
ListSpan SpanOf(const CConfigImage& image, int id) {
    int start = 0;
    for (int n = 1; n < id; ++n) start += StoredCount(image, n);
    const int room = std::max(0, kWords - start);
    return {start, std::min(StoredCount(image, id), room)};
}

// Sums the counts as stored, uncut, so the result can be larger than the area.
int TotalCount(const CConfigImage& image) {
    int total = 0;
    for (int n = 1; n <= model::kMaxLabelId; ++n) total += StoredCount(image, n);
    return total;
}

}  // namespace

int CConfigImage::GetAttachmentCount(int id) const {
    return labelid::IsLocal(id) ? SpanOf(*this, id).length : 0;
}

// The index counts within the label's own list. The span is worked out anew on each call, so an
// index kept across an add or remove may name another entry.
int CConfigImage::GetAttachment(int id, int index) const {
    if (!labelid::IsLocal(id) || index < 0) return 0;
    const ListSpan span = SpanOf(*this, id);
    return index < span.length ? Word(WordOffset(span.start + index)) : 0;
}

// Ends because GetAttachment gives 0 past the end. A stored 0 also stops the search, and looking
// for attachment 0 gives 0.
int CConfigImage::HasAttachment(int id, int attachment) const {
    for (int i = 0;; ++i) {
        const int a = GetAttachment(id, i);
        if (a == 0) return 0;
        if (a == attachment) return 1;
    }
}

// Opens a gap at the front of the label's list by moving every word from there to the end of the
// used area up by one. Later lists move along, and their starts follow because this label's count
// grows by one. An attachment already in the list is added again.
int CConfigImage::AddAttachment(int id, int attachment) {
    // An id of 0 would end every walk of the list early; ids past the name
    // table stand for nothing.
    if (!labelid::IsLocal(id) || attachment < 1 || attachment > attachid::kLastSlot) return 0;
    // Two limits apply: the label's own one-byte count and the 600 words shared by all labels.
    const int total = TotalCount(*this);
    if (StoredCount(*this, id) >= kMaxListLength || total >= kWords) return 0;
    // total < 600 here, so the list's start lies inside the area.
    const int start = SpanOf(*this, id).start;
    // Runs from the top down so that each word is copied before it is overwritten. With total 5
    // and start 2, word 4 goes to 5, 3 to 4 and 2 to 3, which frees word 2.
    for (int w = total; w > start; --w) SetWord(WordOffset(w), Word(WordOffset(w - 1)));
    SetWord(WordOffset(start), static_cast<std::uint16_t>(attachment));
    SetByte(CountOffset(id), static_cast<std::uint8_t>(StoredCount(*this, id) + 1));
    return 1;
}

// Takes out the first match only; a second copy of the same attachment stays in the list.
int CConfigImage::RemoveAttachment(int id, int attachment) {
    if (!labelid::IsLocal(id)) return 0;
    const ListSpan span = SpanOf(*this, id);
    for (int k = span.start; k < span.start + span.length; ++k) {
        if (Word(WordOffset(k)) != attachment) continue;
        // The whole rest of the area moves down, not just this list, because the later lists must
        // stay directly behind it.
        for (int w = k; w < kWords - 1; ++w) SetWord(WordOffset(w), Word(WordOffset(w + 1)));
        // The shift leaves the last word doubled, so it is cleared.
        SetWord(WordOffset(kWords - 1), 0);
        // Lowering the count moves the computed start of each later list down by one, matching the
        // shifted words.
        SetByte(CountOffset(id), static_cast<std::uint8_t>(StoredCount(*this, id) - 1));
        return 1;
    }
    return 0;
}

// Closes the gap left by the whole list in one move. For a list of 3 entries at word 5, word 8
// goes to 5, word 9 to 6 and so on, and words 597 to 599 become 0.
void CConfigImage::ClearAttachments(int id) {
    if (!labelid::IsLocal(id)) return;
    const ListSpan span = SpanOf(*this, id);
    const int c = span.length;
    if (c > 0) {
        for (int w = span.start; w + c < kWords; ++w) SetWord(WordOffset(w), Word(WordOffset(w + c)));
        for (int w = kWords - c; w < kWords; ++w) SetWord(WordOffset(w), 0);
    }
    // Done even when the span is empty, since a list wholly past the area can still have a stored
    // count, which would push later lists further out.
    SetByte(CountOffset(id), 0);
}

// ---- names and flags -------------------------------------------------------------

std::string CConfigImage::GetAttachmentName(int id) const {
    const std::size_t offset = AttachmentNameOffset(id);
    return offset == model::kNowhere ? std::string() : SlotText(offset, kTextSlot);
}

void CConfigImage::SetAttachmentName(int id, std::string_view text) {
    const std::size_t offset = AttachmentNameOffset(id);
    if (offset != model::kNowhere) SetSlotText(offset, kTextSlot, text);
}

ORVEDIT_DEFINE_ID_FLAGS(AttachmentAvailable, F::AttachmentAvailable)
ORVEDIT_DEFINE_ID_FLAGS(ActivateWithTalk, F::ActivateWithTalk)
ORVEDIT_DEFINE_ID_FLAGS(ActivateWithListen, F::ActivateWithListen)
ORVEDIT_DEFINE_ID_FLAGS(ReverseListen, F::ReverseListen)

// ---- routes and DTMF sequences -----------------------------------------------------

int CConfigImage::GetRouteDestination(int route) const {
    const std::size_t offset = RouteOffset(route);
    return offset == model::kNowhere ? 0 : Word(offset);
}

int CConfigImage::GetRouteSource(int route) const {
    const std::size_t offset = RouteOffset(route);
    // The source port is the single byte after the two-byte destination.
    return offset == model::kNowhere ? 0 : Byte(offset + 2);
}

void CConfigImage::SetRouteDestination(int route, int id) {
    const std::size_t offset = RouteOffset(route);
    // The id is stored as given, cut to 16 bits; only the route number is checked.
    if (offset != model::kNowhere) SetWord(offset, static_cast<std::uint16_t>(id));
}

void CConfigImage::SetRouteSource(int route, int port) {
    const std::size_t offset = RouteOffset(route);
    // One byte wide, so only the low 8 bits of port are kept.
    if (offset != model::kNowhere) SetByte(offset + 2, static_cast<std::uint8_t>(port));
}

std::string CConfigImage::GetAutoDialSequence(int sequence) const {
    const std::size_t offset = SequenceOffset(sequence);
    return offset == model::kNowhere ? std::string() : SlotText(offset, kTextSlot);
}

void CConfigImage::SetAutoDialSequence(int sequence, std::string_view text) {
    const std::size_t offset = SequenceOffset(sequence);
    if (offset != model::kNowhere) SetSlotText(offset, kTextSlot, text);
}

// ---- system block ---------------------------------------------------------------------

ORVEDIT_DEFINE_SYSTEM_FLAGS(IfbInterruptsTalks, F::IfbInterruptsTalks)
ORVEDIT_DEFINE_SYSTEM_FLAGS(IsoInterruptsListens, F::IsoInterruptsListens)
ORVEDIT_DEFINE_SYSTEM_FLAGS(RestoreTalkPaths, F::RestoreTalkPaths)
ORVEDIT_DEFINE_SYSTEM_FLAGS(RestoreListenPaths, F::RestoreListenPaths)
ORVEDIT_DEFINE_SYSTEM_FLAGS(MultipleIfbSources, F::MultipleIfbSources)
ORVEDIT_DEFINE_SYSTEM_FLAGS(PsychoacousticsDisabled, F::PsychoacousticsDisabled)

int CConfigImage::GetFrameModel() const { return Byte(L::FrameModel); }
void CConfigImage::SetFrameModel(int value) { SetByte(L::FrameModel, static_cast<std::uint8_t>(value)); }

std::string CConfigImage::GetDtmfAccessCode(int index) const {
    // Eight codes are addressed here, and four for the menu codes below; any other index reads as
    // empty text and stores nothing.
    const std::size_t offset = AccessCodeOffset(L::DtmfAccessCodes, index, 8);
    return offset == model::kNowhere ? std::string() : SlotText(offset, L::AccessCodeSize);
}

void CConfigImage::SetDtmfAccessCode(int index, std::string_view text) {
    const std::size_t offset = AccessCodeOffset(L::DtmfAccessCodes, index, 8);
    // The slot is cleared before the copy, so a shorter code leaves no digits of the old one
    // behind.
    if (offset != model::kNowhere) SetSlotText(offset, L::AccessCodeSize, text);
}

std::string CConfigImage::GetMenuAccessCode(int index) const {
    const std::size_t offset = AccessCodeOffset(L::MenuAccessCodes, index, 4);
    return offset == model::kNowhere ? std::string() : SlotText(offset, L::AccessCodeSize);
}

void CConfigImage::SetMenuAccessCode(int index, std::string_view text) {
    const std::size_t offset = AccessCodeOffset(L::MenuAccessCodes, index, 4);
    if (offset != model::kNowhere) SetSlotText(offset, L::AccessCodeSize, text);
}
