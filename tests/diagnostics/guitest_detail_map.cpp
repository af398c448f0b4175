// The detailed frame and link maps: rows and trunk lines drawn from the Link
// Map's table, tooltips, the port path window asking the simulated frame,
// the refresh that reopens or closes the map, and printing over pages.
#include <QMouseEvent>
#include <QTest>

#include "controls/MDrawPro.h"
#include "diagnostics/DetailedMapDlg.h"
#include "diagnostics/LinkMapDlg.h"
#include "diagnostics/PortPathWnd.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/LinkedFrameDirectory.h"
#include "platform/gui/DrawingControl.h"
#include "platform/gui/PrinterChooser.h"
#include "tests/diagnostics/guitest_link_map_support.h"

using namespace maptest;

namespace {

// Makes the simulated frame stay silent; InjectFault takes the number of tries it lasts.
const framesim::Fault kSilence {framesim::FaultKind::Silence, 0, {}};

// Holds a Link Map and the detailed map opened from it. The helpers put a table into the simulated
// frame, open the Link Map on it, and hand one of its placements or lines to the detailed map.
class DetailMap : public MapFrameTest {
protected:
    void TearDown() override {
        // The detailed map was built on a bare pointer to the Link Map, so it goes first. Tests
        // that open a second map midway keep the same order.
        detailed.reset();
        if (linkMap) linkMap->OnDestroy();
        linkMap.reset();
        MapFrameTest::TearDown();
    }
    // Opens the Link Map on the frame's table and the detailed map of the frame at display position i.
    void OpenFrameMap(const std::vector<LinkTableEntry>& table, int position = 0) {
        // The table has to be in place before the Link Map's OnInitDialog runs, since both maps
        // are drawn from it.
        SetTable(table, 0);
        OpenLinkMap();
        // A failed ASSERT leaves just this helper; the test goes on with detailed as it was, which
        // is null on a first opening.
        ASSERT_LT(position, int(linkMap->Placements().size()));
        Open(linkMap->Placements()[position], LinkLine(), true);
    }
    void OpenLinkMapOf(const std::vector<LinkTableEntry>& table, int line = 0) {
        SetTable(table, 0);
        OpenLinkMap();
        ASSERT_LT(line, int(linkMap->Lines().size()));
        // The flag selects between placement and line; the argument that does not apply is passed
        // empty.
        Open(FramePlacement(), linkMap->Lines()[line], false);
    }
    void OpenLinkMap() {
        linkMap = std::make_unique<CLinkMapDlg>();
        ASSERT_TRUE(linkMap->OnInitDialog()) << ::testing::PrintToString(boxes.Texts());
    }
    void Open(const FramePlacement& f, const LinkLine& l, bool frameMap) {
        detailed = std::make_unique<CDetailedMapDlg>(linkMap.get(), f, l, frameMap);
        // The window gets its size, and the pending resize and show events are delivered, before
        // OnInitDialog runs, so the drawing control already has its real extent.
        detailed->resize(700, 800);
        detailed->show();
        QApplication::processEvents();
        detailed->OnInitDialog();
        QApplication::processEvents();
    }
    // Finds a piece of a row by number. Parts 1 and 2 are the row's left and right text; the trunk
    // line parts are told apart in the case table further down.
    platform::DrawingObject* Part(int row, int part) const {
        return detailed->Map()->Control()->Find(detailed->RowPart(row, part));
    }
    QString Text(int row, int part) const { return Part(row, part)->Text(); }
    // Asks about the part's visibility relative to its own group, so a hidden group or window does
    // not change the answer.
    bool Shown(int row, int part) const { return Part(row, part)->isVisibleTo(Part(row, part)->parentItem()); }
    // The tests give places in map units; mouse events and hit tests need pixels of the control.
    QPoint Pixel(int x, int y) const {
        return {detailed->Map()->Control()->WorldToPixelX(x), detailed->Map()->Control()->WorldToPixelY(y)};
    }
    // The first look at a place returns an empty tip and the second one names it, so the first
    // answer is dropped here.
    QString TipTwice(QPoint at) {
        detailed->OnToolHitTest(at);
        return detailed->OnToolHitTest(at);
    }

