// The Link Map against the simulated frame: what it asks, what it draws,
// its refresh, tooltips, name labels, activation and printing; and the
// demonstration map of /D, which never asks the frame.
#include <QMouseEvent>
#include <QTest>

#include "controls/MDrawPro.h"
#include "diagnostics/DetailedMapDlg.h"
#include "diagnostics/LinkMapDlg.h"
#include "diagnostics/MapsInstall.h"
#include "platform/gui/DrawingControl.h"
#include "platform/gui/PrinterChooser.h"
#include "tests/diagnostics/guitest_link_map_support.h"

using namespace maptest;

namespace {

// Checks the link map dialog end to end: the fixture loads the answers of a simulated frame,
// OnInitDialog fetches them, and the tests read back placements, lines, drawn objects, message
// boxes and the requests that went out. The answers have to be set before the dialog opens or
// before the next OnTimer, because those calls do the fetching. OnTimer is called directly, so a
// refresh happens at a known point of the test. Placements and Lines hold handles, which Obj turns
// into drawn objects; a redraw gives new handles, so they must be read again afterwards.
const std::string kNoLinkData = "Error: Could not retrieve link data from frame!";

class LinkMap : public MapFrameTest {
protected:
    // The second entry is the first seen from the other end, (0,4)-(1,9) against (1,9)-(0,4), so
    // the pair is one trunk and the map counts one. audioState goes into the first entry: 3 makes
    // the trunk active, 1 leaves it present but idle.
    void TwoLinkedFrames(int audioState = 3) {
        SetTable({E(0, 4, 1, 9, 3, audioState), E(1, 9, 0, 4, 3, 1)}, 0);
    }
    platform::DrawingObject* Obj(CLinkMapDlg& dlg, std::int32_t handle) { return dlg.Map()->Control()->Find(handle); }
    // The text of part n (0-based) of a group.
    QString PartText(CLinkMapDlg& dlg, std::int32_t group, int n) {
        // n must be below the number of parts in the group. In a frame's box part 1 is the number
        // line and part 2 the name; in a label part 1 is the name.
        return static_cast<platform::DrawingObject*>(Obj(dlg, group)->Parts()[n])->Text();
    }
    QPoint Pixel(CLinkMapDlg& dlg, int x, int y) {
        return {dlg.Map()->Control()->WorldToPixelX(x), dlg.Map()->Control()->WorldToPixelY(y)};
    }
    // A pointer move without buttons, as the window system delivers it.
    static void MoveTo(QWidget* w, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    void Show(CLinkMapDlg& dlg) {
        dlg.resize(700, 760);
        dlg.show();
        QApplication::processEvents();
    }
};

TEST_F(LinkMap, TwoLinkedFramesStandOneAboveTheOtherJoinedByARedLine) {
    TwoLinkedFrames();
    CLinkMapDlg dlg;
    ASSERT_TRUE(dlg.OnInitDialog()) << ::testing::PrintToString(boxes.Texts());
    // The order is linking setup, directory, count, table. Table blocks count from 1 and hold 84
    // entries, so two entries need just 47/1.
    EXPECT_EQ(Requests(), (std::vector<std::string> {"req 45/0", "req 48/0", "req 46/0", "req 47/1"}));
    ASSERT_EQ(dlg.Placements().size(), 2u);
    EXPECT_EQ(dlg.Placements()[0].x, 500);
    EXPECT_EQ(dlg.Placements()[0].y, 850);
    EXPECT_EQ(dlg.Placements()[1].y, 150);
    EXPECT_EQ(PartText(dlg, dlg.Placements()[0].box, 1), "Frame 1");
    // Home comes from the linking setup block, as the directory's first name is empty; Studio Two
    // is the directory's second name.
    EXPECT_EQ(PartText(dlg, dlg.Placements()[0].box, 2), "Home");
    EXPECT_EQ(PartText(dlg, dlg.Placements()[1].box, 2), "Studio Two");
    ASSERT_EQ(dlg.Lines().size(), 1u);
    EXPECT_EQ(Obj(dlg, dlg.Lines()[0].line)->lineColor, 0x0000FFu);
    EXPECT_EQ(dlg.Lines()[0].audio, 1);
    EXPECT_EQ(dlg.Lines()[0].active, 1);
    EXPECT_TRUE(dlg.TimerRunning());
    EXPECT_TRUE(app->IsExchangeBusy());
    dlg.OnDestroy();
    EXPECT_FALSE(dlg.TimerRunning());
    EXPECT_FALSE(app->IsExchangeBusy());
}

TEST_F(LinkMap, ThePictureShowsNothingAsSelected) {
    TwoLinkedFrames();
    CLinkMapDlg dlg;
    ASSERT_TRUE(dlg.OnInitDialog());
    ASSERT_GT(dlg.Map()->Control()->TopLevel().size(), 0u);
    EXPECT_EQ(SelectedObjects(*dlg.Map()->Control()), 0);
    dlg.OnDestroy();
}

TEST_F(LinkMap, LinesBetweenOtherFramesAreBlue) {
    // Frame index 0 is the local one: the link 0-1 touches it and is red, the link 1-2 does not
    // and is blue. Colour values carry red in the low byte.
    SetTable({E(0, 1, 1, 1, 1, 0), E(1, 2, 2, 2, 1, 0)}, 0);
    CLinkMapDlg dlg;
    ASSERT_TRUE(dlg.OnInitDialog());
    ASSERT_EQ(dlg.Lines().size(), 2u);
    EXPECT_EQ(Obj(dlg, dlg.Lines()[0].line)->lineColor, 0x0000FFu);
    EXPECT_EQ(Obj(dlg, dlg.Lines()[1].line)->lineColor, 0xFF0000u);
}

TEST_F(LinkMap, WithoutLinksOnlyThisFrameIsShownNamedFromTheImage) {
    SetLinkingSetup(3, "Solo");
    CLinkMapDlg dlg;
    ASSERT_TRUE(dlg.OnInitDialog());
    ASSERT_EQ(dlg.Placements().size(), 1u);
    EXPECT_TRUE(dlg.Lines().empty());
    // Number and name both come from the setup block; the directory's third name is Third, so Solo
    // cannot have come from there.
    EXPECT_EQ(PartText(dlg, dlg.Placements()[0].box, 1), "Frame 3");
    EXPECT_EQ(PartText(dlg, dlg.Placements()[0].box, 2), "Solo");
    // A count of 0 asks for no block.
    EXPECT_EQ(Requests().back(), "req 46/0");
}

TEST_F(LinkMap, AFrameWithoutLinkingSaysSoAndTheDialogDoesNotOpen) {
    SetLinkingSetup(0, "");
    CLinkMapDlg dlg;
    EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string> {"Linking has not been enabled."});
    EXPECT_EQ(boxes.Shown().back().icon, platform::BoxIcon::Warning);
    EXPECT_FALSE(app->IsExchangeBusy());
    // ID 0 in the setup block ends the opening before the directory or the table is asked for.
    EXPECT_EQ(Requests(), std::vector<std::string> {"req 45/0"});
}

TEST_F(LinkMap, ALinkCountBeyondTheTableIsRefusedAndTheDialogDoesNotOpen) {
    frame.SetLinkAnswer(kMsgLinkCount, 0, {0, 0, 0x06, 0x41, 0});  // 1601 links
    CLinkMapDlg dlg;
    EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string> {kNoLinkData + "\n\nError: The link data received from the frame is invalid!"});
    // The count is judged before a table block is requested, so 46 stays the last request.
    EXPECT_EQ(Requests().back(), "req 46/0");
    EXPECT_FALSE(app->IsExchangeBusy());
}

