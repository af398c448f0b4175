// The Hardware Status dialog against the simulated frame: the warning rows
// each port gets, the summary, when the list is rebuilt, a frame that does
// not answer, and the transfer flag it holds.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include "diagnostics/DiagnosticsInstall.h"
#include "framelink/FrameExchange.h"
#include "framelink/Sequences.h"
#include "diagnostics/EventLogDlg.h"
#include "diagnostics/HardwareStatusDlg.h"
#include "model/CodeTables.h"
#include "model/ImageLayout.h"
#include "tests/support/FrameAppFixture.h"
#include "tests/support/EventWait.h"

namespace {

namespace L = model::layout;
namespace fn = model::portfn;
using Rows = std::vector<std::pair<int, std::string>>;
// One queued copy swallows one answer. A request that goes unanswered is sent three times in all,
// so it takes three copies to make it fail.
const framesim::Fault kSilence {framesim::FaultKind::Silence, 0, {}};

// The fixture splits its data the way the dialog finds it: port functions live in PC memory
// (g_pConfig), while card codes, interface codes and station status live in the simulated frame. A
// test therefore sets both sides for each port it wants judged.
class HardwareStatus : public FrameAppTest {
protected:
    void SetUp() override {
        FrameAppTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // Function 0 marks a port as unused, and an unused port never gets a warning. Starting all
        // 200 ports this way means the only rows are those of ports a test sets up itself.
        for (int p = 1; p <= 200; ++p) g_pConfig->SetPortFunction(p, 0);
        // There is one card code for each slot of eight ports, so 200 ports need 25 bytes.
        frame.SetImageBytes(0, L::CardTypes, std::vector<std::uint8_t>(25, 0));
        // The interface table is indexed by the port number itself, so port 1 sits at offset 1 and
        // the fill starts there. The card table starts at offset 0.
        frame.SetImageBytes(0, L::InterfaceTypes + 1, std::vector<std::uint8_t>(200, 0));
        // Status 1 means the station answers and 0 means it is silent.
        for (int p = 1; p <= 200; ++p) frame.SetStationStatus(p, 1);
    }
    // Card code of a port's slot and the port's interface, in the frame.
    void Hardware(int port, int card, int interface) {
        // The card belongs to the whole slot: port 9 gives (9 - 1) / 8 = 1, and ports 25 to 29 all
        // give 3. Setting a card for one port changes it for its seven neighbours too, so ports of
        // one slot must be given the same code.
        frame.SetImageBytes(0, L::CardTypes + (port - 1) / 8, {std::uint8_t(card)});
        frame.SetImageBytes(0, L::InterfaceTypes + port, {std::uint8_t(interface)});
    }
    // Column 1 holds the port number and column 5 the warning text. Rows are read in grid order,
    // so comparing the result also checks the sorting and that no row is doubled.
    static Rows RowsOf(CHardwareStatusDlg& dlg) {
        Rows rows;
        CDatatbl& g = dlg.Grid();
        for (int r = 0; r < g.GetRows().GetCount(); ++r)
            rows.push_back({g.GetCells().GetCell(r, 1).GetValue().ToInt32(), g.GetCells().GetCell(r, 5).GetValue().ToText()});
        return rows;
    }
};

TEST_F(HardwareStatus, EachPortGetsTheWarningsOfItsHardware) {
    g_pConfig->SetPortFunction(1, fn::Vks720);  // silent station
    Hardware(1, 8, 0);
    frame.SetStationStatus(1, 0);
    // No Hardware() call is needed here: port 2 shares slot 0 with port 1 and so already has card
    // 8. Its status stays 1 from SetUp, and it gets no row.
    g_pConfig->SetPortFunction(2, fn::Vks720);  // answering station
    g_pConfig->SetPortFunction(9, fn::FourWire);  // slot without a card
    Hardware(9, 0, 1);
    g_pConfig->SetPortFunction(17, fn::FourWire);  // card 9, no interface: two rows
    Hardware(17, 9, 0);
    g_pConfig->SetPortFunction(25, fn::InterframeTrunk);  // trunk needs no interface
    Hardware(25, 8, 0);
    g_pConfig->SetPortFunction(26, fn::TwoWirePartyLine);  // interface 1 fits a party line
    Hardware(26, 8, 1);
    g_pConfig->SetPortFunction(27, fn::FourWire);  // ... nothing else
    Hardware(27, 8, 1);
    g_pConfig->SetPortFunction(28, fn::Telephone);  // interface 8 does not fit a telephone
    Hardware(28, 8, 8);
    g_pConfig->SetPortFunction(29, fn::TelephoneIfb);  // interface 4 does
    Hardware(29, 8, 4);

    CHardwareStatusDlg dlg(Frame());
    ASSERT_TRUE(dlg.OnInitDialog());
    // The card and interface codes were set only in the frame, so these rows can only come from a
    // read made while the dialog was opening. Ports 2, 25, 26 and 29 are missing because their
    // hardware suits them.
    EXPECT_EQ(RowsOf(dlg), (Rows {{1, "Station Not Responding"},
                                  {9, "No Matrix Card"},
                                  {17, "Matrix Card Incompatible With Interface"},
                                  {17, "No Interface"},
                                  {27, "Interface Incompatible With Port Function"},
                                  {28, "Interface Incompatible With Port Function"}}));
    EXPECT_EQ(dlg.Summary()->text().toStdString(), " Warnings");
    EXPECT_TRUE(dlg.UnusedCheckBox()->isHidden());
    EXPECT_TRUE(dlg.Timer().isActive());
    EXPECT_EQ(dlg.Timer().interval(), CHardwareStatusDlg::kPollInterval);
    // The transfer flag is held from opening until the dialog is closed, not just while a request
    // is running. Both accept() and reject() have to give it back and accept() must also stop the
    // timer.
    EXPECT_TRUE(app->IsExchangeBusy());
    EXPECT_TRUE(boxes.Shown().empty());
    dlg.accept();
    EXPECT_FALSE(app->IsExchangeBusy());
    EXPECT_FALSE(dlg.Timer().isActive());
}

TEST_F(HardwareStatus, ListIsRebuiltOnlyWhenAnAnswerChanges) {
    g_pConfig->SetPortFunction(3, fn::Vks720);
    Hardware(3, 8, 0);
    CHardwareStatusDlg dlg(Frame());
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_TRUE(RowsOf(dlg).empty());
    EXPECT_EQ(dlg.Summary()->text().toStdString(), " OK      ");
    // Filling the list at opening counts as the first rebuild, even when no port has a warning.
    EXPECT_EQ(dlg.Rebuilds(), 1);

    // The tick is called directly, so it happens at a known point and the test need not wait for
    // the poll interval.
    dlg.OnTimer();
    EXPECT_EQ(dlg.Rebuilds(), 1) << "nothing changed: grid kept as it was";
    EXPECT_FALSE(app->DispatchAlways());

    // The station of port 3 goes from answering to silent. This is the only difference from the
    // previous tick, and it is enough for a second rebuild.
    frame.SetStationStatus(3, 0);
    dlg.OnTimer();
    EXPECT_EQ(dlg.Rebuilds(), 2);
    EXPECT_EQ(RowsOf(dlg), (Rows {{3, "Station Not Responding"}}));
    EXPECT_EQ(dlg.Summary()->text().toStdString(), " Warnings");
    dlg.reject();
}

TEST_F(HardwareStatus, SilentFrameAtOpeningShowsTheImageAndRunsNoTimer) {
    g_pConfig->SetPortFunction(9, fn::FourWire);
    // The card code is set in PC memory here, not in the frame, because that is the copy the
    // dialog falls back on. A missing card hides the other checks, so exactly one row follows
    // whatever the interface code is.
    g_pConfig->SetCardType(9, 0);
    // Three silences cover one request with its repeats, so the read at opening fails for good.
    frame.InjectFault(kSilence, 3);
    CHardwareStatusDlg dlg(Frame());
    ASSERT_TRUE(dlg.OnInitDialog());
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts().back(),
              "Error:  Could not retrieve required information from System Configuration.   Information displayed "
              "will be based on Configuration in PC Memory.");
    EXPECT_FALSE(dlg.Timer().isActive());
    EXPECT_EQ(RowsOf(dlg), (Rows {{9, "No Matrix Card"}}));
    dlg.reject();
    // The flag must be free after closing in this case too, although the poll timer never ran.
    EXPECT_FALSE(app->IsExchangeBusy());
}

