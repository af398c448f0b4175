// The Applications page inside a real Configure sheet: which interfaces it
// lists, which boxes each port function shows, which bit each box flips, and
// what a change marks.
#include <QCheckBox>

#include "model/ImageLayout.h"
#include "tests/configure/guitest_applications_fixture.h"

namespace {

using cfgtest::PagesTest;
using Option = CCfgApplicationPg::Option;

// These are port numbers, not function codes. DefineApplicationPorts gives port 3 function 20,
// port 4 function 22, port 7 function 30, port 9 function 31 and port 12 function 40.
constexpr int kPartyLine2W = 3, kIfbOut = 4, kPhone = 7, kPhoneIfb = 9, kRadio = 12;

class ApplicationsTest : public PagesTest {
protected:
    // Null until OpenPage sets it, so a test defines its ports, opens the page and only then picks
    // a row.
    CCfgApplicationPg* page = nullptr;

    // Runs before OpenPage in these tests, so that the ports belong to the image that Open takes
    // as applied.
    void DefineApplicationPorts() {
        DefinePort(kPartyLine2W, 20, "PL2W", "two wire");
        DefinePort(kIfbOut, 22, "IFB1", "ifb out");
        DefinePort(kPhone, 30, "TEL1", "phone");
        DefinePort(kPhoneIfb, 31, "TIFB", "phone ifb");
        DefinePort(kRadio, 40, "RAD1", "radio");
    }
    void OpenPage() {
        Open(CConfigSheet::kApplications);
        page = PageAt<CCfgApplicationPg>(CConfigSheet::kApplications);
    }
    // Column 0 holds the port number and serves only to find the row; the click itself lands on
    // column 2, the default of ClickRow.
    void Pick(int port) { ClickRow(page->Grid(), 0, port); }
    // A hidden box gives "-" instead of being left out, so an expected list checks the place of
    // each caption as well as its text.
    std::vector<std::string> VisibleCaptions() {
        std::vector<std::string> out;
        for (int b = 0; b < 5; ++b)
            out.push_back(page->OptionBox(b)->isVisible() ? page->OptionBox(b)->text().toStdString() : "-");
        return out;
    }
    QWidget* Info() { return FindControl(page, CCfgApplicationPg::kInfoId); }
};

// Five more ports carry functions 21, 23, 50, 51 and 6, and the list must leave out every one of
// them.
TEST_F(ApplicationsTest, ListsOnlyDefinedApplicationInterfaces) {
    DefineApplicationPorts();
    DefinePort(20, 21, "4WIR");   // 4-Wire
    DefinePort(21, 23, "CAM1");   // camera
    DefinePort(22, 50, "TRNK");   // interframe trunk
    DefinePort(23, 51, "XIFB");   // external IFB control
    DefinePort(24, 6, "STN1");    // a station
    OpenPage();
    std::vector<int> ports = Column(page->Grid(), 0);
    // The grid is ordered by label, not by port, so the ports are sorted before they are compared
    // with 3, 4, 7, 9, 12.
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(ports, (std::vector<int>{kPartyLine2W, kIfbOut, kPhone, kPhoneIfb, kRadio}));
    const int r = RowOf(page->Grid(), 0, kIfbOut);
    EXPECT_EQ(Text(page->Grid(), r, 2), "IFB1");
    EXPECT_EQ(Text(page->Grid(), r, 3), "ifb out");
    EXPECT_EQ(Id(page->Grid(), r, 4), 22);
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kApplications), PageState::Current);
}

