// The Configure sheet's Attachments page: choosing a label, attaching and
// detaching relays, DTMF sequences and routes through the grids, the refusal
// of a full list, and the reloads.
#include "tests/configure/guitest_applications_fixture.h"

namespace {

using cfgtest::PagesTest;
using P = CCfgControlsPg;

// Label ids. The first three are set up as ports and the last two as plain labels. kTrunk is
// defined so that the tests can show it is left out of the label grid.
constexpr int kFourWire = 3, kTrunk = 5, kStation = 6, kPl1 = 201, kControl = 297;
// Attachment ids, whose kind follows from their range: 1 and 201 both come under the relays
// filter, 261 under sequences and 281 under routes. kHiddenRelay is not made available in SetUp,
// so it must not be offered.
constexpr int kRelay = 1, kHiddenRelay = 2, kFrameRelay = 201, kSequence = 261, kRoute = 281;

class CfgAttachmentsTest : public PagesTest {
protected:
    // Null until OpenPage has run. The helpers below dereference it, so each test opens the page
    // first.
    P* page = nullptr;

    void SetUp() override {
        PagesTest::SetUp();
        DefinePort(kFourWire, 21, "4WIR", "four wire");
        DefinePort(kTrunk, 50, "TRNK");
        DefinePort(kStation, 6, "STNA", "station");
        DefineLabel(kPl1, "PL01");
        DefineLabel(kControl, "CTL1", "control");
        // Clearing ids 1 to 400 first means the available grid can hold only the four ids set
        // next, whatever the base fixture left behind.
        for (int id = 1; id <= 400; ++id) g_pConfig->ClearAttachmentAvailable(id);
        for (int id : {kRelay, kFrameRelay, kSequence, kRoute}) g_pConfig->SetAttachmentAvailable(id);
        // After this, kControl is the only label with an attachment. The tests of the hide box
        // depend on that.
        for (int id = 1; id <= 400; ++id) g_pConfig->ClearAttachments(id);
        g_pConfig->AddAttachment(kControl, kSequence);
    }
    void OpenPage() {
        Open(CConfigSheet::kAttachments);
        page = PageAt<P>(CConfigSheet::kAttachments);
    }
    // Enters assign mode by double-clicking the row whose column 4 holds the label id. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void Edit(int label) {
        DoubleClickRow(page->LabelGrid(), 4, label);
        ASSERT_EQ(page->GetMode(), P::kAssignMode);
        ASSERT_EQ(page->ChosenLabel(), label);
    }
    // Column 4 carries the id. Sorting makes the comparison independent of the grid's display
    // order, while a row listed twice would still show up as a repeated id.
    static std::vector<int> Sorted(CDatatbl& g) {
        std::vector<int> v = Column(g, 4);
        std::sort(v.begin(), v.end());
        return v;
    }
    // Reads the label's list straight from the image, in stored order, up to the first 0. The cap
    // of 600 ends the loop if no 0 turns up.
    std::vector<int> ListInImage(int label) {
        std::vector<int> out;
        for (int i = 0; g_pConfig->GetAttachment(label, i) != 0 && i < 600; ++i)
            out.push_back(g_pConfig->GetAttachment(label, i));
        return out;
    }
    // In Qt a widget counts as visible only if its parents are shown too, so this needs the
    // Attachments page to be in front.
    bool Visible(int id) { return page->Control(id)->isVisible(); }
    void ClickRadio(int id) {
        qobject_cast<QRadioButton*>(page->Control(id))->click();
        // Lets queued events run before the test reads the grids.
        QApplication::processEvents();
    }
};

TEST_F(CfgAttachmentsTest, FirstOpeningListsEveryLabelButTrunksInChooseMode) {
    OpenPage();
    EXPECT_EQ(page->GetMode(), P::kChooseMode);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(page->Control(P::kAllLabelsId))->isChecked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(page->Control(P::kAllKindsId))->isChecked());
    EXPECT_EQ(Sorted(page->LabelGrid()), (std::vector<int>{kFourWire, kStation, kPl1, kControl}));
    EXPECT_TRUE(Visible(P::kLabelGridId));
    EXPECT_FALSE(Visible(P::kAvailableGridId));
    EXPECT_FALSE(Visible(P::kSelectNewId));
    EXPECT_EQ(page->AssignedGrid().GetColumns().GetColumn(2).GetBackColor(), std::int32_t(platform::kColorGrey));
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kAttachments), PageState::Current);
}