TEST_F(HardwareStatus, AFrameLostOnATickIsReportedOnceAndPolledNoMore) {
    using framesim::Fault;
    using framesim::FaultKind;
    // A Late fault with zero delay uses up one place in the fault queue but still lets the answer
    // through. It serves to move the silences that follow from the status request to the hardware
    // request.
    const Fault pass {FaultKind::Late, 0, {}};  // answered as usual
    struct Case {
        const char* name;
        std::vector<Fault> faults;
        std::uint8_t status;
        std::size_t packets;  // sent by the failing tick
        std::vector<std::string> messages;
    };
    const std::string notResponding =
        "The Frame is Not Responding!  Check Serial Port Connections.  The program is now Off-Line.";
    // A tick first asks for the frame status and goes on to the hardware only if the frame is
    // alive. Unanswered status costs 3 packets. A status other than alive is still an answer, so
    // it costs 1 packet and brings up no message. In the last case the status request passes and
    // the hardware request is sent three times, giving 1 + 3 = 4.
    const Case cases[] = {
        {"status request unanswered", {kSilence, kSilence, kSilence}, kFrameAlive, 3, {notResponding}},
        {"frame not alive", {}, '1', 1, {}},
        {"hardware request unanswered", {pass, kSilence, kSilence, kSilence}, kFrameAlive, 1 + 3, {notResponding}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the frame with its own status and the program off-line, so both
        // are put back before the next dialog opens.
        frame.SetFrameStatus(kFrameAlive);
        app->SetOnLine(true);
        CHardwareStatusDlg dlg(Frame());
        ASSERT_TRUE(dlg.OnInitDialog());
        dlg.OnTimer();  // a good tick keeps the poll going
        EXPECT_TRUE(dlg.Timer().isActive());
        boxes.Clear();
        // Cleared after the good tick, so that the packets and messages counted below belong to
        // the failing tick alone.
        frame.ClearReceived();
        for (const Fault& f : c.faults) frame.InjectFault(f);
        // The status may change only now. Set any earlier, it would already upset the opening or
        // the good tick.
        frame.SetFrameStatus(c.status);
        dlg.OnTimer();
        EXPECT_EQ(boxes.Texts(), c.messages);
        EXPECT_FALSE(dlg.Timer().isActive());
        EXPECT_FALSE(app->IsOnLine());
        EXPECT_FALSE(app->DispatchAlways());
        // The last request went unanswered: the frame may take it in after the tick gave up.
        EXPECT_TRUE(frame.WaitForPackets(c.packets, testsupport::kEventWaitMs));
        // The wait above ends once enough packets have come in; this line checks that there were
        // no more than that.
        EXPECT_EQ(frame.ReceivedCount(), c.packets);
        // Every queued fault must have been used up, or the rest would spoil the opening of the
        // next case.
        EXPECT_EQ(frame.PendingFaults(), 0u);
        // The dialog stays open on what it showed, holding the transfer flag.
        EXPECT_TRUE(app->IsExchangeBusy());
        dlg.reject();
        EXPECT_FALSE(app->IsExchangeBusy());
    }
}

TEST_F(HardwareStatus, PortEvaluationTable) {
    struct Case {
        int function, card, interface;
        std::uint8_t status;
        std::vector<HardwareWarning> warnings;
    };
    // The rows fix which check comes first. Function 0 gives nothing even without a card, and a
    // missing card hides everything else. Vks720 is then judged by its station status alone: card
    // 9 with interface 0 passes. For the other functions a card mismatch comes before a missing
    // interface, and both may appear together.
    const Case cases[] = {
        {0, 0, 0, 0, {}},
        {fn::Vks720, 0, 5, 0, {kWarnNoMatrixCard}},
        {fn::Vks720, 8, 0, 0, {kWarnStationSilent}},
        {fn::Vks720, 9, 0, 1, {}},
        {fn::FourWire, 7, 2, 1, {kWarnCardInterface}},
        {fn::FourWire, 9, 0, 1, {kWarnCardInterface, kWarnNoInterface}},
        {fn::InterframeTrunk, 8, 0, 1, {}},
        {fn::Telephone, 8, 4, 1, {}},
        {fn::FourWire, 8, 4, 1, {kWarnInterfaceFunction}},
        {fn::TwoWirePartyLine, 8, 8, 1, {kWarnInterfaceFunction}},
        {fn::FourWire, 8, 8, 1, {}},
        {fn::FourWire, 8, 3, 1, {}},
    };
    CConfigImage image(1);
    std::array<std::uint8_t, 200> status {};
    // All four inputs are written anew for each case, so nothing carries over from the case
    // before.
    for (const Case& c : cases) {
        image.SetPortFunction(12, c.function);
        image.SetCardType(12, c.card);
        image.SetInterfaceType(12, c.interface);
        // The status array counts from 0 and ports count from 1, so port 12 is element 11.
        status[11] = c.status;
        EXPECT_EQ(EvaluatePortWarnings(image, status.data(), 12), c.warnings)
            << "function " << c.function << " card " << c.card << " interface " << c.interface;
    }
    // Ports run from 1 to 200. The numbers just outside, 0 and 201, must give an empty list and
    // not reach outside the 200 status bytes.
    EXPECT_TRUE(EvaluatePortWarnings(image, status.data(), 0).empty());
    EXPECT_TRUE(EvaluatePortWarnings(image, status.data(), 201).empty());
}

TEST_F(HardwareStatus, MenuCommandGoesOnLineFirstAndReleasesTheFlag) {
    InstallReportsAndStatus(*app);
    EXPECT_FALSE(app->IsOnLine());
    bool opened = false;
    // The command does not return until its dialog is closed, so the check is queued beforehand
    // and runs from the event loop while the dialog is up. The dialog is made inside the command,
    // which is why it is looked up among the top-level widgets.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<CHardwareStatusDlg*>(w); dlg && dlg->isVisible()) {
                opened = true;
                EXPECT_TRUE(app->IsExchangeBusy());
                dlg->accept();
            }
    });
    ASSERT_TRUE(Frame()->RunCommand(cmd::HardwareStatus));
    // Without this check the test would also pass if no dialog had appeared and the expectations
    // in the callback had never run.
    EXPECT_TRUE(opened);
    EXPECT_TRUE(app->IsOnLine());
    EXPECT_FALSE(app->IsExchangeBusy());
}