TEST_F(ApplicationsTest, NoApplicationInterfaceShowsNothingOnTheRight) {
    DefinePort(5, 6, "STN1");
    DefinePort(6, 21, "4WIR");
    OpenPage();
    EXPECT_EQ(Rows(page->Grid()), 0);
    // LabelText gives "<missing>" when there is no such label control, so an empty text here also
    // shows that the control exists.
    EXPECT_EQ(LabelText(page, CCfgApplicationPg::kLabelId), "");
    EXPECT_EQ(LabelText(page, CCfgApplicationPg::kDescriptionId), "");
    EXPECT_FALSE(HasPicture(page, CCfgApplicationPg::kPictureId));
    EXPECT_EQ(VisibleCaptions(), std::vector<std::string>(5, "-"));
    EXPECT_FALSE(Info()->isVisible());
}

TEST_F(ApplicationsTest, EachPortFunctionShowsItsOwnBoxes) {
    struct Case {
        int port;
        std::vector<std::string> captions;
        bool info;
    } cases[] = {
        {kPartyLine2W, {"Party Line Enable", "Auto-Listen", "-", "-", "-"}, false},
        {kIfbOut, {"Global IFB", "Global Latch Disable", "Label In-Use Tally", "-", "-"}, true},
        {kPhone, {"Party Line Enable", "Auto-Listen", "Telephone Off-Hook Tally", "Label In-Use Tally", "-"}, false},
        {kPhoneIfb,
         {"Global IFB", "Global Latch Disable", "Label In-Use Tally", "Telephone Off-Hook Tally",
          "Prevent stations from calling out"},
         true},
        {kRadio, {"Party Line Enable", "Global Latch Disable", "Receiver active tally", "Label In-Use Tally", "-"},
         false},
    };
    DefineApplicationPorts();
    OpenPage();
    // The boxes are reused from port to port, so going through all the ports on one open page also
    // shows that captions and visibility of the port before are replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        Pick(c.port);
        EXPECT_EQ(page->ShownPort(), c.port);
        EXPECT_EQ(VisibleCaptions(), c.captions);
        EXPECT_EQ(Info()->isVisible(), c.info);
        EXPECT_EQ(LabelText(page, CCfgApplicationPg::kLabelId), g_pConfig->GetLabelText(c.port));
        EXPECT_TRUE(HasPicture(page, CCfgApplicationPg::kPictureId));
    }
    Pick(kPhoneIfb);
    EXPECT_NE(qobject_cast<QLabel*>(Info())->text().indexOf("Telephone IFB Port"), -1);
}

// Every box of every function: a click flips exactly its bit of the image and
// the box shows the stored state.
TEST_F(ApplicationsTest, EachBoxFlipsItsOwnBitAndNothingElse) {
    struct Case {
        int port;
        int box;
        Option option;
    } cases[] = {
        {kPartyLine2W, 0, Option::PartyLineEnable}, {kPartyLine2W, 1, Option::AutoListen},
        {kIfbOut, 0, Option::GlobalIfb},             {kIfbOut, 1, Option::GlobalLatchDisable},
        {kIfbOut, 2, Option::InUseTally},            {kPhone, 0, Option::PartyLineEnable},
        {kPhone, 1, Option::AutoListen},             {kPhone, 2, Option::OffHookTally},
        {kPhone, 3, Option::InUseTally},             {kPhoneIfb, 0, Option::GlobalIfb},
        {kPhoneIfb, 1, Option::GlobalLatchDisable},  {kPhoneIfb, 2, Option::InUseTally},
        {kPhoneIfb, 3, Option::OffHookTally},        {kPhoneIfb, 4, Option::PreventCallOut},
        {kRadio, 0, Option::PartyLineEnable},        {kRadio, 1, Option::GlobalLatchDisable},
        {kRadio, 2, Option::ReceiverTally},          {kRadio, 3, Option::InUseTally},
    };
    DefineApplicationPorts();
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.port) + " box " + std::to_string(c.box));
        // Picked again for each case, even when the port is the same as before, so the details are
        // those of the port under test.
        Pick(c.port);
        QCheckBox* box = page->OptionBox(c.box);
        ASSERT_TRUE(box->isVisible());
        const int before = applications::ReadOption(*g_pConfig, c.option, c.port);
        EXPECT_EQ(box->isChecked(), before != 0);
        // A copy of the whole image, used first to count what the click changed and then to put
        // the image back without the page knowing.
        const CConfigImage was(*g_pConfig);
        box->click();
        EXPECT_EQ(applications::ReadOption(*g_pConfig, c.option, c.port), !before);
        EXPECT_EQ(box->isChecked(), !before);
        int differing = 0;
        // Whole bytes are compared. Flipping one bit changes one byte, so a count of 1 means that
        // no other byte of the image was written.
        for (std::size_t i = 0; i < CConfigImage::Size(); ++i) differing += was.Data()[i] != g_pConfig->Data()[i];
        EXPECT_EQ(differing, 1);
        // Set back behind the page: the next click stores what the box then
        // shows, never the flip of the image.
        g_pConfig->CopyFrom(was);
        // With before at 0, the first click checks the box and stores 1, and the copy puts the
        // image back to 0 while the box stays checked. This click unchecks the box and must store
        // 0; flipping the image bit would store 1.
        box->click();
        EXPECT_EQ(box->isChecked(), before != 0);
        EXPECT_EQ(applications::ReadOption(*g_pConfig, c.option, c.port), before);
    }
    // Each case leaves its option at the value it began with, yet the changes on the way keep the
    // program modified and Apply enabled.
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(sheet->IsApplyEnabled());
}