TEST_F(CfgAttachmentsTest, LabelFiltersListTheirClasses) {
    struct Case {
        int radio;
        std::vector<int> ids;
    } cases[] = {{P::kStationId, {kStation}},     {P::kInterfaceId, {kFourWire}}, {P::kPartyLinesId, {kPl1}},
                 {P::kFixedGroupsId, {}},         {P::kControlsId, {kControl}},
                 {P::kAllLabelsId, {kFourWire, kStation, kPl1, kControl}}};
    OpenPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        ClickRadio(c.radio);
        EXPECT_EQ(Sorted(page->LabelGrid()), c.ids);
    }
    // With no label listed nothing is shown and a double-click has nothing to edit.
    ClickRadio(P::kFixedGroupsId);
    EXPECT_EQ(Rows(page->AssignedGrid()), 0);
    EXPECT_EQ(LabelText(page, P::kLabelId), "");
    // The grid is empty, so there is no row to find by id. The double-click is sent to row 0
    // directly and must not enter assign mode.
    page->LabelGrid().Control()->UserDoubleClick(0, 2);
    EXPECT_EQ(page->GetMode(), P::kChooseMode);
}

TEST_F(CfgAttachmentsTest, AssignModeOffersOnlyAvailableAttachmentsNotYetAttached) {
    OpenPage();
    Edit(kControl);
    EXPECT_TRUE(Visible(P::kAvailableGridId));
    EXPECT_TRUE(Visible(P::kKindBoxId));
    EXPECT_FALSE(Visible(P::kLabelBoxId));
    // 261 is available but already attached to kControl, so 1, 201 and 281 remain.
    EXPECT_EQ(Sorted(page->AvailableGrid()), (std::vector<int>{kRelay, kFrameRelay, kRoute}));
    EXPECT_EQ(Sorted(page->AssignedGrid()), (std::vector<int>{kSequence}));
    EXPECT_EQ(page->AssignedGrid().GetColumns().GetColumn(2).GetBackColor(), std::int32_t(platform::kColorWhite));
    const int r = RowOf(page->AssignedGrid(), 4, kSequence);
    EXPECT_EQ(Id(page->AssignedGrid(), r, 0), 1);
    EXPECT_EQ(Id(page->AssignedGrid(), r, 5), 261);
    EXPECT_EQ(Text(page->AssignedGrid(), r, 2), g_pConfig->GetAttachmentName(kSequence));
}

TEST_F(CfgAttachmentsTest, KindFiltersListTheirRanges) {
    struct Case {
        int radio;
        std::vector<int> ids;
    } cases[] = {{P::kRelaysId, {kRelay, kFrameRelay}},
                 {P::kSequencesId, {kSequence}},
                 {P::kRoutesId, {kRoute}},
                 {P::kAllKindsId, {kRelay, kFrameRelay, kSequence, kRoute}}};
    OpenPage();
    // kStation has no attachments, so nothing is held back from the available grid and the
    // sequences filter still has 261 to list.
    Edit(kStation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        ClickRadio(c.radio);
        EXPECT_EQ(Sorted(page->AvailableGrid()), c.ids);
    }
    // The last case left the filter on all kinds, so the relay is absent because it is
    // unavailable, not because it was filtered out.
    EXPECT_EQ(RowOf(page->AvailableGrid(), 4, kHiddenRelay), -1);
}

