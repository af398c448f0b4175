// Attachment lists, names and flags, routes, DTMF sequences and the system block.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/ConfigImage.h"
#include "tests/model/ImageDiff.h"

namespace {

using testsupport::ChangedBytes;
using testsupport::Span;

// Label ids run from 1 to 400, so the count bytes fill 22646 to 23045 and the words start right
// behind them. 600 words of two bytes end at 24245, and the route records follow at 24246.
constexpr std::size_t kCounts = 22645;   // count of label n at kCounts + n
constexpr std::size_t kWords = 23046;    // 600 big-endian ids
constexpr std::size_t kTableEnd = 24245; // last byte of the attachment table

// Setters are judged by the bytes they touch: Mark takes a snapshot, the test acts, and Changed
// lists the offsets that now differ. img refers to *image, so image has to stay declared before
// it.
struct AttachmentTest : ::testing::Test {
    std::unique_ptr<CConfigImage> image = std::make_unique<CConfigImage>(0);
    CConfigImage& img = *image;
    std::unique_ptr<CConfigImage> before = std::make_unique<CConfigImage>(0);

    // Each call replaces the earlier snapshot, so Changed covers only what happened since the
    // latest Mark.
    void Mark() { before->CopyFrom(img); }
    std::vector<std::size_t> Changed() const { return ChangedBytes(*before, img); }

