// Hardware and Labels page: port function changes with their questions and
// defaults, interface and card choices, and the panel choices of stations.
#include <algorithm>
#include <ostream>

#include "tests/setup/guitest_set_ports_harness.h"

namespace setportstest {
namespace {

// Drives the ports grid through list choices and row moves, then compares what the configuration
// image stores, what the cells show, which questions were asked and how many change notices the
// sheet counted. A test adjusts the image or the settings first, then calls Open, which builds the
// page from them. Answers to message boxes have to be queued before the choice that raises the
// question, because the choice runs to its end inside Choose. The two parameterized suites run one
// test body over a table of cases, all starting from the ports that the fixture's SetUp lays out.
const std::string kResetWarning =
    "Warning:  Changing this port function causes all previous configuration information (including all system key "
    "assignments) to be reset to defaults.  Continue?";
// Unlike the warning above, No to this question does not cancel the change: the new function is
// stored and only the labels, description and presets stay as they were.
const std::string kResetQuestion =
    "Do you want all previous configuration information for this port (including system key assignments)  to be "
    "reset to defaults?";
const std::string kDefaultsQuestion =
    "Set default configuration parameters for this port function?  (These parameters can be viewed and edited from "
    "the Configure - Applications screen.)";

// The whole text has to match, including trailing blanks, so "VKS-20 Station " is found only with
// its final space.
bool Has(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The function list belongs to the column, not to a cell, so it has to be refilled whenever
// another row becomes current. The cases walk through rows with different cards and interfaces to
// show that nothing is left over from the row before.
TEST_F(PortsPage, PortFunctionChoicesFollowCardAndInterface) {
    app->Settings()->m_bAssignOldStations = 0;
    Open();
    const std::string station = PortFunctionName(model::portfn::Vks720);
    const std::string fourWire = PortFunctionName(model::portfn::FourWire);
    const std::string trunk = PortFunctionName(model::portfn::InterframeTrunk);
    const struct { int port; bool stations; bool interfaces; bool trunk; } cases[] = {
        {1, true, true, false},    // QMC-H6, no interface
        {3, false, true, false},   // an interface fitted: interface functions only
        {17, false, true, true},   // the trunk card
        {26, true, false, false},  // QMC-G6: stations only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        SelectRow(c.port);
        const auto items = ListItems(Ports(), kColFunction);
        EXPECT_EQ(items.front(), "(None)");
        EXPECT_EQ(Has(items, station), c.stations);
        EXPECT_EQ(Has(items, fourWire), c.interfaces);
        EXPECT_EQ(Has(items, trunk), c.trunk);
        EXPECT_FALSE(Has(items, "VKS-20 Station "));
        // The page's own port number has to follow the grid's current row, not just the list
        // contents.
        EXPECT_EQ(page->m_nPort, c.port);
    }
    // The setting changes while the page is open. Moving from port 26 to port 2 is enough for the
    // older model to appear, without a reload.
    app->Settings()->m_bAssignOldStations = 1;
    SelectRow(2);
    EXPECT_TRUE(Has(ListItems(Ports(), kColFunction), "VKS-20 Station "));
}

// The older model is offered in the list, yet choosing it on port 1 leaves VKS-720 stored and puts
// that name back in the cell, with no question and no modified mark. Choose returning true only
// means that the item was found and Enter was sent, so the outcome is checked separately.
TEST_F(PortsPage, AnOlderStationModelChangesNothing) {
    app->Settings()->m_bAssignOldStations = 1;
    Open();
    ASSERT_TRUE(Choose(Ports(), RowOf(1), kColFunction, "VKS-20 Station "));
    EXPECT_EQ(Image().GetPortFunction(1), model::portfn::Vks720);
    EXPECT_EQ(Image().GetLabelText(1, 1), "DIR");
    EXPECT_EQ(PortCell(1, kColFunction), PortFunctionName(model::portfn::Vks720));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(app->IsModified());
}

// One function change: the answers are given in order, and the asked texts must appear in exactly
// that order. The stored function differs from the chosen one only when the change is refused, as
// when port 1 answers No to FourWire and keeps VKS-720.
struct FunctionCase {
    const char* name;
    int port;
    int newFunction;
    std::vector<int> answers;
    std::vector<std::string> asked;
    int storedFunction;
    bool reset;          // labels and description back to their defaults
    bool defaultsApplied;
    bool refused = false;  // No to the warning: nothing changed, nothing announced
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside the
// struct; failures then print the case name instead of raw bytes.
void PrintTo(const FunctionCase& c, std::ostream* os) { *os << c.name; }

class FunctionChange : public PortsPage, public ::testing::WithParamInterface<FunctionCase> {};

TEST_P(FunctionChange, AsksStoresResetsAndAppliesDefaults) {
    const FunctionCase& c = GetParam();
    // Both labels, the description and one talk preset get recognizable values before the page
    // opens, so that a reset and a change that keeps them can be told apart.
    Image().SetLabelText(c.port, "OLD", 1);
    Image().SetLabelText(c.port, "OLD", 2);
    Image().SetLabelDescription(c.port, "Old description");
    Image().SetPresetTalk(c.port, 203);
    Open();
    for (int a : c.answers) boxes.Answer(a);
    ASSERT_TRUE(Choose(Ports(), RowOf(c.port), kColFunction, PortFunctionName(c.newFunction)));

    EXPECT_EQ(boxes.Texts(), c.asked);
    EXPECT_EQ(Image().GetPortFunction(c.port), c.storedFunction);
    EXPECT_EQ(PortCell(c.port, kColFunction), PortFunctionName(c.storedFunction));
    // The row also carries the function as a number, which must stay in step with the name shown
    // in the function column.
    EXPECT_EQ(Ports().GetCells().GetCell(RowOf(c.port), kColFunctionCode).GetValue().ToInt16(), c.storedFunction);
    // The default label depends on the port, so it is taken from the image class instead of being
    // written into the cases.
    const std::string label = c.reset ? CConfigImage::GetDefaultLabelText(c.port) : "OLD";
    EXPECT_EQ(Image().GetLabelText(c.port, 1), label);
    EXPECT_EQ(Image().GetLabelText(c.port, 2), label);
    EXPECT_EQ(Image().GetLabelDescription(c.port), c.reset ? "" : "Old description");
    EXPECT_EQ(Image().GetPresetTalk(c.port, 203), c.reset ? 0 : 1);
    // A trunk row shows a blank talk label even though the image holds one: port 18 turned into a
    // trunk has its default label stored while its cell is empty.
    if (c.storedFunction != model::portfn::InterframeTrunk) {
        EXPECT_EQ(PortCell(c.port, kColTalk), label);
        EXPECT_EQ(PortCell(c.port, kColDescription), c.reset ? "" : "Old description");
    } else {
        EXPECT_EQ(PortCell(c.port, kColTalk), "");
    }
    // Every default of these functions sets the In-Use Tally or Party Line
    // Enable; nothing else here sets either.
    const bool defaults = Image().GetInUseTally(c.port) || Image().GetPartyLineEnable(c.port);
    EXPECT_EQ(defaults, c.defaultsApplied);
    EXPECT_EQ(app->IsModified(), c.refused ? 0 : 1);
    // An accepted change gives a single notice however much it touches. Port 1 to a party line
    // asks two questions, resets the labels and applies defaults, and still counts 1.
    EXPECT_EQ(sheet->notices, c.refused ? 0 : 1);
    // A leftover answer would mean that an expected question was never asked.
    EXPECT_EQ(boxes.PendingAnswers(), 0u);
}

using model::portfn::None;
constexpr int kYes = platform::IDYES, kNo = platform::IDNO;

// The starting function decides the questions. Ports 1 and 2 are stations and get the warning when
// they leave that kind; port 7 is an interface and gets the milder question; moves to or from a
// trunk reset without asking; port 5 has no function, so there is nothing to reset and at most the
// defaults question appears. The case names become part of the test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    PortsPage, FunctionChange,
    ::testing::Values(
        FunctionCase{"StationToStation", 1, model::portfn::Vks880, {}, {}, model::portfn::Vks880, false, false},
        FunctionCase{"StationToInterfaceYes", 1, model::portfn::FourWire, {kYes}, {kResetWarning},
                     model::portfn::FourWire, true, false},
        FunctionCase{"StationToInterfaceNo", 1, model::portfn::FourWire, {kNo}, {kResetWarning},
                     model::portfn::Vks720, false, false, true},
        FunctionCase{"StationToPartyLineWithDefaults", 1, model::portfn::TwoWirePartyLine, {kYes, kYes},
                     {kResetWarning, kDefaultsQuestion}, model::portfn::TwoWirePartyLine, true, true},
        FunctionCase{"StationToNone", 2, None, {kYes}, {kResetWarning}, None, true, false},
        FunctionCase{"InterfaceToInterfaceNoKeepsTheNewFunction", 7, model::portfn::Camera, {kNo},
                     {kResetQuestion}, model::portfn::Camera, false, false},
        FunctionCase{"InterfaceToInterfaceYes", 7, model::portfn::Camera, {kYes}, {kResetQuestion},
                     model::portfn::Camera, true, false},
        FunctionCase{"InterfaceToTelephoneDefaultsDeclined", 7, model::portfn::Telephone, {kYes, kNo},
                     {kResetQuestion, kDefaultsQuestion}, model::portfn::Telephone, true, false},
        FunctionCase{"InterfaceToTrunkResetsUnasked", 18, model::portfn::InterframeTrunk, {}, {},
                     model::portfn::InterframeTrunk, true, false},
        FunctionCase{"TrunkToPartyLineTakesDefaultsUnasked", 17, model::portfn::TwoWirePartyLine, {}, {},
                     model::portfn::TwoWirePartyLine, true, true},
        FunctionCase{"FirstFunctionAsksOnlyForDefaults", 5, model::portfn::TwoWayRadio, {kYes},
                     {kDefaultsQuestion}, model::portfn::TwoWayRadio, false, true},
        FunctionCase{"FirstStationAsksNothing", 5, model::portfn::Vks720, {}, {}, model::portfn::Vks720, false,
                     false}),
    [](const ::testing::TestParamInfo<FunctionCase>& info) { return std::string(info.param.name); });

TEST_F(PortsPage, TelephoneIfbDefaultsAlsoSetAccessPromptsAutoClear) {
    // Whatever the settings held before, the defaults set the bit, never flip it.
    const struct {
        int port;
        bool heldBefore;
    } cases[] = {{8, true}, {5, false}};
    // Starting one port with the bit on and the other with it off exposes a toggle: port 8 would
    // end at 0 while port 5 would still pass.
    for (const auto& c : cases) Image().SetAccessPromptsAutoClear(c.port, c.heldBefore);
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        boxes.Answer(platform::IDYES);
        ASSERT_TRUE(Choose(Ports(), RowOf(c.port), kColFunction, PortFunctionName(model::portfn::TelephoneIfb)));
        EXPECT_EQ(Image().GetAccessPromptsAutoClear(c.port), 1);
    }
    // Neither port had a function before, so each change asks only about the defaults.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kDefaultsQuestion, kDefaultsQuestion}));
    EXPECT_EQ(Image().GetDtmfDecoding(5), 1);
    // The row now is an interface row: DTMF Decoding shows and is white.
    EXPECT_EQ(PortCell(5, kColDtmf), "1");
    EXPECT_EQ(Ports().GetCells().GetCell(RowOf(5), kColDtmf).GetBackColor(), platform::kNoColor);
    EXPECT_EQ(Ports().GetCells().GetCell(RowOf(5), kColXpAp).GetBackColor(), std::int32_t(platform::kColorGrey));
}

TEST_F(PortsPage, PanelChoicesDependOnTheStationModel) {
    // A count of 1 matches no choice offered for a VKS-835, so the cell shows "(Invalid)" until a
    // listed item is picked.
    Image().SetExpansionPanelCount(6, 1);
    Open();
    EXPECT_EQ(PortCell(6, kColXpAp), "(Invalid)");
    SelectRow(6);
    EXPECT_EQ(ListItems(Ports(), kColXpAp), (std::vector<std::string>{"(None)", "32/0"}));
    ASSERT_TRUE(Choose(Ports(), RowOf(6), kColXpAp, "32/0"));
    EXPECT_EQ(Image().GetExpansionPanelCount(6), 3);
    EXPECT_EQ(Image().GetAssignmentPanelCount(6), 0);
    // The two numbers are stored as separate panel counts: "20/40" becomes 2 expansion panels and
    // 4 assignment panels.
    ASSERT_TRUE(Choose(Ports(), RowOf(1), kColXpAp, "20/40"));
    EXPECT_EQ(Image().GetExpansionPanelCount(1), 2);
    EXPECT_EQ(Image().GetAssignmentPanelCount(1), 4);
    EXPECT_EQ(PortCell(1, kColXpAp), "20/40");
    EXPECT_EQ(sheet->notices, 2);

    // VKS-835 to VKS-720 asks nothing, and the panel list follows the model.
    ASSERT_TRUE(Choose(Ports(), RowOf(6), kColFunction, PortFunctionName(model::portfn::Vks720)));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(Has(ListItems(Ports(), kColXpAp), "60/20"));
    // The stored count stays 3 and only its text depends on the model: "32/0" on a VKS-835 reads
    // "30/0" on a VKS-720.
    EXPECT_EQ(PortCell(6, kColXpAp), "30/0");
}

// An interface chosen on a port without a function, the function it brings along, and whether that
// function's defaults come with it.
struct InterfaceCase {
    const char* choice;
    int function;
    bool defaults;
};

void PrintTo(const InterfaceCase& c, std::ostream* os) { *os << c.choice; }

class InterfaceOnUnusedPort : public PortsPage, public ::testing::WithParamInterface<InterfaceCase> {};

TEST_P(InterfaceOnUnusedPort, GivesThePortAFunction) {
    const InterfaceCase& c = GetParam();
    Open();
    // The interface and card choices are made after clicking this box; the function and panel
    // choices above are made without it.
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    ASSERT_TRUE(Choose(Ports(), RowOf(5), kColInterface, c.choice));
    EXPECT_EQ(InterfaceName(Image().GetInterfaceType(5)), c.choice);
    EXPECT_EQ(Image().GetPortFunction(5), c.function);
    // Party Line Enable serves as the sign that defaults were applied, since the party line and
    // telephone defaults both set it.
    EXPECT_EQ(Image().GetPartyLineEnable(5) == 1, c.defaults);
    EXPECT_EQ(PortCell(5, kColFunction), PortFunctionName(c.function));
    // The defaults are applied here without a question, whereas choosing the party line or
    // telephone function directly asks first.
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(sheet->notices, 1);
}

INSTANTIATE_TEST_SUITE_P(PortsPage, InterfaceOnUnusedPort,
                         ::testing::Values(InterfaceCase{"CMI-35", model::portfn::TwoWirePartyLine, true},
                                           InterfaceCase{"PHX-16", model::portfn::Telephone, true},
                                           InterfaceCase{"FXR-31", model::portfn::FourWire, false},
                                           InterfaceCase{"PHX-18", model::portfn::FourWire, false}));

// Port 3 starts with an FXR-31, FourWire and the label CAM1. Removing the interface clears only
// the interface type, so an interface choice supplies a function only where there was none.
TEST_F(PortsPage, InterfaceOnAPortWithAFunctionKeepsTheFunction) {
    Open();
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    ASSERT_TRUE(Choose(Ports(), RowOf(3), kColInterface, "(None)"));
    EXPECT_EQ(Image().GetInterfaceType(3), 0);
    EXPECT_EQ(Image().GetPortFunction(3), model::portfn::FourWire);
    EXPECT_EQ(Image().GetLabelText(3, 1), "CAM1");
}

// A card belongs to a slot of eight ports, so choosing it on port 20 changes ports 17 to 24. Port
// 17 loses its trunk function because the new card cannot carry it, while FourWire on port 18
// survives.
TEST_F(PortsPage, CardWithoutTrunkSupportClearsTrunkPorts) {
    Open();
    ClickBox(CSetPortsPg::kIdHardwareOverride);
    ASSERT_TRUE(Choose(Ports(), RowOf(20), kColCard, "QMC-H6"));
    for (int p = 17; p <= 24; ++p) {
        EXPECT_EQ(Image().GetCardType(p), 8) << p;
        EXPECT_EQ(PortCell(p, kColCard), "QMC-H6") << p;
    }
    EXPECT_EQ(Image().GetPortFunction(17), 0);
    EXPECT_EQ(PortCell(17, kColFunction), "(None)");
    EXPECT_EQ(Image().GetPortFunction(18), model::portfn::FourWire);
    EXPECT_TRUE(boxes.Shown().empty());
    // Eight ports changed card and one lost its function, yet the sheet is notified once for the
    // whole choice.
    EXPECT_EQ(sheet->notices, 1);

    // Back to the trunk card: nothing else changes. (A list reopened on the
    // same cell at once would close again.)
    listClock.Later();
    ASSERT_TRUE(Choose(Ports(), RowOf(20), kColCard, "QMC-K6"));
    EXPECT_EQ(Image().GetCardType(17), 10);
    EXPECT_EQ(Image().GetPortFunction(18), model::portfn::FourWire);
}

}  // namespace
}  // namespace setportstest