// Box 2 is the receiver tally on a radio port and the off-hook tally on a phone port, and both are
// read through GetActiveTally for their own port.
TEST_F(ApplicationsTest, TelephoneAndRadioTalliesAreTheSameBit) {
    DefineApplicationPorts();
    OpenPage();
    Pick(kRadio);
    const int before = g_pConfig->GetActiveTally(kRadio);
    page->OptionBox(2)->click();
    EXPECT_EQ(g_pConfig->GetActiveTally(kRadio), !before);
    Pick(kPhone);
    const int phoneBefore = g_pConfig->GetActiveTally(kPhone);
    page->OptionBox(2)->click();
    EXPECT_EQ(g_pConfig->GetActiveTally(kPhone), !phoneBefore);
    // The radio port must keep the value its own click gave it: the tally is shared in kind, but
    // stored for each port.
    EXPECT_EQ(g_pConfig->GetActiveTally(kRadio), !before);
}

TEST_F(ApplicationsTest, AChangeMarksGlobalAdvancedAndLocalPreferencesStale) {
    DefineApplicationPorts();
    OpenPage();
    // Both pages are shown once so that they count as current; a page not yet shown could not turn
    // stale, as the Local Preferences check below tells.
    Activate(CConfigSheet::kGlobalAdvanced);
    Activate(CConfigSheet::kGroups);
    Activate(CConfigSheet::kApplications);
    ASSERT_EQ(sheet->StateOfPage(CConfigSheet::kGlobalAdvanced), PageState::Current);
    Pick(kIfbOut);
    page->OptionBox(2)->click();
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kGlobalAdvanced), PageState::Stale);
    // Groups shows nothing of the in-use tally, so it is the control: marking every page stale
    // would fail here.
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kGroups), PageState::Current);
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kApplications), PageState::Current);
    // A page never shown stays never shown.
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kLocalPreferences), PageState::NeverShown);
    // Global Advanced shows the new In-Use Tally when it is next shown.
    Activate(CConfigSheet::kGlobalAdvanced);
    auto* adv = PageAt<CGlobalAdvPg>(CConfigSheet::kGlobalAdvanced);
    // Switches the page's list to interface labels, so that the row of the changed port can be
    // found.
    adv->Radio(CGlobalAdvPg::LabelKind::Interface)->click();
    const int r = RowOf(adv->Grid(), CGlobalAdvPg::kColLabelId, kIfbOut);
    ASSERT_GE(r, 0);
    EXPECT_EQ(Id(adv->Grid(), r, CGlobalAdvPg::kColInUseTally), g_pConfig->GetInUseTally(kIfbOut));
}