TEST_F(LinkMap, ALongNameIsCutInTheBoxAndShownWholeInTheLabelWhileThePointerRestsOnTheFrame) {
    // Twenty characters is the longest name SetLinkingSetup puts into the block, and W is a wide
    // letter, so the text cannot fit the box.
    SetLinkingSetup(1, "WWWWWWWWWWWWWWWWWWWW");
    CLinkMapDlg dlg;
    ASSERT_TRUE(dlg.OnInitDialog());
    Show(dlg);
    const FramePlacement& f = dlg.Placements()[0];
    auto* nameText = Obj(dlg, f.box)->Parts()[2];
    EXPECT_LT(nameText->Text().size(), 20);
    EXPECT_FALSE(nameText->Text().isEmpty());
    EXPECT_LE(nameText->Bounds().right(), f.x + 50.5);
    auto* label = Obj(dlg, f.label);
    EXPECT_EQ(label->Parts()[1]->Text(), "WWWWWWWWWWWWWWWWWWWW");
    EXPECT_GT(label->Parts()[0]->Bounds().right(), f.x + 58);
    EXPECT_FALSE(label->isVisible());

    MoveTo(dlg.Map()->Control(), Pixel(dlg, f.x, f.y - 50));
    QApplication::processEvents();
    EXPECT_TRUE(label->isVisible());
    MoveTo(dlg.Map()->Control(), Pixel(dlg, 100, 100));
    QApplication::processEvents();
    EXPECT_FALSE(label->isVisible());
    dlg.OnDestroy();
}