TEST_F(HardwareStatus, OpenedOffLineWithASilentFrameSaysSoOnceAndShowsPcMemory) {
    InstallReportsAndStatus(*app);
    g_pConfig->SetPortFunction(9, fn::FourWire);
    g_pConfig->SetCardType(9, 0);
    // The number only has to exceed what both exchanges can send; faults left over do no harm.
    frame.InjectFault(kSilence, 100);  // neither going on-line nor the dialog gets an answer
    bool opened = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<CHardwareStatusDlg*>(w); dlg && dlg->isVisible()) {
                opened = true;
                EXPECT_EQ(RowsOf(*dlg), (Rows {{9, "No Matrix Card"}}));
                dlg->accept();
            }
    });
    ASSERT_TRUE(Frame()->RunCommand(cmd::HardwareStatus));
    EXPECT_TRUE(opened);
    // Two exchanges fail here, going on-line and the dialog's own read, but the whole list of
    // messages must hold just this one. Whatever keeps the first failure quiet must not outlast
    // the command, which the last check of this test makes sure of.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string> {
        "Error:  Could not retrieve required information from System Configuration.   Information displayed "
        "will be based on Configuration in PC Memory."});
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_FALSE(app->IsExchangeBusy());
    // Later exchanges report their failures again.
    ASSERT_NE(g_pFrameExchange, nullptr);
    EXPECT_TRUE(g_pFrameExchange->ReportsErrors());
}

