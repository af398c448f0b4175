// The Configure sheet's window: cascade and stored placement, re-layout after
// a resize or a page change, the minimum size, maximising and coming back.
#include <QScreen>
#include <QWindow>

#include "configure/ConfigSheet.h"
#include "tests/configure/guitest_config_sheet_support.h"
#include "tests/support/WindowSystem.h"

using namespace sheettest;
using testsupport::WaitFramed;
using testsupport::WaitState;
using testsupport::WaitUntil;

namespace {

// Tests the window of the sheet, with probe pages logging each layout they are given. The
// m_nConfig fields of the settings hold the stored placement: opening reads them and closing
// writes them, so tests that open the sheet more than once must mind what the last closing left
// there.
class ConfigSheetWindow : public AppTest {
protected:
    std::array<PageLog, CConfigSheet::kPageCount> logs;
    OtherSheet setup;

    // Read when the fixture is constructed, before SetUp changes the font, so that TearDown can
    // put it back for later tests.
    QFont savedFont = QApplication::font();

    void SetUp() override {
        // The sheet is as wide as its eight tabs; in a small font it stays
        // within the test screen's 800 pixels, as the placements here need.
        QFont small = savedFont;
        small.setPointSize(5);
        // Set before the application starts, so that its windows are measured with the small font
        // from the beginning.
        QApplication::setFont(small);
        ASSERT_TRUE(Start());
        // Sheets open over the main window's view: it must stand where the
        // window manager puts it before the first one opens.
        Frame()->resize(780, 560);
        Settle();
        app->SetSheetFactories(nullptr, [this](QWidget* parent, int first) -> CEditorSheet* {
            return new CConfigSheet(QStringLiteral("Configure"), parent, first,
                                    [this](int i) -> CPropertyPage* { return new ProbePage(false, i, logs[i]); });
        });
        // The value -1 in all four fields means that no placement is stored, and show code 1 is a
        // normal window. Each test thus begins with the default position.
        StorePlacement(-1, -1, -1, -1, 1);
    }
    void TearDown() override {
        if (app && app->SetupSheet() == &setup) app->SetSheet(true, nullptr);
        AppTest::TearDown();
        QApplication::setFont(savedFont);
    }
    void StorePlacement(int left, int top, int width, int height, int show) {
        CPcSettings& s = *app->Settings();
        s.m_nConfigLeft = left;
        s.m_nConfigTop = top;
        s.m_nConfigWidth = width;
        s.m_nConfigHeight = height;
        s.m_nConfigShowCode = show;
    }
    CConfigSheet* Sheet() const { return dynamic_cast<CConfigSheet*>(app->ConfigSheet()); }
    CConfigSheet* Open(int page) {
        View()->ShowConfigSheet(page);
        Settle();
        // The tests compare frameGeometry, which includes the title bar and borders, so the window
        // must have its frame before a test measures it.
        if (Sheet()) EXPECT_TRUE(WaitFramed(Sheet()));
        return Sheet();
    }
    // Where the sheet stands once the window system has it there.
    static QRect FrameAt(QWidget* sheet, const QRect& expected) {
        // The result of the wait is not used. If the time runs out, the actual rectangle is
        // returned and the caller's comparison reports both values.
        WaitUntil([&] { return sheet->frameGeometry() == expected; });
        return sheet->frameGeometry();
    }
    void Close() {
        // Works only while nothing is modified, as Cancel would otherwise ask first.
        Sheet()->CancelButton()->click();
        Settle();
    }
};

TEST_F(ConfigSheetWindow, OpensBelowAnOpenSetupSheetUnlessAPlacementIsStored) {
    QPoint alone = Open(0)->frameGeometry().topLeft();
    Close();
    // Closing has just stored where the first sheet stood. Without this reset the second one would
    // open there and not below the Setup sheet.
    StorePlacement(-1, -1, -1, -1, 1);
    app->SetSheet(true, &setup);
    QPoint cascaded = Open(0)->frameGeometry().topLeft();
    // The cascade puts the sheet 20 pixels right of and 20 below the place it takes when it opens
    // alone.
    EXPECT_EQ(cascaded - alone, QPoint(20, 20));
    Close();

    StorePlacement(40, 30, 700, 520, 1);
    CConfigSheet* sheet = Open(0);
    EXPECT_EQ(FrameAt(sheet, QRect(40, 30, 700, 520)), QRect(40, 30, 700, 520)) << "a stored placement wins";
}

TEST_F(ConfigSheetWindow, ThePlacementIsStoredWhenTheWindowGoesAndRestoredNextTime) {
    CConfigSheet* sheet = Open(0);
    // Position and size both differ from what the sheet opened with, so a default placement cannot
    // pass for the stored one.
    sheet->SetFrameRect(QRect(55, 66, sheet->width() + 40, sheet->height() + 30));
    QRect placed = sheet->frameGeometry();
    Close();
    const CPcSettings& s = *app->Settings();
    EXPECT_EQ(QRect(s.m_nConfigLeft, s.m_nConfigTop, s.m_nConfigWidth, s.m_nConfigHeight), placed);
    EXPECT_EQ(s.m_nConfigShowCode, 1);
    EXPECT_EQ(FrameAt(Open(0), placed), placed);
}

TEST_F(ConfigSheetWindow, TheMainWindowGoingAwayStillStoresThePlacementAndTheColumnWidths) {
    CConfigSheet* sheet = Open(0);
    sheet->SetActivePage(3);
    sheet->SetFrameRect(QRect(70, 80, sheet->width() + 10, sheet->height() + 10));
    // Read before ExitInstance, because the sheet does not outlive that call.
    QRect placed = sheet->frameGeometry();
    CPcSettings* settings = app->Settings();
    app->ExitInstance();
    EXPECT_EQ(QRect(settings->m_nConfigLeft, settings->m_nConfigTop, settings->m_nConfigWidth,
                    settings->m_nConfigHeight),
              placed);
    // Pages 0 and 3 have been shown, so each is told once that it is going and can store its
    // column widths.
    EXPECT_EQ(logs[0].destroys, 1);
    EXPECT_EQ(logs[3].destroys, 1);
    EXPECT_EQ(logs[5].destroys, 0) << "a page never shown has nothing to store";
}

TEST_F(ConfigSheetWindow, ResizingKeepsTheButtonsAtTheCornerAndLaysThePageOut) {
    CConfigSheet* sheet = Open(1);
    // Measures from the lower right corner of the sheet to the button's upper left one. If the
    // sheet grows from 600 to 720 wide and the button moves from 400 to 520, the distance stays
    // 200.
    auto corner = [&](QPushButton* b) { return QPoint(sheet->width(), sheet->height()) - b->geometry().topLeft(); };
    QPoint ok = corner(sheet->OkButton()), cancel = corner(sheet->CancelButton()), apply = corner(sheet->ApplyButton());
    QRect layoutArea = sheet->PageLayoutRect();
    EXPECT_EQ(sheet->PageRect(), layoutArea);
    EXPECT_TRUE(sheet->OkButton()->geometry().top() > layoutArea.bottom());

    int relayouts = logs[1].relayouts;
    sheet->resize(sheet->width() + 120, sheet->height() + 60);
    Settle();
    EXPECT_EQ(corner(sheet->OkButton()), ok);
    EXPECT_EQ(corner(sheet->CancelButton()), cancel);
    EXPECT_EQ(corner(sheet->ApplyButton()), apply);
    // The two areas were equal before the resize. Now the page area has grown by 120 and 60 at its
    // right and bottom edges, while the layout area keeps its first size, and a page works out its
    // shifts from the difference.
    EXPECT_EQ(sheet->PageRect(), layoutArea.adjusted(0, 0, 120, 60));
    EXPECT_EQ(sheet->PageLayoutRect(), layoutArea) << "pages lay out from the recorded area";
    // Only an increase is asked for, since one resize may lead to more than one layout.
    EXPECT_GT(logs[1].relayouts, relayouts);
    EXPECT_EQ(logs[1].pageArea, sheet->PageRect());
    EXPECT_EQ(logs[1].geometryAtRelayout, sheet->PageRect());

    // A page shown for the first time after the resize is laid out for it.
    sheet->SetActivePage(6);
    Settle();
    EXPECT_EQ(logs[6].relayouts, 1);
    EXPECT_EQ(logs[6].geometryAtRelayout, sheet->PageRect());
}

TEST_F(ConfigSheetWindow, TheWindowCannotBeMadeSmallerThanWithItsButtons) {
    CConfigSheet* sheet = Open(0);
    QSize min = sheet->MinimumSheetSize();
    sheet->resize(100, 80);
    EXPECT_GE(sheet->frameGeometry().width(), min.width());
    EXPECT_GE(sheet->frameGeometry().height(), min.height());

    // The side that gives way is the one being dragged.
    using Edge = CPropertySheet::Edge;
    // Smaller than the minimum in both directions, with left 200, top 150, right 249 and bottom
    // 189, as QRect counts its last pixel as inside.
    const QRect small(200, 150, 50, 40);
    struct Case {
        Edge edge;
        bool keepsLeft, keepsTop;
    } cases[] = {
        {Edge::Right, true, false},        {Edge::BottomRight, true, true}, {Edge::Bottom, false, true},
        {Edge::Left, false, false},        {Edge::TopLeft, false, false},   {Edge::TopRight, true, false},
        {Edge::BottomLeft, false, true},   {Edge::Top, false, false},
    };
    // The left edge stays put only when a right edge or corner is dragged, and the top only when a
    // bottom one is; otherwise the opposite side stays. Dragging Left keeps the right edge at 249
    // and moves the left one outwards until the minimum width is reached.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        QRect r = sheet->ApplyMinimumSize(small, c.edge);
        EXPECT_EQ(r.size(), min);
        if (c.keepsLeft) EXPECT_EQ(r.left(), small.left());
        else EXPECT_EQ(r.right(), small.right());
        if (c.keepsTop) EXPECT_EQ(r.top(), small.top());
        else EXPECT_EQ(r.bottom(), small.bottom());
    }
    // Five pixels above the minimum each way, so the rectangle must come back unchanged.
    QRect big(10, 10, min.width() + 5, min.height() + 5);
    EXPECT_EQ(sheet->ApplyMinimumSize(big, Edge::Left), big);
}

