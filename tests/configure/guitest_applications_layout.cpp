// What the four pages share through the page pattern: their grids follow a
// resize of the sheet, and the widths the user gave their columns are kept
// under the grids' numbers when the sheet closes.
#include "app/PcSettings.h"
#include "controls/ColumnWidths.h"
#include "controls/GridNumbers.h"
#include "tests/configure/guitest_applications_fixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/RelayoutWatch.h"

namespace {

using cfgtest::PagesTest;

struct PageCase {
    int index;
    int gridId;      // the grid that takes up the page's growth
    int gridNumber;  // the grid whose widths are checked
    bool widens;     // the grid takes all of the extra width
};

const PageCase kPages[] = {
    {CConfigSheet::kApplications, CCfgApplicationPg::kGridId, gridno::kApplications, true},
    {CConfigSheet::kGroups, CCfgGroupsPg::kMemberGridId, gridno::kGroupMembers, false},
    {CConfigSheet::kAttachments, CCfgControlsPg::kAssignedGridId, gridno::kAttachAssigned, false},
    {CConfigSheet::kGlobalAdvanced, CGlobalAdvPg::kGridId, gridno::kGlobalAdvanced, true},
};

class PagePatternTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        DefinePort(3, 22, "IFB1");
        DefinePort(6, 6, "STN1");
        DefineLabel(201, "PL01");
    }
    // Each opening starts at the size the sheet is created with.
    void ForgetPlacement() {
        CPcSettings* s = app->Settings();
        s->m_nConfigLeft = s->m_nConfigTop = s->m_nConfigWidth = s->m_nConfigHeight = -1;
        s->m_nConfigShowCode = 1;
    }
};

TEST_F(PagePatternTest, GridsFollowTheSheetsResize) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.index);
        ForgetPlacement();
        Open(c.index);
        QWidget* grid = FindControl(sheet->GetPage(c.index), c.gridId);
        ASSERT_NE(grid, nullptr);
        // From the size the pages were laid out for: on a screen smaller than
        // that the sheet opens smaller, and its page scrolls.
        // (A sheet that has that size already gets no resize to follow.)
        if (const QSize laidOut = sheet->MinimumSheetSize().shrunkBy(sheet->FrameMargins()); sheet->size() != laidOut) {
            testsupport::RelayoutWatch relayout(sheet, sheet->GetPage(c.index));
            sheet->resize(laidOut);
            ASSERT_TRUE(QTest::qWaitFor([&] { return relayout.Done(); }, testsupport::kEventWaitMs));
        }
        const QSize before = grid->size();
        sheet->resize(sheet->size() + QSize(120, 80));
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->size() != before; }, testsupport::kEventWaitMs));
        const QSize after = grid->size();
        EXPECT_EQ(after.height(), before.height() + 80);
        if (c.widens) EXPECT_EQ(after.width(), before.width() + 120);
        else EXPECT_GT(after.width(), before.width());
        delete sheet;
        sheet = nullptr;
    }
}

TEST_F(PagePatternTest, ColumnWidthsAreStoredUnderTheGridNumberWhenTheSheetCloses) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.index);
        Open(c.index);
        auto* grid = qobject_cast<platform::GridControl*>(FindControl(sheet->GetPage(c.index), c.gridId));
        ASSERT_NE(grid, nullptr);
        grid->SetChosenColumnWidth(3, 123);
        sheet->DestroySheet();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sheet = nullptr;
        EXPECT_EQ(ColumnWidths()[std::size_t(c.gridNumber)][3], 123);
        // The next opening gives the column its stored width back.
        Open(c.index);
        grid = qobject_cast<platform::GridControl*>(FindControl(sheet->GetPage(c.index), c.gridId));
        EXPECT_EQ(int(grid->ColumnWidth(3)), 123);
        delete sheet;
        sheet = nullptr;
    }
}

}  // namespace