TEST_F(ApplicationsTest, TypeHeadingSortsByPortFunctionAndReversesOnSecondClick) {
    // The labels are picked so that their order matches neither direction of the function codes.
    // From Z to A they give functions 31, 40, 20, while sorting by function gives 20, 31, 40 or
    // the reverse, so a heading click that does nothing cannot pass.
    DefinePort(30, 40, "MMMM");
    DefinePort(31, 20, "AAAA");
    DefinePort(32, 31, "ZZZZ");
    OpenPage();
    // A fresh sort order: the label column in the table's initial direction.
    EXPECT_EQ(Column(page->Grid(), 4), (std::vector<int>{31, 40, 20}));
    // The click goes to the heading of column 1, while the order is checked through the function
    // codes in column 4.
    ClickHeading(page->Grid(), 1);
    EXPECT_EQ(Column(page->Grid(), 4), (std::vector<int>{20, 31, 40}));
    ClickHeading(page->Grid(), 1);
    EXPECT_EQ(Column(page->Grid(), 4), (std::vector<int>{40, 31, 20}));
    // The right side follows the current row after a sort.
    EXPECT_EQ(page->ShownPort(), Id(page->Grid(), page->Grid().GetPosition().GetRow(), 0));
    // A refill keeps the order the user chose.
    sheet->MarkPageStale(CConfigSheet::kApplications);
    // The page is already the active one, so no tab change would reload it and the refill is asked
    // for directly.
    sheet->RefreshActivePageIfStale();
    EXPECT_EQ(Column(page->Grid(), 4), (std::vector<int>{40, 31, 20}));
}


TEST_F(ApplicationsTest, ArrowKeysMoveTheRowAndTheDetails) {
    DefinePort(30, 40, "AAAA");
    DefinePort(31, 20, "BBBB");
    OpenPage();
    CDatatbl& g = page->Grid();
    ASSERT_EQ(g.GetPosition().GetRow(), 0);
    // The ports are read from the grid because the first row depends on the label order, not on
    // the order in which the ports were defined.
    const int first = Id(g, 0, 0), second = Id(g, 1, 0);
    EXPECT_EQ(page->ShownPort(), first);
    Key(g, Qt::Key_Down);
    EXPECT_EQ(g.GetPosition().GetRow(), 1);
    EXPECT_EQ(page->ShownPort(), second);
    EXPECT_EQ(LabelText(page, CCfgApplicationPg::kLabelId), g_pConfig->GetLabelText(second));
    Key(g, Qt::Key_Down);  // last row: passed on, the row stays
    EXPECT_EQ(g.GetPosition().GetRow(), 1);
    // Left moves up a row and Right moves down, just as Up and Down would, instead of moving
    // between columns.
    Key(g, Qt::Key_Left);
    EXPECT_EQ(page->ShownPort(), first);
    Key(g, Qt::Key_Right);
    EXPECT_EQ(page->ShownPort(), second);
}

TEST_F(ApplicationsTest, AStalePageReloadsFromTheImageWhenShown) {
    DefineApplicationPorts();
    OpenPage();
    // Leaves the page first, so the image changes while the page is hidden and still holds its old
    // rows.
    Activate(CConfigSheet::kGroups);
    g_pConfig->SetPortFunction(kIfbOut, 0);  // removed on the Setup sheet
    DefinePort(50, 22, "NEW1");
    sheet->MarkPageStale(CConfigSheet::kApplications);
    Activate(CConfigSheet::kApplications);
    // RowOf gives -1 for a port that is not listed, so the removed port must be gone while port 50
    // has a row of its own.
    EXPECT_EQ(RowOf(page->Grid(), 0, kIfbOut), -1);
    EXPECT_GE(RowOf(page->Grid(), 0, 50), 0);
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kApplications), PageState::Current);
}

}  // namespace