bool WindowManagerSeesMaximized(QWidget* sheet) {
    // Asks both the widget and its native window, because the two keep separate states and may
    // differ while a change is under way. The sheet must have been shown, or windowHandle() would
    // be null.
    return (sheet->windowState() & Qt::WindowMaximized) && (sheet->windowHandle()->windowStates() & Qt::WindowMaximized);
}

TEST_F(ConfigSheetWindow, MaximisingFillsTheScreensFreeAreaAndRestoreComesBack) {
    CConfigSheet* sheet = Open(0);
    // Taken before maximising, as it is the rectangle the restore has to come back to.
    QRect normal = sheet->frameGeometry();
    sheet->MaximizeSheet();
    EXPECT_TRUE(WaitState(sheet, Qt::WindowMaximized));
    EXPECT_TRUE(sheet->IsSheetMaximized());
    EXPECT_TRUE(WindowManagerSeesMaximized(sheet));
    EXPECT_EQ(FrameAt(sheet, sheet->screen()->availableGeometry()), sheet->screen()->availableGeometry());
    // The title bar's restore.
    sheet->windowHandle()->setWindowStates(Qt::WindowNoState);
    EXPECT_TRUE(WaitState(sheet, Qt::WindowNoState));
    EXPECT_FALSE(sheet->IsSheetMaximized());
    EXPECT_EQ(FrameAt(sheet, normal), normal);
}

