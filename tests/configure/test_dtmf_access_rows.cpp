// What the DTMF Access page lists, read from an image without a page: the
// interfaces that decode DTMF, the labels the picker offers an interface and
// the interface's codes with their assigned labels.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "configure/CfgInwardPgRows.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"

namespace {

using namespace inward;

constexpr int kStation = 2;     // its byte 6 bit 0 means something else
constexpr int kSplit = 3;       // station, talk "ST3", listen "LS3"
constexpr int kFourWire = 5;    // decodes DTMF
constexpr int kQuiet = 6;       // an interface that does not
constexpr int kTrunk = 8;       // interframe trunk that decodes DTMF
constexpr int kUnused = 9;      // the bit set, but no function
constexpr int kPartyLine = 201;
constexpr int kHiddenGroup = 265;  // hidden both ways everywhere
constexpr int kControl = 300;

using Listed = std::vector<std::pair<int, std::string>>;  // id, label shown

// The test framework builds a new fixture object for every test, so a test may write to the image
// without affecting the others.
struct DtmfAccessRowsTest : ::testing::Test {
    // Must stay declared before img: members are initialised in declaration order, and img binds
    // to the object this pointer owns.
    std::unique_ptr<CConfigImage> image = std::make_unique<CConfigImage>(0);
    CConfigImage& img = *image;

    // A port's talk text goes into label slot 1 and its listen text into slot 2. Where the two are
    // equal the picker shows one row, and where they differ, as for kSplit, it shows two.
    DtmfAccessRowsTest() {
        const struct {
            int port, function;
            const char *talk, *listen;
            bool decoding;
        } ports[] = {
            {kStation, 6, "ST2", "ST2", true},
            {kSplit, 6, "ST3", "LS3", false},
            {kFourWire, 21, "FW5", "FW5", true},
            {kQuiet, 21, "FW6", "FW6", false},
            {kTrunk, model::portfn::InterframeTrunk, "TRK", "TRK", true},
            {kUnused, 0, "", "", true},
        };
        for (const auto& p : ports) {
            img.SetPortFunction(p.port, p.function);
            img.SetLabelText(p.port, p.talk, 1);
            img.SetLabelText(p.port, p.listen, 2);
            // The bit is also set for a station and for a port with function 0, so the list test
            // shows that the bit alone does not make a port an interface that decodes DTMF.
            if (p.decoding) img.SetDtmfDecoding(p.port);
        }
        // These ids have no port function to define them, so they are marked as defined directly.
        // kControl gets no text, which is why it is expected with an empty label.
        for (int id : {kPartyLine, kHiddenGroup, kControl}) img.SetLabelDefined(id);
        img.SetLabelText(kPartyLine, "PL1", 1);
        img.SetGlobalLabelHideMode(kHiddenGroup, HideBoth);
    }