TEST_F(CfgAttachmentsTest, ClickingAnAvailableAttachmentPutsItAtTheFrontOfTheLabelsList) {
    OpenPage();
    // Visiting Applications first lets the final check show that attaching leaves a page already
    // opened in its Current state.
    Activate(CConfigSheet::kApplications);
    Activate(CConfigSheet::kAttachments);
    Edit(kStation);
    // The first click makes the list {261}; the second puts 1 ahead of it, giving {1, 261}.
    ClickRow(page->AvailableGrid(), 4, kSequence);
    ClickRow(page->AvailableGrid(), 4, kRelay);
    EXPECT_EQ(ListInImage(kStation), (std::vector<int>{kRelay, kSequence}));
    EXPECT_EQ(Sorted(page->AssignedGrid()), (std::vector<int>{kRelay, kSequence}));
    EXPECT_EQ(Sorted(page->AvailableGrid()), (std::vector<int>{kFrameRelay, kRoute}));
    // The same sequence can belong to several labels, so attaching it to kStation leaves
    // kControl's list alone.
    EXPECT_EQ(ListInImage(kControl), (std::vector<int>{kSequence}));
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(sheet->IsApplyEnabled());
    // This page marks no other page.
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kApplications), PageState::Current);
}

TEST_F(CfgAttachmentsTest, ClickingAnAssignedAttachmentDetachesIt) {
    OpenPage();
    Edit(kControl);
    ClickRow(page->AssignedGrid(), 4, kSequence);
    EXPECT_EQ(ListInImage(kControl), std::vector<int>{});
    EXPECT_EQ(Rows(page->AssignedGrid()), 0);
    EXPECT_GE(RowOf(page->AvailableGrid(), 4, kSequence), 0);
    EXPECT_TRUE(app->IsModified());
}

TEST_F(CfgAttachmentsTest, AFullListIsRefusedWithTheErrorAndBothListsStay) {
    // A label holds at most 255 attachments.
    for (int id = 1; id <= 255; ++id) ASSERT_EQ(g_pConfig->AddAttachment(kStation, id), 1) << id;
    OpenPage();
    Edit(kStation);
    // Relays 1 and 201 are among the 255 already attached, which leaves 261 and 281 on offer. The
    // routes filter narrows that to 281.
    ClickRadio(P::kRoutesId);
    ASSERT_EQ(Sorted(page->AvailableGrid()), (std::vector<int>{kRoute}));
    const CConfigImage was(*g_pConfig);
    ClickRow(page->AvailableGrid(), 4, kRoute);
    // Must be an ASSERT, because the next line indexes the first text.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "You can assign a maximum of four\n    functions only to a label!");
    EXPECT_TRUE(was == *g_pConfig);
    EXPECT_EQ(Sorted(page->AvailableGrid()), (std::vector<int>{kRoute}));
    EXPECT_EQ(Rows(page->AssignedGrid()), 255);
    // Nothing was stored, so nothing is announced.
    EXPECT_FALSE(app->IsModified());
    EXPECT_FALSE(sheet->IsApplyEnabled());
}

TEST_F(CfgAttachmentsTest, HidingUnattachedLabelsTakesEffectAtTheNextLabelFill) {
    OpenPage();
    qobject_cast<QCheckBox*>(page->Control(P::kHideId))->click();
    EXPECT_EQ(Sorted(page->LabelGrid()), (std::vector<int>{kControl}));
    Edit(kControl);
    ClickRow(page->AssignedGrid(), 4, kSequence);
    // Detaching does not refill the label grid, so kControl stays although it now has no
    // attachments.
    EXPECT_EQ(Sorted(page->LabelGrid()), (std::vector<int>{kControl}));  // still listed
    qobject_cast<QPushButton*>(page->Control(P::kSelectNewId))->click();
    ClickRadio(P::kAllLabelsId);
    EXPECT_EQ(Rows(page->LabelGrid()), 0);
    qobject_cast<QCheckBox*>(page->Control(P::kHideId))->click();
    EXPECT_EQ(Sorted(page->LabelGrid()), (std::vector<int>{kFourWire, kStation, kPl1, kControl}));
}