TEST_F(ConfigSheetWindow, AStoredMaximisedStateOpensMaximised) {
    // Show code 3 stands for maximised. It has to work without a stored rectangle too.
    StorePlacement(-1, -1, -1, -1, 3);
    CConfigSheet* sheet = Open(0);
    EXPECT_TRUE(WaitState(sheet, Qt::WindowMaximized));
    EXPECT_TRUE(sheet->IsSheetMaximized());
    EXPECT_TRUE(WindowManagerSeesMaximized(sheet));
}

TEST_F(ConfigSheetWindow, ClosingMaximisedStoresTheNormalRectangleAndTheShowCode) {
    CConfigSheet* sheet = Open(0);
    QRect normal = sheet->frameGeometry();
    sheet->MaximizeSheet();
    EXPECT_TRUE(WaitState(sheet, Qt::WindowMaximized));
    Close();
    const CPcSettings& s = *app->Settings();
    EXPECT_EQ(s.m_nConfigShowCode, 3);
    // The stored rectangle is the one from before maximising, so a sheet reopened as maximised
    // still has a normal size to go back to.
    EXPECT_EQ(QRect(s.m_nConfigLeft, s.m_nConfigTop, s.m_nConfigWidth, s.m_nConfigHeight), normal);
}

TEST_F(ConfigSheetWindow, MinimisedWithItsOwnerASheetComesBackAsItWas) {
    for (bool maximized : {true, false}) {
        SCOPED_TRACE(maximized ? "maximised" : "normal");
        StorePlacement(-1, -1, -1, -1, 1);
        CConfigSheet* sheet = Open(0);
        const QRect normal = sheet->frameGeometry();
        const Qt::WindowStates shownState = maximized ? Qt::WindowMaximized : Qt::WindowNoState;
        if (maximized) sheet->MaximizeSheet();
        EXPECT_TRUE(WaitState(sheet, shownState));
        // For the maximised round this is the full area and differs from normal. The sheet must
        // come back to this one but store the other.
        const QRect shown = sheet->frameGeometry();
        // A window manager minimises the owned windows along with their
        // owner; offscreen nothing does.
        if (!testsupport::OnRealWindowSystem()) {
            sheet->showMinimized();
            EXPECT_TRUE(WaitState(sheet, shownState | Qt::WindowMinimized));
        }
        Frame()->showMinimized();
        EXPECT_TRUE(WaitState(Frame(), Frame()->windowState()));  // minimised from maximised
        Frame()->showNormal();
        EXPECT_TRUE(WaitState(sheet, shownState));
        EXPECT_FALSE(sheet->isMinimized());
        EXPECT_EQ(WindowManagerSeesMaximized(sheet), maximized);
        EXPECT_EQ(FrameAt(sheet, shown), shown);
        // What the sheet stores when it closes.
        const CPropertySheet::Placement placement = sheet->CurrentPlacement();
        EXPECT_EQ(placement.showCode, maximized ? 3 : 1);
        // Even when the sheet has come back maximised, the placement must hold the normal
        // rectangle. Losing it on the way through the minimised state would store the full screen
        // as the normal size.
        EXPECT_EQ(QRect(placement.left, placement.top, placement.width, placement.height), normal);
        Close();
    }
}

TEST_F(ConfigSheetWindow, ANormalSheetFollowsTheMainWindowsMovesAMaximisedOneStays) {
    Frame()->showNormal();  // a maximised main window does not move
    EXPECT_TRUE(WaitState(Frame(), Qt::WindowNoState));
    CConfigSheet* sheet = Open(0);
    // Moves the main window by 15 and 7 pixels and returns how far the sheet went with it. It
    // waits until the main window has arrived, as a window manager may carry out the move later.
    auto moveMainWindow = [&] {
        const QPoint before = sheet->pos();
        const QPoint to = Frame()->pos() + QPoint(15, 7);
        Frame()->move(to);
        EXPECT_TRUE(WaitUntil([&] { return Frame()->pos() == to; }));
        return sheet->pos() - before;
    };
    // The shift of this first move is not checked; the next one is measured from wherever the
    // sheet stands after it.
    moveMainWindow();
    EXPECT_EQ(moveMainWindow(), QPoint(15, 7));
    sheet->MaximizeSheet();
    EXPECT_TRUE(WaitState(sheet, Qt::WindowMaximized));
    // A maximised sheet fills the screen's free area, so it must not be carried along.
    EXPECT_EQ(moveMainWindow(), QPoint(0, 0));
}

}  // namespace
