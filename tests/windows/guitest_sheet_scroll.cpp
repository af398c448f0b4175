// The sheets' page area on a screen too small for it: its scroll bars show
// where the page is, whatever scrolled it.
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include "configure/ConfigureInstall.h"
#include "diagnostics/DiagnosticsInstall.h"
#include "platform/gui/PropertySheet.h"
#include "setup/SetupInstall.h"
#include "tests/app/AppFixture.h"
#include "tests/support/Settle.h"

namespace {

using testsupport::Settle;

class SheetScroll : public AppTest {
protected:
    QFont savedFont = QApplication::font();
    void SetUp() override {
        // Larger text, as at scale 1.5: the Configure sheet needs more room
        // than the screen has.
        QFont large = savedFont;
        large.setPointSizeF(savedFont.pointSizeF() * 1.5);
        QApplication::setFont(large);
        Create();
        InstallSetup(*app);
        InstallConfigure(*app);
        ASSERT_TRUE(Start({"/K"}));
        InstallDiagnostics(*app);
        Frame()->showMaximized();
        Settle();
    }
    void TearDown() override {
        AppTest::TearDown();
        QApplication::setFont(savedFont);
    }
    CPropertySheet* OpenConfigure() {
        View()->ShowConfigSheet(0);
        Settle();
        return dynamic_cast<CPropertySheet*>(app->ConfigSheet());
    }
};

// What the page area shows: the content's top-left corner in its viewport.
QPoint Shown(const QScrollArea* area) { return -area->widget()->pos(); }
QPoint BarValues(const QScrollArea* area) {
    return {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
}

TEST_F(SheetScroll, TheBarsFollowThePage) {
    CPropertySheet* sheet = OpenConfigure();
    ASSERT_NE(sheet, nullptr);
    auto* area = sheet->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the sheet must be smaller than its content here";
    ASSERT_GT(down->maximum(), 0);
    EXPECT_EQ(BarValues(area), QPoint(0, 0));
    EXPECT_EQ(Shown(area), QPoint(0, 0));

    down->setValue(down->maximum());
    Settle();
    EXPECT_EQ(Shown(area), BarValues(area));
    EXPECT_EQ(area->widget()->height() - Shown(area).y(), area->viewport()->height()) << "the bottom shows";

    // The last tab brought into view, then chosen.
    across->setValue(across->maximum());
    Settle();
    QTabBar* tabs = sheet->TabBar();
    const int last = tabs->count() - 1;
    const QRect tab = tabs->tabRect(last).translated(tabs->mapTo(area->widget(), QPoint(0, 0)));
    EXPECT_TRUE(QRect(Shown(area), area->viewport()->size()).contains(tab.center()));
    sheet->SetActivePage(last);
    Settle();
    EXPECT_EQ(Shown(area), BarValues(area));
    EXPECT_EQ(across->value(), across->maximum());

    // Larger, then smaller again, scrolled.
    sheet->resize(sheet->width() + 40, sheet->height() + 20);
    Settle();
    EXPECT_EQ(Shown(area), BarValues(area));
    sheet->resize(sheet->width() - 40, sheet->height() - 20);
    Settle();
    EXPECT_EQ(Shown(area), BarValues(area));
    down->triggerAction(QAbstractSlider::SliderSingleStepSub);
    Settle();
    EXPECT_EQ(Shown(area), BarValues(area));
}

}  // namespace
