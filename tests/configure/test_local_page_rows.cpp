// What the Local Preferences, Local Advanced and DTMF Access pages list, read
// from an image without a page: the port lists, the target relation rows and
// the setting and on/off rows of a port.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "configure/CfgLocalPrefPgRows.h"
#include "configure/HideModeText.h"
#include "configure/LocalAdvPgRows.h"
#include "configure/PortListRows.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"

namespace {

constexpr int kSplit = 3;       // station, talk "ST3", listen "LS3"
constexpr int kStation = 4;     // station, one label "ST4"
constexpr int kInterface = 7;    // interface, function 30
constexpr int kTrunk = 8;       // interframe trunk: an interface never listed
constexpr int kIfbControl = 9;  // interface
// Its text would show up in a list that went by labels instead of by port function.
constexpr int kUnused = 10;     // a label text but no function: not defined
constexpr int kPartyLine = 201;
constexpr int kFixedGroup = 265;
constexpr int kControl = 300;

using Listed = std::vector<std::pair<int, std::string>>;  // id, label shown

// Holds an image of its own for every test, so options stored by one test are not seen by the
// next. The image must be declared before the reference that binds to it.
struct LocalPageRowsTest : ::testing::Test {
    std::unique_ptr<CConfigImage> image = std::make_unique<CConfigImage>(0);
    CConfigImage& img = *image;

    LocalPageRowsTest() {
        const struct {
            int port, function;
            const char *talk, *listen;
        } ports[] = {
            {kSplit, 6, "ST3", "LS3"},
            {kStation, 14, "ST4", "ST4"},
            {kInterface, 30, "IF7", "IF7"},
            {kTrunk, model::portfn::InterframeTrunk, "TRK", "TRK"},
            {kIfbControl, model::portfn::ExternalIfbCtl, "IFB9", "IFB9"},
            {kUnused, 0, "GONE", "GONE"},
        };
        for (const auto& p : ports) {
            img.SetPortFunction(p.port, p.function);
            img.SetLabelText(p.port, p.talk, 1);
            img.SetLabelText(p.port, p.listen, 2);
        }
        // The one description in the image. The port list test reads it back as a literal.
        img.SetLabelDescription(kSplit, "desk three");
        // Ids above the ports have no function, so they need this mark to count as defined. The
        // fixed group and the control stay without a text.
        for (int id : {kPartyLine, kFixedGroup, kControl}) img.SetLabelDefined(id);
        img.SetLabelText(kPartyLine, "PL1", 1);
    }