    // Declared before detailed because members are destroyed in reverse order, which again removes
    // the detailed map first.
    std::unique_ptr<CLinkMapDlg> linkMap;
    std::unique_ptr<CDetailedMapDlg> detailed;
};

TEST_F(DetailMap, FramePortsAlternateLeftAndRightWithTheFarEndWrittenOutside) {
    // Three ports fill left, right, left. Ports 4 and 6 share a height, so this counts as two
    // rows: 2 * 75 + 150 = 300.
    OpenFrameMap({E(0, 4, 1, 9, 1, 1), E(0, 6, 2, 2, 1, 1), E(0, 10, 1, 0, 1, 1)});
    EXPECT_EQ(detailed->windowTitle(), "Detailed Frame Map");
    EXPECT_EQ(detailed->RowPorts(), (std::vector<int> {4, 6, 10}));
    // Two rows: h = 300, margin (600 - 300) / 2 + 200.
    EXPECT_EQ(detailed->TopMargin(), 350);
    EXPECT_FLOAT_EQ(detailed->PrintScale(), 1.0f);
    // The table counts frames and ports from 0 and the map from 1: far frame 1, port 9 is written
    // as frame 2, port 10.
    EXPECT_EQ(Text(0, 1), "[2:Studio Two] 10");
    EXPECT_EQ(Text(0, 2), "5");
    // The far end stands outside the frame in black, the frame's own port number in white.
    EXPECT_EQ(Part(0, 1)->textColor, 0x000000u);
    EXPECT_EQ(Part(0, 2)->textColor, 0xFFFFFFu);
    EXPECT_EQ(Text(1, 1), "7");
    EXPECT_EQ(Text(1, 2), "3 [3:Third]");
    EXPECT_EQ(Text(2, 1), "[2:Studio Two] 1");
    const double top0 = Part(0, 3)->Bounds().top();
    EXPECT_DOUBLE_EQ(Part(0, 3)->Bounds().left(), 282);
    EXPECT_DOUBLE_EQ(Part(1, 3)->Bounds().left(), 588);
    EXPECT_DOUBLE_EQ(Part(1, 3)->Bounds().top(), top0);
    EXPECT_DOUBLE_EQ(Part(2, 3)->Bounds().left(), 282);
    // The third port starts the second row, one row height of 75 lower: 491 + 75 = 566.
    EXPECT_DOUBLE_EQ(Part(2, 3)->Bounds().top(), top0 + 75);
    EXPECT_DOUBLE_EQ(top0, 350 + 125 + 16);
    detailed->Map()->SetCurrentObject(detailed->RowGroup(0));
    // The tag begins with the row's state in decimal. Idle data and audio trunks give 0x05, and
    // with 0x40 the text starts with 69.
    EXPECT_EQ(detailed->Map()->GetTag(), QString("%1 Frame:0 Port:4").arg(0x05 | 0x40));
    EXPECT_EQ(detailed->Map()->GetObjectFlags(), 3);
    EXPECT_TRUE(detailed->TimerRunning());
}

TEST_F(DetailMap, NeitherMapShowsAnythingAsSelected) {
    OpenFrameMap({E(0, 4, 1, 9, 1, 1), E(0, 6, 2, 2, 1, 1)});
    // An empty control would also have nothing selected, so the map must hold objects for the next
    // check to mean something.
    ASSERT_GT(detailed->Map()->Control()->TopLevel().size(), 0u);
    EXPECT_EQ(SelectedObjects(*detailed->Map()->Control()), 0) << "frame map";
    detailed.reset();
    linkMap->OnDestroy();
    OpenLinkMapOf({E(0, 4, 1, 9, 3, 1), E(1, 9, 0, 4, 3, 1)});
    EXPECT_EQ(SelectedObjects(*detailed->Map()->Control()), 0) << "link map";
}

TEST_F(DetailMap, TrunkLinesAreBrokenWhereATrunkExistsAndSolidWhereItIsInUse) {
    struct Case {
        int data, audio;
        bool farSide;  // the shown frame is the entry's frame B
        // Named after the row parts. They come in pairs of broken and solid line: 4 and 5 for the
        // first audio line, 10 and 11 for the second, 16 and 17 for data. An audio trunk shows
        // both broken lines, and the direction in use decides which solid one joins them.
        bool p4, p5, p10, p11, p16, p17;
    } cases[] = {
        {0, 0, false, 0, 0, 0, 0, 0, 0},
        {1, 0, false, 0, 0, 0, 0, 1, 0},  // backup data trunk: broken line only
        {3, 0, false, 0, 0, 0, 0, 1, 1},
        {0, 1, false, 1, 0, 1, 0, 0, 0},
        {0, 3, false, 1, 1, 1, 0, 0, 0},  // in use towards the far frame
        {0, 3, true, 1, 0, 1, 1, 0, 0},   // in use from the far frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.data << "/" << c.audio << (c.farSide ? " far" : ""));
        // Swapping the ends makes the shown frame the entry's second one. The same audio value 3
        // then lights part 11 instead of part 5.
        const LinkTableEntry e = c.farSide ? E(1, 9, 0, 4, c.data, c.audio) : E(0, 4, 1, 9, c.data, c.audio);
        // A line needs a trunk; an idle row still comes from a second, data-only port.
        OpenLinkMapOf({e, E(0, 20, 1, 21, 1, 0)});
        EXPECT_EQ(detailed->windowTitle(), "Detailed Link Map");
        // The checks below look at row 0, so it must be the tested port 4 and not the helper
        // entry's port 20.
        ASSERT_EQ(detailed->RowPorts().front(), 4);
        EXPECT_EQ(Shown(0, 4), c.p4);
        EXPECT_EQ(Shown(0, 5), c.p5);
        EXPECT_EQ(Shown(0, 10), c.p10);
        EXPECT_EQ(Shown(0, 11), c.p11);
        EXPECT_EQ(Shown(0, 16), c.p16);
        EXPECT_EQ(Shown(0, 17), c.p17);
        // Screen arrowheads with their line, print arrowheads never on screen.
        EXPECT_EQ(Shown(0, 6), c.p4);
        // Part 22 is the data line's screen arrowhead and follows the broken line, whether or not
        // the trunk is in use.
        EXPECT_EQ(Shown(0, 22), c.p16);
        for (int print : {8, 9, 14, 15, 20, 21, 24, 25}) EXPECT_FALSE(Shown(0, print)) << print;
        // The next case opens a new pair of maps, so this pair is taken down in the fixture's
        // order.
        detailed.reset();
        linkMap->OnDestroy();
        linkMap.reset();
    }
}

TEST_F(DetailMap, ALinkMapShowsBothFramesWithOneRowPerTrunkBetweenThem) {
    OpenLinkMapOf({E(0, 4, 1, 9, 3, 3), E(0, 7, 1, 2, 1, 0), E(0, 8, 2, 2, 1, 0)});
    EXPECT_EQ(detailed->RowPorts(), (std::vector<int> {4, 7}));
    EXPECT_EQ(Text(0, 1), "5");
    EXPECT_EQ(Text(0, 2), "10");
    // Here the far port's number is white as well, unlike in the frame map, where the far end is
    // black text outside the frame.
    EXPECT_EQ(Part(0, 2)->textColor, 0xFFFFFFu);
    EXPECT_EQ(Text(1, 2), "3");
    EXPECT_DOUBLE_EQ(Part(0, 3)->Bounds().left(), 344);
    // Rows of a link map are not paired left and right: the second trunk already lies 75 lower.
    EXPECT_DOUBLE_EQ(Part(1, 3)->Bounds().top() - Part(0, 3)->Bounds().top(), 75);
    detailed->Map()->SetCurrentObject(detailed->RowGroup(0));
    // Data and audio both in use give 0x0F; with 0x20 the tag starts with 47.
    EXPECT_EQ(detailed->Map()->GetTag(), QString("%1 Frame:0 Port:4").arg(0x0F | 0x20));
    EXPECT_EQ(detailed->Map()->GetObjectFlags(), 7);
    EXPECT_EQ(TipTwice(Pixel(256, 400)), "[1:Home]");
}

TEST_F(DetailMap, TooltipsNameWhatIsUnderThePointerOnTheSecondLook) {
    OpenFrameMap({E(0, 4, 1, 9, 1, 3)});
    // The places below are measured from the first row's base, so they hold whatever the top
    // margin comes to.
    const double d = detailed->TopMargin() + 125;
    struct Step {
        int x, y;
        QString tip;
    } steps[] = {
        {347, int(d + 61), "A Backup Data Trunk"},
        // On a left-hand row audio out of this frame (0x08) is the second line's direction.
        {347, int(d + 25), "An Inactive Audio Trunk"},
        {347, int(d + 41), "An Active Audio Trunk"},
        {347, int(d + 33), "A Link Between Two Frames"},
        {440, int(d + 45), "A Frame Port"},
    };
    // Offsets 25 and 41 hit the two audio lines, 61 the data line, and 33 the space between the
    // audio lines, where the link itself answers.
    for (const Step& s : steps) EXPECT_EQ(TipTwice(Pixel(s.x, s.y)), s.tip) << s.x << "," << s.y;
    // A far end's text is explained by its own kind.
    const QRectF farText = Part(0, 1)->Bounds();
    EXPECT_EQ(TipTwice(Pixel(int(farText.center().x()), int(farText.center().y()))),
              "[Frame # : Frame Name] Port #");
    // The frame body at once.
    EXPECT_EQ(detailed->OnToolHitTest(Pixel(500, detailed->TopMargin() + 60)), "");
    // The same point asked again now gives the frame's name; the first answer just above was
    // empty.
    EXPECT_EQ(detailed->OnToolHitTest(Pixel(500, detailed->TopMargin() + 60)), "[1:Home]");
}

TEST_F(DetailMap, TheRightColumnExplainsItsNumbersAndFarEnds) {
    // The second port goes to the right column, where number and far end change places, and so
    // does the wording of the tip.
    OpenFrameMap({E(0, 4, 1, 9, 1, 1), E(0, 6, 2, 2, 1, 1)});
    const QRectF farText = Part(1, 2)->Bounds();
    const QRectF number = Part(1, 1)->Bounds();
    EXPECT_EQ(TipTwice(Pixel(int(farText.center().x()), int(farText.center().y()))), "Port # [Frame # : Frame Name]");
    EXPECT_EQ(TipTwice(Pixel(int(number.center().x()), int(number.center().y()))), "A Frame Port");
}

TEST_F(DetailMap, HoldingTheLeftButtonOnAPortShowsItsAudioPathsUntilRelease) {
    // The trailing blank is there on purpose: the window is expected to show the label trimmed, as
    // MIC5[1:5].
    g_pConfig->SetLabelText(5, "MIC5 ");
    OpenFrameMap({E(0, 4, 1, 9, 1, 3)});
    // This frame's port 5 carries audio out (0x08): the request goes to this frame and port.
    Bytes paths(504, 0);
    // The answer opens with 8 bytes of counts, two per list, followed by four lists of 124 bytes:
    // 8 + 4 * 124 = 504. Lists 2 and 3 stay empty, which the window shows as Inactive in its upper
    // fields.
    paths[0] = 1;  // list 0: one entry, frame 1 port 5 (0-based 0/4)
    paths[2] = 1;  // list 1: frame 2 port 10
    paths[8] = 0, paths[10] = 4;
    paths[8 + 124] = 1, paths[8 + 124 + 2] = 9;
    frame.SetLinkAnswer(kMsgPortPaths, 1, paths);
    // Opening the maps sent requests too; they are dropped so that the press alone is counted.
    frame.ClearReceived();
    QWidget* control = detailed->Map()->Control();
    const QPoint onRow = Pixel(347, detailed->TopMargin() + 125 + 33);
    QTest::mousePress(control, Qt::RightButton, {}, onRow);
    EXPECT_EQ(detailed->PortPathWindow(), nullptr);
    QTest::mouseRelease(control, Qt::RightButton, {}, onRow);
    QTest::mousePress(control, Qt::LeftButton, {}, onRow);
    CPortPathWnd* w = detailed->PortPathWindow();
    ASSERT_NE(w, nullptr);
    // The number after the slash is the frame asked, counted from 1.
    EXPECT_EQ(Requests(), std::vector<std::string> {"req 51/1"});
    using W = CPortPathWnd;
    // A left-hand row puts the far end on the left.
    EXPECT_EQ(w->GetText(W::LeftTitle), "[2:10]");
    EXPECT_EQ(w->GetText(W::RightTitle), "[1:5]");
    EXPECT_EQ(w->GetText(W::LowerRight), "MIC5[1:5]");
    EXPECT_EQ(w->GetText(W::LowerLeft), QString::fromStdString(g_pLinkedFrames->GetRemoteLabelText(labelid::MakeRemote(2, 10), 2)) + "[2:10]");
    EXPECT_EQ(w->GetText(W::UpperLeft), "Inactive");
    EXPECT_EQ(w->GetText(W::UpperRight), "Inactive");
    EXPECT_TRUE(w->isVisible());
    EXPECT_GT(w->width(), 0);
    EXPECT_TRUE(detailed->TimerRunning());
    // The request must leave the refresh timer running and DispatchAlways off, after a good answer
    // and after a failed one alike.
    EXPECT_FALSE(app->DispatchAlways());
    QTest::mouseRelease(control, Qt::LeftButton, {}, onRow);
    EXPECT_EQ(detailed->PortPathWindow(), nullptr);
}

TEST_F(DetailMap, AFailedPortPathRequestIsReportedAndLeavesNoWindow) {
    struct Case {
        const char* name;
        std::uint8_t listLength;  // of list 0 in the answer
        int silentTries;
        std::vector<std::string> messages;
    };
    const std::string failed = "Error: Could not retrieve link data from frame!";
    const Case cases[] = {
        {"more entries than a list holds", 40, 0, {failed + "\n\nError: The link data received from the frame is invalid!"}},
        {"no answer", 0, 3, {failed + "\n\nThe Frame is Not Responding!  Check Serial Port Connections."}},
    };
    OpenFrameMap({E(0, 4, 1, 9, 1, 3)});
    const QPoint onRow = Pixel(347, detailed->TopMargin() + 125 + 33);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes paths(504, 0);
        paths[0] = c.listLength;
        // The answer is set in the silent case too, but three silent tries use up the request
        // before it could arrive.
        frame.SetLinkAnswer(kMsgPortPaths, 1, paths);
        frame.InjectFault(kSilence, c.silentTries);
        boxes.Clear();
        QTest::mousePress(detailed->Map()->Control(), Qt::LeftButton, {}, onRow);
        EXPECT_EQ(boxes.Texts(), c.messages);
        // The release went to the message box: no empty window may wait for it.
        EXPECT_EQ(detailed->PortPathWindow(), nullptr);
        // Looks among the children as well, since a window could be left behind although
        // PortPathWindow already returns null.
        EXPECT_EQ(detailed->findChildren<CPortPathWnd*>().size(), 0);
        EXPECT_TRUE(detailed->TimerRunning());
        EXPECT_FALSE(app->DispatchAlways());
        QTest::mouseRelease(detailed->Map()->Control(), Qt::LeftButton, {}, onRow);
    }
    // A good answer afterwards opens the window as usual.
    frame.SetLinkAnswer(kMsgPortPaths, 1, Bytes(504, 0));
    // All counts are zero, which is a valid answer: the window opens and shows Inactive.
    QTest::mousePress(detailed->Map()->Control(), Qt::LeftButton, {}, onRow);
    ASSERT_NE(detailed->PortPathWindow(), nullptr);
    EXPECT_EQ(detailed->PortPathWindow()->GetText(CPortPathWnd::UpperLeft), "Inactive");
    QTest::mouseRelease(detailed->Map()->Control(), Qt::LeftButton, {}, onRow);
}