TEST_F(HardwareStatus, APortThatCannotBeOpenedIsReportedOnceByTheLink) {
    InstallReportsAndStatus(*app);
    for (const std::string port : {"", "/dev/no-such-orvedit-port"}) {
        SCOPED_TRACE("port '" + port + "'");
        app->Settings()->m_strSerialPort = port;
        boxes.Clear();
        bool opened = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<CHardwareStatusDlg*>(w); dlg && dlg->isVisible()) {
                    opened = true;
                    dlg->accept();
                }
        });
        ASSERT_TRUE(Frame()->RunCommand(cmd::HardwareStatus));
        EXPECT_TRUE(opened) << "the dialog still shows what PC memory holds";
        // When the port itself cannot be opened, the link's message stands alone: the dialog must
        // not add its own text about using PC memory.
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string> {"Error:  Specified Serial Comunications Port could not be initialized."});
        EXPECT_FALSE(app->IsOnLine());
        EXPECT_FALSE(app->IsExchangeBusy());
    }
}

// From inside the status poll's own exchange (its message box) the dialogs
// do not open and leave the transfer flag alone.
class OpenedFromThePoll : public AppTest {};

TEST_F(OpenedFromThePoll, DialogsRefuseToOpen) {
    ASSERT_TRUE(Start());
    GoOnLine();
    // Both start as true, so the checks at the end can only pass if the callback really ran and
    // each dialog refused.
    bool hardwareOpened = true, eventLogOpened = true;
    // The hook runs inside the link's poll, which is how the test gets to open dialogs while that
    // exchange is still under way.
    link.duringPoll = [&] {
        CHardwareStatusDlg hardware(Frame());
        hardwareOpened = hardware.OnInitDialog();
        CEventLogDlg events(false, Frame());
        eventLogOpened = events.OnInitDialog();
        EXPECT_FALSE(app->IsExchangeBusy());
    };
    Frame()->OnTimer();
    EXPECT_EQ(link.pollCalls, 1);
    EXPECT_FALSE(hardwareOpened);
    EXPECT_FALSE(eventLogOpened);
    EXPECT_FALSE(app->IsExchangeBusy());
}

}  // namespace