    // Keeps the order and the repeats of the rows, so comparing the result also checks the sorting
    // and the two rows of a split label.
    static Listed Offered(const std::vector<portlist::Row>& rows) {
        Listed listed;
        for (const portlist::Row& row : rows) listed.emplace_back(row[kPickId].ToInt16(), row[kPickLabel].ToText());
        return listed;
    }
};

// Four ports carry the bit: 2, 5, 8 and 9. Port 2 is a station and port 9 has no function, which
// leaves 5 and 8, while kQuiet is an interface without the bit.
TEST_F(DtmfAccessRowsTest, TheInterfacesThatDecodeDtmfAreListedTrunksIncluded) {
    EXPECT_EQ(InterfacePorts(img), (std::vector<int>{kFourWire, kTrunk}));
}

TEST_F(DtmfAccessRowsTest, ThePickerLeavesOutTheInterfaceAndLabelsHiddenBothWays) {
    // Local hiding belongs to a pair: the first id is the port that no longer sees the label, the
    // second is the label.
    img.SetLocalLabelHideMode(kFourWire, kControl, HideBoth);   // hidden from the interface edited
    img.SetLocalLabelHideMode(kQuiet, kPartyLine, HideBoth);    // hidden from another port only
    img.SetLocalLabelHideMode(kFourWire, kSplit, HideTalk);     // hidden one way: still offered
    const struct {
        const char* what;
        int mask, port;
        Listed offered;
    } cases[] = {
        {"stations, a split label by either text", LabelClassStation, kFourWire,
         {{kStation, "ST2"}, {kSplit, "ST3"}, {kSplit, "LS3"}}},
        {"interfaces, never the one edited", LabelClassInterface, kFourWire, {{kQuiet, "FW6"}, {kTrunk, "TRK"}}},
        {"groups and controls", LabelClassPartyLine | LabelClassFixedGroup | LabelClassControl, kFourWire,
         {{kPartyLine, "PL1"}}},
        {"another interface's hidden labels", LabelClassPartyLine | LabelClassControl, kQuiet, {{kControl, ""}}},
        {"no interface: only the global hiding counts", LabelClassPartyLine | LabelClassFixedGroup | LabelClassControl,
         0, {{kPartyLine, "PL1"}, {kControl, ""}}},
    };
    // With the same label classes the port decides the result: for port 5 the control is hidden
    // locally and the party line stays, for port 6 it is the reverse, and port 0 has no local
    // hiding, so both stay. The hidden group appears in none of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<portlist::Row> rows = DestinationRows(img, c.mask, c.port);
        EXPECT_EQ(Offered(rows), c.offered);
        for (const portlist::Row& row : rows) {
            // Stops the test before the column indexes below could run past a row that is too
            // short.
            ASSERT_EQ(row.size(), std::size_t{kPickerColumns});
            const int id = row[kPickId].ToInt16();
            EXPECT_EQ(row[kPickNumber].ToInt16(), CConfigImage::GetLabelNumber(id));
            EXPECT_EQ(row[kPickType].PictureIndex(), GetLabelBitmapIndex(img, id));
            EXPECT_EQ(row[kPickTypeCode].ToInt16(), img.GetLabelTypeCode(id));
        }
    }
}

TEST_F(DtmfAccessRowsTest, CodeRowsShowTheAssignedTalkAndListenLabels) {
    // Slot 2 is left without a label between slots 1 and 3, so the expected rows show that a gap
    // stays a gap and later labels do not move up. kSplit is assigned for talk and for listen to
    // show that each use picks its own text, "ST3" or "LS3".
    img.SetInwardCodeTalkLabel(kFourWire, 12, 1, kSplit);
    img.SetInwardCodeTalkLabel(kFourWire, 12, 3, kPartyLine);
    img.SetInwardCodeListenLabel(kFourWire, 12, kSplit);
    img.SetInwardCodeListenLabel(kFourWire, 59, kStation);
    const struct {
        bool oneDigit;
        std::size_t count;
        int code;  // stored
        std::vector<std::string> shown;  // name, talk 1-3, listen
    } cases[] = {
        {false, 50, 10, {"Code   10", "", "", "", ""}},
        {false, 50, 12, {"Code   12", "ST3", "", "PL1", "LS3"}},
        {false, 50, 59, {"Code   59", "", "", "", "ST2"}},
        {true, 10, 12, {"Code   2", "ST3", "", "PL1", "LS3"}},
        {true, 10, 19, {"Code   9", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "one digit " << c.oneDigit << " code " << c.code);
        const std::vector<portlist::Row> rows = CodeRows(img, kFourWire, c.oneDigit);
        ASSERT_EQ(rows.size(), c.count);
        EXPECT_EQ(rows.front()[kCode].ToInt16(), 10);
        EXPECT_EQ(rows.back()[kCode].ToInt16(), c.oneDigit ? 19 : 59);
        // Stored codes start at 10 in both modes, so code 12 is row 2 and code 59 is row 49 of 50.
        // The count check above keeps this index in range. With one digit the stored codes are 10
        // to 19 and the name shows the code less 10, so 12 reads as 2.
        const portlist::Row& row = rows[static_cast<std::size_t>(c.code - 10)];
        ASSERT_EQ(row[kCode].ToInt16(), c.code);
        std::vector<std::string> shown;
        // Relies on the name, the three talk labels and the listen label being adjacent columns in
        // that order.
        for (int col = kCodeName; col <= kListen; ++col) shown.push_back(row[static_cast<std::size_t>(col)].ToText());
        EXPECT_EQ(shown, c.shown);
    }
    EXPECT_TRUE(CodeRows(img, 0, false).empty()) << "no interface, no codes";
}

}  // namespace