TEST_F(DetailMap, AudioFromTheFarEndIsAskedOfTheFarFrame) {
    // The shown frame is the entry's second end, so the active audio runs towards it and the paths
    // are known to the frame at the other end.
    OpenFrameMap({E(1, 9, 0, 4, 1, 3)});  // this frame's port 5 hears frame 2 (0x14)
    frame.ClearReceived();
    const QPoint onRow = Pixel(347, detailed->TopMargin() + 125 + 33);
    QTest::mousePress(detailed->Map()->Control(), Qt::LeftButton, {}, onRow);
    EXPECT_EQ(Requests(), std::vector<std::string> {"req 51/2"});
    ASSERT_NE(detailed->PortPathWindow(), nullptr);
    const auto messages = frame.Messages();
    ASSERT_FALSE(messages.empty());
    // The request text above names just the frame, so the port is read from the message bytes:
    // table port 9 is sent as 10.
    EXPECT_EQ(messages.back()[6], 10);  // far port, counted from 1
    QTest::mouseRelease(detailed->Map()->Control(), Qt::LeftButton, {}, onRow);
}

TEST_F(DetailMap, ARefreshFollowsStateChangesReopensWhenTrunksGoAndClosesWhenTheFrameMoved) {
    OpenFrameMap({E(0, 4, 1, 9, 1, 1), E(0, 5, 2, 3, 1, 1)});
    EXPECT_FALSE(Shown(0, 5));
    // Same ports, new state: the map is updated in place and stays open.
    SetTable({E(0, 4, 1, 9, 1, 3), E(0, 5, 2, 3, 1, 1)}, 0);
    detailed->OnTimer();
    EXPECT_TRUE(Shown(0, 11));  // left-hand row: audio out shows on the second line
    EXPECT_FALSE(Shown(0, 5));
    EXPECT_FALSE(detailed->ReopenRequested());
    EXPECT_TRUE(detailed->TimerRunning());

    SetTable({E(0, 4, 1, 9, 1, 3)}, 0);
    // Port 5 has lost its trunk, so the rows no longer fit the table. The map asks to be reopened
    // and stops its timer.
    detailed->OnTimer();
    EXPECT_TRUE(detailed->ReopenRequested());
    EXPECT_FALSE(detailed->TimerRunning());

    // The detailed map of frame 2 (position 1); a new table puts frame 3 there.
    detailed.reset();
    linkMap->OnDestroy();
    linkMap.reset();
    OpenFrameMap({E(0, 4, 1, 9, 1, 1), E(0, 5, 2, 3, 1, 1)}, 1);
    // The map remembers a display position. With frame 3 now at position 1, reopening would show
    // another frame, so the map closes without asking for it.
    SetTable({E(0, 5, 2, 3, 1, 1), E(0, 4, 1, 9, 1, 1), E(0, 6, 2, 4, 1, 1)}, 0);
    detailed->OnTimer();
    EXPECT_FALSE(detailed->ReopenRequested());
    EXPECT_FALSE(detailed->TimerRunning());
    EXPECT_FALSE(detailed->isVisible());
}