    // Repeats and order survive the reduction to pairs, so a comparison fails on a wrong order or
    // a missing second row of a split label as well as on a wrong id.
    static Listed IdsAndLabels(const std::vector<portlist::Row>& rows) {
        Listed listed;
        for (const portlist::Row& row : rows)
            listed.emplace_back(row[portlist::kId].ToInt16(), row[portlist::kLabel].ToText());
        return listed;
    }
};

// The preferences list has one row per port under its talk label, while the advanced list adds a
// second row when the listen text differs: port 3 gives "ST3" and "LS3", port 4 gives just "ST4".
// The trunk and the port without a function must be absent from all four lists.
TEST_F(LocalPageRowsTest, PortListsShowTheDefinedPortsOfTheirClassWithoutTrunks) {
    const struct {
        const char* list;
        std::vector<portlist::Row> rows;
        Listed expected;
    } cases[] = {
        {"preferences, stations", localpref::PortRows(img, localpref::kStations), {{kSplit, "ST3"}, {kStation, "ST4"}}},
        {"preferences, interfaces", localpref::PortRows(img, localpref::kInterfaces),
         {{kInterface, "IF7"}, {kIfbControl, "IFB9"}}},
        // A source with two labels is offered by either of them.
        {"advanced sources, stations", localadv::SourceRows(img, LabelClassStation),
         {{kSplit, "ST3"}, {kSplit, "LS3"}, {kStation, "ST4"}}},
        {"advanced sources, interfaces", localadv::SourceRows(img, LabelClassInterface),
         {{kInterface, "IF7"}, {kIfbControl, "IFB9"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(IdsAndLabels(c.rows), c.expected);
        for (const portlist::Row& row : c.rows) {
            // An assertion rather than an expectation, since the columns are indexed right below.
            ASSERT_EQ(row.size(), std::size_t{portlist::kColumns});
            const int port = row[portlist::kId].ToInt16();
            // These three expectations compare a row with what the image reports for the same
            // port, so they hold for whatever the fixture stores, but they would also pass if both
            // sides were empty.
            EXPECT_EQ(row[portlist::kType].PictureIndex(), GetLabelBitmapIndex(img, port)) << port;
            EXPECT_EQ(row[portlist::kDescription].ToText(), img.GetLabelDescription(port)) << port;
            EXPECT_EQ(row[portlist::kTypeCode].ToInt16(), img.GetLabelTypeCode(port)) << port;
        }
    }
    // Checks one description against a fixed text, because the comparison in the loop cannot tell
    // a description that was stored from one that is blank on both sides.
    EXPECT_EQ(localpref::PortRows(img, localpref::kStations)[0][portlist::kDescription].ToText(), "desk three");
}

// The trunk is kept and 8 comes before 3, so the shared row builder neither filters nor sorts the
// ports it is given. Leaving out trunks has to happen where the port list is chosen.
TEST_F(LocalPageRowsTest, AnExplicitPortListKeepsItsOrderAndSplitsOnlyWhenAsked) {
    const std::vector<int> ports = {kTrunk, kSplit};
    EXPECT_EQ(IdsAndLabels(portlist::Rows(img, ports, false)), (Listed{{kTrunk, "TRK"}, {kSplit, "ST3"}}));
    EXPECT_EQ(IdsAndLabels(portlist::Rows(img, ports, true)),
              (Listed{{kTrunk, "TRK"}, {kSplit, "ST3"}, {kSplit, "LS3"}}));
}

TEST_F(LocalPageRowsTest, TargetRowsListTheClassWithTheSourcesOptionsWhereTheyApply) {
    using namespace localadv;
    // The first id is the source and the second the target. Presets are stored for the interface
    // source and the other options for the station source, matching the columns the cases expect
    // to apply to either kind.
    img.SetForceListen(kSplit, kStation, true);
    img.SetLatchDisable(kSplit, kInterface, true);
    img.SetLocalLabelHideMode(kSplit, kPartyLine, HideTalk);
    img.SetPresetTalk(kInterface, kPartyLine, true);
    img.SetPresetCall(kInterface, kStation, true);
    const struct {
        int source;
        bool station;
        int mask;
        std::vector<int> ids;
        int target, column;
        std::string shown;  // "" where the column does not apply
    } cases[] = {
        {kSplit, true, LabelClassStation, {kSplit, kStation}, kStation, kForceListen, "1"},
        {kSplit, true, LabelClassStation, {kSplit, kStation}, kStation, kNearbyStations, "0"},
        {kSplit, true, LabelClassStation, {kSplit, kStation}, kStation, kPresetCall, ""},
        {kSplit, true, LabelClassInterface, {kInterface, kIfbControl}, kInterface, kLatchDisable, "1"},
        {kSplit, true, LabelClassInterface, {kInterface, kIfbControl}, kInterface, kMuteRelay, "0"},
        {kSplit, true, LabelClassPartyLine, {kPartyLine}, kPartyLine, kHideLabel, HideModeText(HideTalk)},
        {kSplit, true, LabelClassPartyLine, {kPartyLine}, kPartyLine, kForceListen, ""},
        {kInterface, false, LabelClassStation, {kSplit, kStation}, kStation, kPresetCall, "1"},
        {kInterface, false, LabelClassStation, {kSplit, kStation}, kStation, kLatchDisable, ""},
        {kInterface, false, LabelClassPartyLine, {kPartyLine}, kPartyLine, kPresetTalk, "1"},
        {kInterface, false, LabelClassPartyLine, {kPartyLine}, kPartyLine, kHideLabel, ""},
        {kInterface, false, LabelClassFixedGroup, {kFixedGroup}, kFixedGroup, kPresetListen, "0"},
        {kInterface, false, LabelClassControl, {kControl}, kControl, kPresetCall, ""},
    };
    // An applicable option that is off shows "0", while a column that does not apply shows "". For
    // source 3 towards interfaces the targets are 7 and 9: latch disable was stored for 7 and
    // shows "1", mute relay was not stored and shows "0". For the same source towards party lines,
    // force listen is blank. A station source also appears among its own station targets.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " mask " << c.mask << " target " << c.target
                                        << " column " << c.column);
        const std::vector<portlist::Row> rows = TargetRows(img, c.source, c.station, c.mask);
        std::vector<int> ids;
        // Will point into rows, which stays unchanged until the end of this pass of the loop.
        const portlist::Row* target = nullptr;
        for (const portlist::Row& row : rows) {
            ASSERT_EQ(row.size(), std::size_t{kColumnCount});
            const int id = row[kLabelId].ToInt16();
            ids.push_back(id);
            if (id == c.target) target = &row;
            EXPECT_EQ(row[0].ToInt16(), CConfigImage::GetLabelNumber(id));
            // Columns 2 and 3 carry the talk and the listen text, so a target with two labels
            // takes one row here and not two as in the source list.
            EXPECT_EQ(row[2].ToText(), img.GetLabelText(id, 1));
            EXPECT_EQ(row[3].ToText(), img.GetLabelText(id, 2));
            EXPECT_EQ(row[kTypeCode].ToInt16(), img.GetLabelTypeCode(id));
            // Goes over the whole span of option columns, not just the one named by the case, so a
            // value shown where it does not apply fails in any row. This depends on the option
            // columns lying together from kLatchDisable to kPresetListen.
            for (int col = kLatchDisable; col <= kPresetListen; ++col)
                EXPECT_EQ(row[static_cast<std::size_t>(col)].IsEmpty(), !IsColumnApplicable(col, c.station, c.mask))
                    << "column " << col;
        }
        EXPECT_EQ(ids, c.ids);
        // Must come before the dereference below: if the target is not listed, the test ends here
        // with a message instead of reading through null.
        ASSERT_NE(target, nullptr);
        EXPECT_EQ((*target)[static_cast<std::size_t>(c.column)].ToText(), c.shown);
    }
}

// The way from mode to text and back also proves that the four texts differ, since two modes
// sharing a text could not both come back. The fallbacks are not symmetric: a text that is not
// known gives HideBoth, while the number 4, which has no text, gives an empty string.
TEST(LocalAdvHideModes, EveryModeTextChoosesItsModeAndAnUnknownTextHidesBoth) {
    for (int mode : {HideNone, HideTalk, HideListen, HideBoth}) {
        EXPECT_FALSE(HideModeText(mode).empty()) << mode;
        EXPECT_EQ(HideModeOfText(HideModeText(mode)), mode);
    }
    EXPECT_EQ(HideModeText(HideTalk), "Talk");
    EXPECT_EQ(HideModeOfText("no such mode"), HideBoth);
    EXPECT_EQ(HideModeText(4), "");
}

TEST_F(LocalPageRowsTest, SettingAndOptionRowsShowTheirCaptionTheStoredValueAndTheirNumber) {
    using namespace localpref;
    // All values must be stored before the table of cases below, because its initialisers build
    // the rows from the image at that point and later writes would not show.
    const int port = kStation;  // function 14
    // Choice 2 of setting 3 is stored here, and the case expects entry 2 of the same setting's
    // choices as the text shown. If the store is refused, the rest of the test has no meaning, so
    // it stops.
    ASSERT_TRUE(StoreSettingChoice(img, kStations, 3, port, 2, ""));
    StoreOption(img, kStations, 1, port, true);
    // Writing off to an option that starts as on makes the expected "0" proof that the stored
    // value is read, not a default.
    StoreOption(img, kStations, 0, port, false);  // on in a cleared record
    StoreOption(img, kInterfaces, 3, kInterface, true);

    const struct {
        const char* grid;
        std::vector<portlist::Row> rows;
        std::vector<int> numbers;
        int row;
        std::string caption, shown;
    } cases[] = {
        {"station settings", SettingGridRows(img, kStations, port), SettingRowsFor(kStations, 14, 0), 3,
         "Audio Input Level:", SettingChoices(kStations, 3)[2]},
        {"station options", OptionGridRows(img, kStations, port), OptionRowsFor(kStations, 14, 0), 1,
         "Call Signal Tones:", "1"},
        {"station options, off", OptionGridRows(img, kStations, port), OptionRowsFor(kStations, 14, 0), 0,
         "Monitoring Tones:", "0"},
        {"interface options", OptionGridRows(img, kInterfaces, kInterface), OptionRowsFor(kInterfaces, 30, 0), 3,
         "Disconnect by Remote Hangup Only:", "1"},
    };
    // The expected row numbers are computed for functions 14 and 30, which the fixture gives to
    // kStation and kInterface. Changing a function there means changing it in the cases too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        std::vector<int> numbers;
        const portlist::Row* found = nullptr;
        for (const portlist::Row& row : c.rows) {
            ASSERT_EQ(row.size(), std::size_t{kGridColumns});
            EXPECT_FALSE(row[kCaption].ToText().empty());
            numbers.push_back(row[kRow].ToInt16());
            // The row is found by the number it carries, not by its position, since a grid lists
            // the rows that suit the port's function and the two need not agree.
            if (numbers.back() == c.row) found = &row;
        }
        // Compares the full sequence of numbers, so an extra, missing or reordered row fails even
        // when the row looked up is right.
        EXPECT_EQ(numbers, c.numbers);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ((*found)[kCaption].ToText(), c.caption);
        EXPECT_EQ((*found)[kValue].ToText(), c.shown);
    }
}

// Port 0 stands for no selection. Both grids must be empty for it in both modes, rather than show
// the values of some record.
TEST_F(LocalPageRowsTest, NoPortShowsNoSettingOrOptionRows) {
    for (int mode : {localpref::kStations, localpref::kInterfaces}) {
        EXPECT_TRUE(localpref::SettingGridRows(img, mode, 0).empty()) << mode;
        EXPECT_TRUE(localpref::OptionGridRows(img, mode, 0).empty()) << mode;
    }
}

}  // namespace
