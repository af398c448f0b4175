// Hardware and Labels page in the real Setup sheet: a change sets the shared
// modified state and marks the pages that show dependent data; a stale page
// reloads from the image.
#include "setup/SetSystemSheet.h"
#include "tests/setup/guitest_set_ports_harness.h"

namespace setportstest {
namespace {

class PortsPageInSetupSheet : public PortsPage {
protected:
    CSetSystemSheet* setup = nullptr;

    // Builds the real sheet with a page factory and registers it with the application, so that the
    // page's notices reach this sheet. Page 0 is then marked current by hand as the starting
    // state.
    void OpenSetup() {
        setup = new CSetSystemSheet(QStringLiteral("Setup"), nullptr, 0, [this](int index) -> CPropertyPage* {
            // Other indexes get no page. The sheet still keeps a state for them, which is what the
            // tests read for page 1.
            if (index != 0) return nullptr;
            page = new CSetPortsPg;
            return page;
        });
        app->SetSheet(true, setup);
        setup->LayoutSheetButtons();
        setup->MarkPageCurrent(0);
        QApplication::processEvents();
    }
    void TearDown() override {
        // The application has to let go of the sheet before it is deleted, or it would be left
        // with a dangling pointer.
        if (app) app->SetSheet(true, nullptr);
        delete setup;
        setup = nullptr;
        PortsPage::TearDown();
    }
};

TEST_F(PortsPageInSetupSheet, ChangeSetsModifiedEnablesApplyAndMarksAttachmentsStale) {
    OpenSetup();
    ASSERT_NE(page, nullptr);
    // Visiting page 1 and coming back makes it Current, so the Stale seen later can be put down to
    // the edit.
    setup->SetActivePage(1);
    setup->SetActivePage(0);
    ASSERT_EQ(setup->StateOfPage(1), PageState::Current);
    EXPECT_FALSE(setup->IsApplyEnabled());

    TypeInto(Ports(), RowOf(2), kColTalk, "PROD");
    EXPECT_EQ(Image().GetLabelText(2, 1), "PROD");
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(setup->IsApplyEnabled());
    EXPECT_EQ(setup->StateOfPage(0), PageState::Current);
    EXPECT_EQ(setup->StateOfPage(1), PageState::Stale);
}

TEST_F(PortsPageInSetupSheet, RefusedLabelLeavesTheImageAsApplied) {
    OpenSetup();
    TypeInto(Ports(), RowOf(2), kColTalk, "CAM1");
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(Image() == *g_pConfigSnapshot);
    EXPECT_EQ(PortCell(2, kColTalk), "@002");
}

TEST_F(PortsPageInSetupSheet, StalePageReloadsWhatTheImageNowHolds) {
    OpenSetup();
    // Written behind the page's back; the rows are read again when the page is marked stale and
    // then refreshed.
    Image().SetLabelText(1, "TD", 1);
    Image().SetPortFunction(5, model::portfn::Camera);
    setup->MarkPageStale(0);
    setup->RefreshActivePageIfStale();
    EXPECT_EQ(PortCell(1, kColTalk), "TD");
    EXPECT_EQ(PortCell(5, kColFunction), PortFunctionName(model::portfn::Camera));
    EXPECT_EQ(setup->StateOfPage(0), PageState::Current);
}

TEST_F(PortsPageInSetupSheet, SecondClickOnAnOpenListsCellWithin200msClosesIt) {
    OpenSetup();
    ASSERT_TRUE(Choose(Ports(), RowOf(1), kColXpAp, "10/0"));
    // This click comes right after the choice closed the list, so it must not open it again.
    // Moving the test clock on lets the next click open it.
    ClickCell(Ports(), RowOf(1), kColXpAp);
    QApplication::processEvents();
    EXPECT_EQ(Ports().GetPosition().GetDropDownHwnd(), nullptr);
    listClock.Later();
    ClickCell(Ports(), RowOf(1), kColXpAp);
    QWidget* list = Ports().GetPosition().GetDropDownHwnd();
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(Image().GetExpansionPanelCount(1), 1);
}

}  // namespace
}  // namespace setportstest

#include "controls/ColumnWidths.h"

namespace setportstest {
namespace {

TEST_F(PortsPageInSetupSheet, ColumnWidthsAreKeptWhenTheSheetGoesAndComeBack) {
    // The widths are a store shared by all sheets, so it is cleared first and one known value is
    // set before the page opens.
    ColumnWidths()[gridno::kHardwarePorts].fill(0);
    ColumnWidths()[gridno::kHardwarePorts][kColDescription] = 150;
    OpenSetup();
    EXPECT_EQ(Ports().GetColumns().GetColumn(kColDescription).GetWidth(), 150.0f);
    Ports().GetColumns().GetColumn(kColTalk).SetChosenWidth(77);
    // Tearing the sheet down writes the widths back: the chosen 77 is new, and the 150 read at
    // opening survives.
    setup->DestroySheet();
    EXPECT_EQ(ColumnWidths()[gridno::kHardwarePorts][kColTalk], 77);
    EXPECT_EQ(ColumnWidths()[gridno::kHardwarePorts][kColDescription], 150);
}

}  // namespace
}  // namespace setportstest

namespace setportstest {
namespace {

TEST_F(PortsPageInSetupSheet, ResizingTheSheetWidensTheGridsAndMovesTheBoxes) {
    OpenSetup();
    QWidget* grid = Ports().Widget();
    QWidget* box = FindControl(page, CSetPortsPg::kIdHardwareOverride);
    const QRect gridBefore = grid->geometry(), boxBefore = box->geometry();
    setup->resize(setup->width() + 120, setup->height() + 60);
    // The second pass handles layout events that the first one may have posted.
    QApplication::processEvents();
    QApplication::processEvents();
    // The grid takes up all the growth, 120 across and 60 down, while the box keeps its size
    // relation to the right edge and just moves across.
    EXPECT_EQ(grid->width(), gridBefore.width() + 120);
    EXPECT_EQ(grid->height(), gridBefore.height() + 60);
    EXPECT_EQ(box->x(), boxBefore.x() + 120);
    EXPECT_EQ(box->y(), boxBefore.y());
}

}  // namespace
}  // namespace setportstest