TEST_F(DetailMap, ATallFramePrintsOverSeveralPagesCutBetweenRows) {
    std::vector<LinkTableEntry> table;
    // Far frames go round 1, 2, 3, and odd ports have their audio in use, so the long map mixes
    // idle and active rows.
    for (int p = 0; p < 200; ++p) table.push_back(E(0, p, 1 + p % 3, p, 1, p % 2 ? 3 : 1));
    OpenFrameMap(table);
    EXPECT_EQ(detailed->RowPorts().size(), 200u);
    EXPECT_EQ(detailed->PictureHeight(), 100 * 75 + 150 + 400);
    // The picture is taller than the view, so nothing is added to centre it and the fixed 200
    // remains.
    EXPECT_EQ(detailed->TopMargin(), 200);
    // The scale follows the picture height: 7500 + 150 + 400 = 8050 units give 8.05.
    EXPECT_FLOAT_EQ(detailed->PrintScale(), 8.05f);
    platform::ScriptedPrinterChooser chooser;
    const std::string pdf = dir.file("detail.pdf");
    chooser.PrintTo(QString::fromStdString(pdf));
    detailed->OnPrint();
    // 8.05 x 3.4 inches of picture on 10.5-inch printable pages.
    EXPECT_EQ(detailed->PagesPrinted(), 3);
    const PdfFacts facts = ReadPdf(pdf);
    EXPECT_EQ(facts.pages, 3);
    // Screen colours are back.
    EXPECT_EQ(Part(0, 3)->fillColor, 0xC0C0C0u);
    // Part 24 is a print arrowhead and part 22 its screen counterpart: printing swaps them and has
    // to swap them back.
    EXPECT_FALSE(Shown(0, 24));
    EXPECT_EQ(Shown(0, 22), true);
    EXPECT_TRUE(detailed->TimerRunning());
}

TEST_F(DetailMap, ASmallMapPrintsOnOnePage) {
    OpenFrameMap({E(0, 4, 1, 9, 1, 1)});
    platform::ScriptedPrinterChooser chooser;
    const std::string pdf = dir.file("small.pdf");
    chooser.PrintTo(QString::fromStdString(pdf));
    detailed->OnPrint();
    EXPECT_EQ(ReadPdf(pdf).pages, 1);
    chooser.Cancel();
    detailed->OnPrint();
    // A cancelled choice must set the count to 0, not leave the figure of the print before it.
    EXPECT_EQ(detailed->PagesPrinted(), 0);
    EXPECT_TRUE(detailed->TimerRunning());
}

}  // namespace