TEST_F(LinkMap, TooltipsNeedTheSameObjectTwiceAndGiveTheTrunkCounts) {
    // Trunk counts look at the audio value: 3 and 1 are audio trunks, 3 being the active one,
    // while the entry with audio 0 carries data alone and is not counted. That gives 2 and 1.
    SetTable({E(0, 4, 1, 9, 0, 3), E(0, 5, 1, 8, 0, 1), E(0, 6, 1, 7, 1, 0)}, 0);
    CLinkMapDlg dlg;
    ASSERT_TRUE(dlg.OnInitDialog());
    Show(dlg);
    const QPoint onLine = Pixel(dlg, 500, 500);
    const QPoint onLocal = Pixel(dlg, 500, 800);
    const QPoint nothing = Pixel(dlg, 100, 100);
    struct Step {
        QPoint at;
        QString tip;
    } steps[] = {{onLine, ""}, {onLine, "2 audio trunks, 1 active"}, {onLocal, ""},
                 {onLocal, "2 audio trunks, 1 active"}, {nothing, ""}, {onLocal, ""}};
    // The steps share the dialog's memory of the last object hit, so their order matters: a first
    // hit gives no text, a second on the same object does, and passing over empty space makes the
    // next hit on the local frame a first one again.
    for (const Step& s : steps) EXPECT_EQ(dlg.OnToolHitTest(s.at), s.tip);
    dlg.OnDestroy();
}

TEST_F(LinkMap, TheTimerRedrawsOnlyWhenTheTableOrTheLinkFlagChanged) {
    TwoLinkedFrames();
    CLinkMapDlg dlg;
    ASSERT_TRUE(dlg.OnInitDialog());
    // A redraw creates the objects anew, so an unchanged handle shows that nothing was redrawn.
    const std::int32_t box = dlg.Placements()[0].box;
    dlg.OnTimer();
    EXPECT_EQ(dlg.Placements()[0].box, box);
    EXPECT_TRUE(dlg.TimerRunning());

    TwoLinkedFrames(1);  // the trunk goes idle
    dlg.OnTimer();
    EXPECT_NE(dlg.Placements()[0].box, box);
    EXPECT_EQ(dlg.Lines()[0].active, 0);
    const std::int32_t rebuilt = dlg.Placements()[0].box;

    // On-line a link-change notice in the status answer re-reads the directory and redraws.
    app->SetOnLine(true);
    // The table is left as it was, so a new box handle afterwards can be due to the notice alone.
    // Clearing the received packets leaves just this refresh in Requests.
    frame.NoticeLinkChange();
    frame.ClearReceived();
    dlg.OnTimer();
    EXPECT_EQ(Requests(), (std::vector<std::string> {"req 50/0", "req 48/0", "req 46/0", "req 47/1"}));
    EXPECT_NE(dlg.Placements()[0].box, rebuilt);
    EXPECT_EQ(g_LinkChanged, 0);
    EXPECT_FALSE(app->DispatchAlways());
    app->SetOnLine(false);
    dlg.OnDestroy();
}