    // Reads through the public getters, in list order. As additions go to the front, the newest
    // entry comes first.
    std::vector<int> List(int id) const {
        std::vector<int> list;
        for (int i = 0; i < img.GetAttachmentCount(id); ++i) list.push_back(img.GetAttachment(id, i));
        return list;
    }
    // Fills the area with count entries in total, spread as asked.
    void Fill(int id, int count, int firstValue) {
        // Values read back in descending order: Fill(2, 3, 1) gives 3, 2, 1. A failed ASSERT_EQ
        // leaves only this helper, and the calling test goes on.
        for (int i = 0; i < count; ++i) ASSERT_EQ(img.AddAttachment(id, firstValue + i), 1);
    }
    // Index 0 to 599 counts words across the whole area, whatever label owns them, so it shows
    // where a list physically lies. Word 5 is bytes 23056 and 23057.
    int WordAt(int index) const { return img.Word(kWords + 2 * static_cast<std::size_t>(index)); }
};

// ---- lists ---------------------------------------------------------------------

TEST_F(AttachmentTest, AddInsertsAtTheFrontOfTheLabelsList) {
    EXPECT_EQ(img.AddAttachment(5, 7), 1);
    EXPECT_EQ(img.AddAttachment(5, 9), 1);
    EXPECT_EQ(List(5), (std::vector<int>{9, 7}));
    EXPECT_EQ(img.Byte(kCounts + 5), 2);
    EXPECT_EQ(img.Byte(kWords), 0);      // big-endian 9 at word 0
    EXPECT_EQ(img.Byte(kWords + 1), 9);
    EXPECT_EQ(img.GetAttachment(5, 2), 0);  // index equal to the count
    EXPECT_EQ(img.GetAttachment(5, -1), 0);
}

// The labels are added out of order on purpose. The second entry for label 3 has to push the lists
// of labels 10 and 400 one word back, giving 31, 30, 100, 330.
TEST_F(AttachmentTest, ListsLieBackToBackInLabelOrder) {
    img.AddAttachment(10, 100);
    img.AddAttachment(3, 30);
    img.AddAttachment(400, 330);
    img.AddAttachment(3, 31);
    EXPECT_EQ(WordAt(0), 31);
    EXPECT_EQ(WordAt(1), 30);
    EXPECT_EQ(WordAt(2), 100);
    EXPECT_EQ(WordAt(3), 330);
    EXPECT_EQ(List(10), (std::vector<int>{100}));
    EXPECT_EQ(List(400), (std::vector<int>{330}));
}

TEST_F(AttachmentTest, HasAttachmentWalksTheList) {
    img.AddAttachment(4, 260);
    img.AddAttachment(4, 281);
    img.AddAttachment(5, 12);
    EXPECT_EQ(img.HasAttachment(4, 260), 1);
    EXPECT_EQ(img.HasAttachment(4, 281), 1);
    // 12 lies in the word directly behind label 4's two entries, so a walk that ignored the count
    // would find it.
    EXPECT_EQ(img.HasAttachment(4, 12), 0);
    EXPECT_EQ(img.HasAttachment(6, 12), 0);
}

TEST_F(AttachmentTest, DuplicatesAreNotRefusedButInvalidIdsAre) {
    EXPECT_EQ(img.AddAttachment(4, 8), 1);
    EXPECT_EQ(img.AddAttachment(4, 8), 1);
    Mark();
    EXPECT_EQ(img.AddAttachment(4, 0), 0);    // would end every walk of the list
    EXPECT_EQ(img.AddAttachment(4, 401), 0);
    EXPECT_EQ(img.AddAttachment(0, 8), 0);
    EXPECT_EQ(img.AddAttachment(401, 8), 0);
    EXPECT_TRUE(Changed().empty());
}

// Three lists of 200 use all 600 words while each count stays below 255, so the refusal comes from
// the area and not from a list's own limit.
TEST_F(AttachmentTest, AFullTableRefusesEveryLabelEvenWithAnEmptyList) {
    for (int id = 1; id <= 3; ++id) Fill(id, 200, 1);
    Mark();
    EXPECT_EQ(img.AddAttachment(1, 5), 0);
    EXPECT_EQ(img.AddAttachment(50, 5), 0);
    EXPECT_TRUE(Changed().empty());
}

// A count is one byte, so 255 is the longest list; one more would wrap the count to 0. The area
// still has 345 free words, which is why label 6 can add.
TEST_F(AttachmentTest, AFullListRefusesOnlyItsOwnLabel) {
    Fill(5, 255, 1);
    Mark();
    EXPECT_EQ(img.AddAttachment(5, 300), 0);
    EXPECT_TRUE(Changed().empty());
    EXPECT_EQ(img.AddAttachment(6, 300), 1);
    EXPECT_EQ(List(6), (std::vector<int>{300}));
    EXPECT_EQ(img.GetAttachmentCount(5), 255);
}

TEST_F(AttachmentTest, RemovingFromLabelOneShiftsTheLaterListsIntact) {
    img.AddAttachment(1, 11);
    img.AddAttachment(1, 12);
    img.AddAttachment(2, 21);
    img.AddAttachment(200, 22);
    img.AddAttachment(400, 41);
    img.AddAttachment(400, 42);
    // The words were 12, 11, 21, 22, 42, 41. Taking out word 0 moves the other five forward, so 41
    // goes from word 5 to word 4.
    EXPECT_EQ(img.RemoveAttachment(1, 12), 1);
    EXPECT_EQ(List(1), (std::vector<int>{11}));
    EXPECT_EQ(List(2), (std::vector<int>{21}));
    EXPECT_EQ(List(200), (std::vector<int>{22}));
    EXPECT_EQ(List(400), (std::vector<int>{42, 41}));
    EXPECT_EQ(WordAt(4), 41);
    EXPECT_EQ(WordAt(5), 0);   // the freed word
    // Nothing lies behind the last word within the area, so a shift has to leave zero here and not
    // draw in bytes from the route records.
    EXPECT_EQ(WordAt(599), 0);
}

TEST_F(AttachmentTest, RemoveTakesOnlyTheFirstOccurrence) {
    img.AddAttachment(3, 8);
    img.AddAttachment(3, 9);
    img.AddAttachment(3, 8);
    // The list reads 8, 9, 8 before the call. Removing the front 8 leaves 9, 8; removing the last
    // one would leave 8, 9.
    EXPECT_EQ(img.RemoveAttachment(3, 8), 1);
    EXPECT_EQ(List(3), (std::vector<int>{9, 8}));
}

TEST_F(AttachmentTest, RemovingWhatIsNotInTheListChangesNothing) {
    img.AddAttachment(3, 8);
    img.AddAttachment(4, 9);
    Mark();
    EXPECT_EQ(img.RemoveAttachment(3, 9), 0);  // in the next list, not in this one
    EXPECT_EQ(img.RemoveAttachment(5, 8), 0);
    EXPECT_EQ(img.RemoveAttachment(0, 8), 0);
    EXPECT_TRUE(Changed().empty());
}

TEST_F(AttachmentTest, ClearingALabelFreesItsWordsAtTheEndOfTheArea) {
    Fill(2, 3, 1);
    Fill(3, 4, 50);
    Fill(4, 2, 100);
    img.ClearAttachments(3);
    EXPECT_EQ(img.Byte(kCounts + 3), 0);
    EXPECT_EQ(List(3), std::vector<int>{});
    EXPECT_EQ(List(2), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(List(4), (std::vector<int>{101, 100}));
    // Nine words were in use and label 3 owned four of them, so five stay at words 0 to 4 and
    // everything behind must be zero.
    for (int w = 5; w < 600; ++w) EXPECT_EQ(WordAt(w), 0) << w;
}

// 255 + 255 + 90 makes exactly 600 words. Label 3 starts at word 510 and has no later list to move
// up, so clearing can only zero its words; the final add shows that the space is usable again.
TEST_F(AttachmentTest, ClearingTheListThatFillsTheAreaToItsEnd) {
    Fill(1, 255, 1);
    Fill(2, 255, 1);
    Fill(3, 90, 1);
    img.ClearAttachments(3);
    EXPECT_EQ(img.GetAttachmentCount(2), 255);
    for (int w = 510; w < 600; ++w) EXPECT_EQ(WordAt(w), 0) << w;
    EXPECT_EQ(img.AddAttachment(3, 7), 1);
}

// ---- corrupted counts from a file or the frame --------------------------------

TEST_F(AttachmentTest, CountsSummingPastTheAreaAreCutAtItsEnd) {
    // Counts are written directly because AddAttachment would never let them add up past 600. Each
    // word holds its index plus one, so a value tells which word was read: 600 is word 599.
    for (int id = 1; id <= 400; ++id) img.SetByte(kCounts + id, 255);
    for (int w = 0; w < 600; ++w) img.SetWord(kWords + 2 * w, static_cast<std::uint16_t>(w + 1));
    // Label 3's list starts at word 510: only 90 of its 255 words exist.
    EXPECT_EQ(img.GetAttachmentCount(3), 90);
    EXPECT_EQ(img.GetAttachment(3, 89), 600);
    EXPECT_EQ(img.GetAttachment(3, 90), 0);
    // Label 4 would start at word 765, past the end, so it and the labels after it read as empty
    // although their stored counts are 255.
    EXPECT_EQ(img.GetAttachmentCount(4), 0);
    EXPECT_EQ(img.GetAttachment(400, 0), 0);
    EXPECT_EQ(img.HasAttachment(400, 1), 0);

    Mark();
    EXPECT_EQ(img.AddAttachment(400, 5), 0);
    EXPECT_EQ(img.RemoveAttachment(400, 600), 0);
    EXPECT_TRUE(Changed().empty());

    // The stored count drops to 254, but 510 + 254 is 764, still past 600, so the count reported
    // stays cut to 90.
    EXPECT_EQ(img.RemoveAttachment(3, 600), 1);
    EXPECT_EQ(img.GetAttachmentCount(3), 90);  // 254 stored, still past the end
    img.ClearAttachments(3);
    img.ClearAttachments(400);
    EXPECT_EQ(img.Byte(kCounts + 3), 0);
    EXPECT_EQ(img.Byte(kCounts + 400), 0);
    // Clearing may touch only the count bytes and the words, even for label 400, whose computed
    // start lies far outside the area.
    for (std::size_t b : Changed()) {
        EXPECT_GE(b, kCounts + 1);
        EXPECT_LE(b, kTableEnd);
    }
}

// The marker in route 281 takes bytes 24246 and 24247, directly behind the last word. Shifting or
// zeroing by the stored counts instead of the area's end would damage it. The lists are cleared
// from the middle so that later words have to move while the counts are still too large.
TEST_F(AttachmentTest, OneHugeCountDoesNotLetAListRunPastTheArea) {
    img.SetByte(kCounts + 1, 255);
    img.SetByte(kCounts + 2, 255);
    img.SetByte(kCounts + 3, 255);  // 765 in all
    img.SetRouteDestination(281, 0xBEEF);  // the first bytes after the area
    img.ClearAttachments(2);
    img.ClearAttachments(3);
    img.ClearAttachments(1);
    EXPECT_EQ(img.GetRouteDestination(281), 0xBEEF);
    EXPECT_EQ(img.AddAttachment(1, 4), 1);
}

// ---- names and flags -------------------------------------------------------------

TEST_F(AttachmentTest, NameSlotsAreTwentyOneBytesAndStayInside) {
    Mark();
    img.SetAttachmentName(1, "Main Relay");
    // Slot n starts at 8422 + 21 * n, so slot 1 is at 8443 and ten characters end at 8452. The
    // terminating NUL does not show up as a change because that byte was already zero.
    EXPECT_EQ(Changed(), Span(8443, 8452));
    img.SetAttachmentName(400, std::string(30, 'n'));
    EXPECT_EQ(img.GetAttachmentName(400), std::string(20, 'n'));
    // Slot 400 covers 16822 to 16842. Thirty characters are cut to 20, which leaves the last byte
    // for the NUL.
    EXPECT_EQ(img.Byte(16842), 0);
    img.SetAttachmentName(1, "X");
    EXPECT_EQ(img.GetAttachmentName(1), "X");
    EXPECT_EQ(img.Byte(8445), 0);  // the rest of the old name is cleared

    Mark();
    img.SetAttachmentName(0, "bad");
    img.SetAttachmentName(401, "bad");
    EXPECT_TRUE(Changed().empty());
}

// All 21 bytes of slot 7 are filled and slot 8 follows without a gap. The read has to stop after
// 20 characters by itself, or it would run on into "eight".
TEST_F(AttachmentTest, NameWithoutNulReadsOnlyItsOwnSlot) {
    for (std::size_t i = 0; i < 21; ++i) img.SetByte(8422 + 21 * 7 + i, 'n');
    img.SetAttachmentName(8, "eight");
    EXPECT_EQ(img.GetAttachmentName(7), std::string(20, 'n'));
}

// One row of the flag test: the bit expected in the attachment's byte and the three member
// functions that read, set and clear it. The name only labels failures.
struct FlagFamily {
    const char* name;
    int bit;
    int (CConfigImage::*get)(int) const;
    void (CConfigImage::*set)(int);
    void (CConfigImage::*clear)(int);
};

// Pastes Get, Set and Clear before the name, so a flag fits only if CConfigImage has all three
// with these signatures.
#define FAMILY(Name, bit) \
    FlagFamily { #Name, bit, &CConfigImage::Get##Name, &CConfigImage::Set##Name, &CConfigImage::Clear##Name }

TEST_F(AttachmentTest, EachFlagIsOneBitOfTheAttachmentsByte) {
    const FlagFamily families[] = {FAMILY(AttachmentAvailable, 0), FAMILY(ActivateWithTalk, 1),
                                   FAMILY(ActivateWithListen, 2), FAMILY(ReverseListen, 3)};
    for (const auto& f : families) {
        for (int id : {1, 330, 400}) {
            const std::size_t at = 17741 + static_cast<std::size_t>(id);
            Mark();
            std::invoke(f.set, img, id);
            EXPECT_EQ(Changed(), Span(at, at)) << f.name << id;
            // Comparing the whole byte also proves that the other bits are zero. This works
            // because each pass clears its bit again before the next flag uses the same byte.
            EXPECT_EQ(img.Byte(at), 1 << f.bit) << f.name;
            EXPECT_EQ(std::invoke(f.get, img, id), 1) << f.name;
            std::invoke(f.clear, img, id);
            EXPECT_EQ(img.Byte(at), 0) << f.name;
        }
        Mark();
        std::invoke(f.set, img, 401);  // would be the first talk label
        std::invoke(f.set, img, 0);
        EXPECT_TRUE(Changed().empty()) << f.name;
    }
}

// ---- routes and sequences --------------------------------------------------------

TEST_F(AttachmentTest, RouteRecordIsABigEndianDestinationAndASourceByte) {
    // Records are three bytes from 24246 on, for ids 281 to 330. All three values are nonzero, so
    // each byte shows up in Changed.
    Mark();
    img.SetRouteDestination(281, 0x1105);
    img.SetRouteSource(281, 200);
    EXPECT_EQ(Changed(), Span(24246, 24248));
    EXPECT_EQ(img.Byte(24246), 0x11);
    EXPECT_EQ(img.Byte(24247), 0x05);
    EXPECT_EQ(img.Byte(24248), 200);
    EXPECT_EQ(img.GetRouteDestination(281), 0x1105);
    EXPECT_EQ(img.GetRouteSource(281), 200);

    Mark();
    img.SetRouteDestination(330, 7);
    img.SetRouteSource(330, 9);
    // Route 330 starts at 24246 + 3 * 49 = 24393. The high byte of destination 7 is zero as
    // before, so only the low byte and the source differ.
    EXPECT_EQ(Changed(), (std::vector<std::size_t>{24394, 24395}));

    Mark();
    img.SetRouteDestination(280, 7);  // a DTMF sequence, not a route
    img.SetRouteSource(331, 7);
    EXPECT_TRUE(Changed().empty());
    EXPECT_EQ(img.GetRouteSource(280), 0);
}

// Slots are 21 bytes from 24396, right behind route 330. Id 280 starts at 24396 + 21 * 19 = 24795,
// so 20 digits end at 24814 and the NUL is at 24815.
TEST_F(AttachmentTest, SequenceTextStaysInsideItsSlot) {
    Mark();
    img.SetAutoDialSequence(261, "123*#");
    EXPECT_EQ(Changed(), Span(24396, 24400));
    img.SetAutoDialSequence(280, std::string(25, '9'));
    EXPECT_EQ(img.GetAutoDialSequence(280), std::string(20, '9'));
    EXPECT_EQ(img.Byte(24815), 0);
    EXPECT_EQ(img.Byte(24816), 0);  // the template file name
    img.SetAutoDialSequence(261, "");
    EXPECT_EQ(img.GetAutoDialSequence(261), "");
    EXPECT_EQ(img.Byte(24396), 0);

    Mark();
    img.SetAutoDialSequence(260, "1");
    img.SetAutoDialSequence(281, "1");
    EXPECT_TRUE(Changed().empty());
}

// ---- system block ------------------------------------------------------------------

struct SystemFlag {
    const char* name;
    int bit;
    int (CConfigImage::*get)() const;
    void (CConfigImage::*set)();
    void (CConfigImage::*clear)();
};

#define SYSTEM_FLAG(Name, bit) \
    SystemFlag { #Name, bit, &CConfigImage::Get##Name, &CConfigImage::Set##Name, &CConfigImage::Clear##Name }

TEST_F(AttachmentTest, SystemOptionsAreBitsOfByte22550) {
    const SystemFlag flags[] = {
        SYSTEM_FLAG(IfbInterruptsTalks, 0), SYSTEM_FLAG(IsoInterruptsListens, 1),
        SYSTEM_FLAG(RestoreTalkPaths, 2),   SYSTEM_FLAG(RestoreListenPaths, 3),
        SYSTEM_FLAG(MultipleIfbSources, 4), SYSTEM_FLAG(PsychoacousticsDisabled, 5),
    };
    for (const auto& f : flags) {
        // A fresh mark per flag works because the previous pass cleared its bit; the byte then
        // holds one bit alone, such as 32 for bit 5.
        Mark();
        std::invoke(f.set, img);
        EXPECT_EQ(Changed(), Span(22550, 22550)) << f.name;
        EXPECT_EQ(img.Byte(22550), 1 << f.bit) << f.name;
        EXPECT_EQ(std::invoke(f.get, img), 1) << f.name;
        std::invoke(f.clear, img);
        EXPECT_EQ(std::invoke(f.get, img), 0) << f.name;
    }
}

TEST_F(AttachmentTest, FrameModelIsByte22552) {
    img.SetFrameModel(2);
    EXPECT_EQ(img.Byte(22552), 2);
    EXPECT_EQ(img.GetFrameModel(), 2);
}

TEST_F(AttachmentTest, DtmfAccessCodeThreeIsBytes22591To22595) {
    img.SetDtmfAccessCode(2, "1111");
    img.SetDtmfAccessCode(4, "5555");
    Mark();
    img.SetDtmfAccessCode(3, "1234");
    // Code n starts at 22576 + 5 * n. Only the four digits differ, as the fifth byte was already
    // zero; the neighbours are filled first so that an overrun on either side would show.
    EXPECT_EQ(Changed(), Span(22591, 22594));
    // The length is given because a string built from the literal alone would stop at the NUL and
    // hold four characters.
    EXPECT_EQ(img.FixedText(22591, 5), std::string("1234\0", 5));
    EXPECT_EQ(img.GetDtmfAccessCode(3), "1234");
    EXPECT_EQ(img.GetDtmfAccessCode(2), "1111");
    EXPECT_EQ(img.GetDtmfAccessCode(4), "5555");

    // Puts a stray character where the NUL belongs, so that setting an empty code has to clear all
    // five bytes and not just the first.
    img.SetByte(22595, 'x');
    img.SetDtmfAccessCode(3, "");
    EXPECT_EQ(img.FixedText(22591, 5), std::string(5, '\0'));
}

// Four menu codes from 22556 and eight DTMF codes from 22576 lie end to end in five-byte slots.
// Longer input is cut to four digits, so "98765" becomes "9876".
TEST_F(AttachmentTest, AccessCodesStayInTheirFiveBytes) {
    Mark();
    img.SetMenuAccessCode(0, "98765");
    img.SetMenuAccessCode(3, "4321");
    img.SetDtmfAccessCode(7, "123456");
    EXPECT_EQ(img.GetMenuAccessCode(0), "9876");
    EXPECT_EQ(img.GetMenuAccessCode(3), "4321");
    EXPECT_EQ(img.GetDtmfAccessCode(7), "1234");
    for (std::size_t b : Changed()) {
        const bool inMenu = b >= 22556 && b <= 22575;
        const bool inDtmf = b >= 22576 && b <= 22615;
        EXPECT_TRUE(inMenu || inDtmf) << b;
    }
    Mark();
    img.SetMenuAccessCode(4, "1");   // would be DTMF code 0
    img.SetDtmfAccessCode(8, "1");
    // Index -1 would work out to 22571, the slot of menu code 3, so a negative index has to be
    // refused as well as one that is too large.
    img.SetDtmfAccessCode(-1, "1");
    EXPECT_TRUE(Changed().empty());
    EXPECT_EQ(img.GetDtmfAccessCode(8), "");
}

// All five bytes of code 0 are digits and code 1 follows directly. The read is limited to four
// characters, so neither the fifth 7 nor the 2s appear.
TEST_F(AttachmentTest, AccessCodeWithoutNulReadsFourDigits) {
    for (std::size_t i = 0; i < 5; ++i) img.SetByte(22576 + i, '7');
    img.SetDtmfAccessCode(1, "2222");
    EXPECT_EQ(img.GetDtmfAccessCode(0), "7777");
}

}  // namespace