TEST_F(CfgAttachmentsTest, SelectNewListsTheLabelsAsTheHideBoxSays) {
    OpenPage();
    Edit(kStation);
    qobject_cast<QCheckBox*>(page->Control(P::kHideId))->click();  // ticked while assigning
    qobject_cast<QPushButton*>(page->Control(P::kSelectNewId))->click();
    EXPECT_EQ(Sorted(page->LabelGrid()), (std::vector<int>{kControl}));
    // kStation has no attachments and drops out of the list, so the choice moves to the one label
    // left.
    EXPECT_EQ(page->ChosenLabel(), kControl);

    Edit(kControl);
    ClickRow(page->AssignedGrid(), 4, kSequence);  // its last attachment
    qobject_cast<QPushButton*>(page->Control(P::kSelectNewId))->click();
    EXPECT_EQ(Rows(page->LabelGrid()), 0);

    qobject_cast<QCheckBox*>(page->Control(P::kHideId))->click();
    // Now kPl1 has an attachment and kFourWire has none, yet with the box cleared kFourWire must
    // still be listed and chosen.
    g_pConfig->AddAttachment(kPl1, kRelay);
    Edit(kFourWire);
    qobject_cast<QPushButton*>(page->Control(P::kSelectNewId))->click();
    EXPECT_EQ(page->ChosenLabel(), kFourWire) << "the label just edited stays chosen";
    EXPECT_EQ(Sorted(page->LabelGrid()), (std::vector<int>{kFourWire, kStation, kPl1, kControl}));
}

TEST_F(CfgAttachmentsTest, InChooseModeClicksOnTheAssignedListOnlySort) {
    OpenPage();
    // A single click chooses the label and shows its list without leaving choose mode.
    ClickRow(page->LabelGrid(), 4, kControl);
    ASSERT_EQ(Rows(page->AssignedGrid()), 1);
    const CConfigImage was(*g_pConfig);
    // In assign mode this same click would detach the sequence.
    ClickRow(page->AssignedGrid(), 4, kSequence);
    ClickHeading(page->AssignedGrid(), 2);
    EXPECT_TRUE(was == *g_pConfig);
    EXPECT_FALSE(app->IsModified());
}

TEST_F(CfgAttachmentsTest, EnterActsAsTheClickOnTheCurrentRow) {
    OpenPage();
    CDatatbl& labels = page->LabelGrid();
    // The key acts on the current row, so the row is set first.
    labels.GetPosition().SetRow(RowOf(labels, 4, kStation));
    Key(labels, Qt::Key_Return);
    ASSERT_EQ(page->GetMode(), P::kAssignMode);
    ASSERT_EQ(page->ChosenLabel(), kStation);
    page->AvailableGrid().GetPosition().SetRow(RowOf(page->AvailableGrid(), 4, kRoute));
    Key(page->AvailableGrid(), Qt::Key_Return);
    EXPECT_EQ(ListInImage(kStation), (std::vector<int>{kRoute}));
    // Return and the keypad's Enter are separate keys in Qt, and both must work. The grid has just
    // one row here.
    Key(page->AssignedGrid(), Qt::Key_Enter);
    EXPECT_EQ(ListInImage(kStation), std::vector<int>{});
}

TEST_F(CfgAttachmentsTest, AReloadKeepsTheLabelWhileListedAndOtherwiseChoosesAgain) {
    OpenPage();
    Edit(kStation);
    ClickRadio(P::kRoutesId);
    Activate(CConfigSheet::kApplications);
    g_pConfig->SetAttachmentAvailable(282);
    // The image was changed while another page was in front. Marking the page stale makes it
    // reload on return.
    sheet->MarkPageStale(CConfigSheet::kAttachments);
    Activate(CConfigSheet::kAttachments);
    EXPECT_EQ(page->GetMode(), P::kAssignMode);
    EXPECT_EQ(page->ChosenLabel(), kStation);
    // Seeing 282 proves the reload took place. The absence of 1, 201 and 261 shows that the routes
    // filter survived it.
    EXPECT_EQ(Sorted(page->AvailableGrid()), (std::vector<int>{kRoute, 282}));

    Activate(CConfigSheet::kApplications);
    g_pConfig->SetPortFunction(kStation, 0);  // the label went on the Setup sheet
    sheet->MarkPageStale(CConfigSheet::kAttachments);
    Activate(CConfigSheet::kAttachments);
    // With its label gone the page cannot go on assigning, so it falls back to choosing.
    EXPECT_EQ(page->GetMode(), P::kChooseMode);
    EXPECT_EQ(RowOf(page->LabelGrid(), 4, kStation), -1);
    EXPECT_TRUE(Visible(P::kLabelGridId));
}

}  // namespace