TEST_F(LinkMap, AFrameThatStopsAnsweringEndsTheRefreshWithTheLinkDataMessage) {
    TwoLinkedFrames();
    CLinkMapDlg dlg;
    ASSERT_TRUE(dlg.OnInitDialog());
    app->SetOnLine(true);
    frame.SetFrameStatus('0');
    dlg.OnTimer();
    EXPECT_NE(std::find(boxes.Texts().begin(), boxes.Texts().end(), kNoLinkData), boxes.Texts().end());
    EXPECT_FALSE(dlg.TimerRunning());
    EXPECT_FALSE(app->DispatchAlways());
    app->SetOnLine(false);
}

// A failed exchange of the map is told in one box: what failed, why (no
// answer, or only damaged ones), and that the program is now off-line only
// when it went off-line by it.
TEST_F(LinkMap, AFailedExchangeIsToldInOneBoxWithTheLinksReason) {
    const std::string silence = "The Frame is Not Responding!  Check Serial Port Connections.";
    const std::string damage = "The frame answered, but none of its answers arrived intact.";
    const std::string offLine = "  The program is now Off-Line.";
    struct Case {
        const char* name;
        bool opening;  // the request of the opening, or the refresh's
        bool onLine;
        framesim::FaultKind kind;
        std::string box;
    } cases[] = {
        {"opening, silent", true, false, framesim::FaultKind::Silence, kNoLinkData + "\n\n" + silence},
        {"opening, damaged", true, false, framesim::FaultKind::BadCheck, kNoLinkData + "\n\n" + damage},
        {"refresh off-line, silent", false, false, framesim::FaultKind::Silence, kNoLinkData + "\n\n" + silence},
        {"refresh on-line, silent", false, true, framesim::FaultKind::Silence,
         kNoLinkData + offLine + "\n\n" + silence},
        {"refresh on-line, damaged", false, true, framesim::FaultKind::BadCheck, kNoLinkData + "\n\n" + damage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Application and simulator are shared by the cases, so table, boxes, on-line state and
        // faults are reset around each one.
        TwoLinkedFrames();
        boxes.Clear();
        CLinkMapDlg dlg;
        if (c.opening) {
            // The identify exchange goes through; the first request does not.
            frame.InjectFaultOnCommands(frame.CommandFrameCount() + 1, frame.CommandFrameCount() + 3,
                                        {c.kind, 0, {}});
            EXPECT_FALSE(dlg.OnInitDialog());
        } else {
            ASSERT_TRUE(dlg.OnInitDialog());
            app->SetOnLine(c.onLine);
            // Set after the opening, so the fault meets the refresh and not the opening's own
            // requests.
            frame.InjectFault({c.kind, 0, {}}, 3);
            dlg.OnTimer();
            EXPECT_FALSE(dlg.TimerRunning());
            EXPECT_FALSE(app->DispatchAlways());
        }
        EXPECT_EQ(boxes.Texts(), std::vector<std::string> {c.box});
        // Silence takes an on-line program off-line, damaged answers do not. The right side is
        // therefore true for the on-line damaged case alone.
        EXPECT_EQ(app->IsOnLine(), c.onLine && c.kind == framesim::FaultKind::BadCheck);
        app->SetOnLine(false);
        frame.ClearFaults();
    }
}

TEST_F(LinkMap, ActivatingAFrameOpensItsDetailedMapAgainWhileItAsksToBeReopened) {
    TwoLinkedFrames();
    CLinkMapDlg dlg;
    ASSERT_TRUE(dlg.OnInitDialog());
    Show(dlg);
    std::vector<int> opened;
    // Replaces running the detailed map. It returns true on the first call, when opened holds one
    // entry, and false on the second, so the activation has to run it exactly twice.
    dlg.SetDetailedRunner([&](CDetailedMapDlg& detailed) {
        opened.push_back(detailed.windowTitle().isEmpty() ? 0 : 1);
        EXPECT_FALSE(dlg.TimerRunning());
        EXPECT_FALSE(dlg.Map()->Control()->isEnabled());
        return opened.size() < 2;
    });
    QTest::mouseDClick(dlg.Map()->Control(), Qt::LeftButton, {}, Pixel(dlg, 500, 130));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(dlg.Map()->Control()->isEnabled());
    EXPECT_TRUE(dlg.TimerRunning());
    // Empty space opens nothing.
    opened.clear();
    QTest::mouseDClick(dlg.Map()->Control(), Qt::LeftButton, {}, Pixel(dlg, 100, 100));
    EXPECT_TRUE(opened.empty());
    dlg.OnDestroy();
}

TEST_F(LinkMap, PrintingGivesOnePageAndTheRefreshGoesOn) {
    TwoLinkedFrames();
    CLinkMapDlg dlg;
    ASSERT_TRUE(dlg.OnInitDialog());
    platform::ScriptedPrinterChooser chooser;
    const std::string pdf = dir.file("map.pdf");
    chooser.PrintTo(QString::fromStdString(pdf));
    dlg.OnPrint();
    EXPECT_FALSE(chooser.LastOptions().printToFile);
    EXPECT_FALSE(chooser.LastOptions().pageRange);
    const PdfFacts facts = ReadPdf(pdf);
    EXPECT_EQ(facts.pages, 1);
    ASSERT_FALSE(facts.mediaBoxes.empty());
    // US Letter in points: 8.5 * 72 = 612 and 11 * 72 = 792.
    EXPECT_EQ(facts.mediaBoxes[0], (std::vector<double> {0, 0, 612, 792}));
    EXPECT_TRUE(dlg.TimerRunning());

    chooser.Cancel();
    dlg.OnPrint();
    EXPECT_TRUE(dlg.TimerRunning());
    dlg.OnDestroy();
}

class DemoLinkMap : public LinkMap {};

TEST_F(DemoLinkMap, OpensWithoutTheFrameAndEveryPressGivesANewMapOfSampleFrames) {
    app->SetDemoLinkMap(true);
    // Whatever was received while the application started is dropped, so the zero counts cover the
    // demo dialog alone.
    frame.ClearReceived();
    CLinkMapDlg dlg;
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_EQ(frame.ReceivedCount(), 0u);
    EXPECT_FALSE(dlg.TimerRunning());
    EXPECT_TRUE(dlg.IsDemo());
    const auto& samples = SampleFrameNames();
    for (int round = 0; round < 5; ++round) {
        // A copy, since GenerateRandomMap replaces the table that the comparison below needs.
        const auto before = dlg.Table().entries;
        const int n = int(dlg.Placements().size());
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 8);
        for (const FramePlacement& f : dlg.Placements()) {
            // The label is read because it holds the whole name, where the box may show a cut one.
            const QString name = static_cast<platform::DrawingObject*>(Obj(dlg, f.label)->Parts()[1])->Text();
            EXPECT_NE(std::find_if(samples.begin(), samples.end(), [&](const char* s) { return name == s; }),
                      samples.end())
                << name.toStdString();
        }
        EXPECT_EQ(dlg.FrameBlock().records[dlg.FrameBlock().localRecord].frameNumber, 1);
        dlg.GenerateRandomMap();
        EXPECT_NE(dlg.Table().entries, before);
    }
    EXPECT_EQ(frame.ReceivedCount(), 0u);
}

}  // namespace

namespace {

// Built on AppTest because MapFrameTest already starts the application with /K in its SetUp, which
// would rule out the run without the switch.
class LinkMapCommand : public AppTest {};

TEST_F(LinkMapCommand, TheLinkMapCommandExistsOnlyWithTheLinkingSwitch) {
    for (bool linking : {false, true}) {
        ASSERT_TRUE(Start(linking ? std::vector<std::string> {"/K"} : std::vector<std::string> {}));
        InstallMapsAndStrips(*app);
        EXPECT_EQ(View()->HasCommandHandler(cmd::LinkMap), linking);
        EXPECT_TRUE(View()->HasCommandHandler(cmd::FilePrint));
        Stop();
    }
}

}  // namespace
