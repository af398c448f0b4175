// The Event Log dialog on a started application talking to the simulated
// frame: what it reads, which rows it shows, what its buttons send and
// write, how it survives a silent frame, and the Firmware Version Report.
#include <sys/stat.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "diagnostics/DiagnosticsInstall.h"
#include "diagnostics/EventDecoder.h"
#include "diagnostics/EventLogDlg.h"
#include "diagnostics/EventSelection.h"
#include "diagnostics/ReportView.h"
#include "framelink/EventStore.h"
#include "framelink/FrameExchange.h"
#include "framelink/Sequences.h"
#include "tests/support/FrameAppFixture.h"

namespace {

using Strings = std::vector<std::string>;
// Lets the simulated frame leave requests unanswered. The tests use it three times over, enough
// for one poll to give up.
const framesim::Fault kSilence {framesim::FaultKind::Silence, 0, {}};
// 10:20:30 on 03/04/26.
constexpr std::uint32_t kTime = 10u | 20u << 5 | 15u << 11 | 74u << 16 | 3u << 23 | 4u << 27;

// Ticks are made by calling OnTimer directly, so the tests decide when the dialog polls. Commands
// shows what reached the frame, Descriptions what the user sees.
class EventLog : public FrameAppTest {
protected:
    void SetUp() override {
        FrameAppTest::SetUp();
        // The selection is a global that outlives a test, so it is set back to Alarm alone each
        // time.
        g_EventCategoryFlags = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    void TearDown() override {
        // Deleting the view clears the application's pointer to it, so this has to happen while
        // the application still exists.
        if (app && app->ReportView()) delete app->ReportView();
        AppTest::TearDown();
    }

    // Opens the dialog and runs its first tick, which reads the log.
    std::unique_ptr<CEventLogDlg> Open(bool report = false) {
        auto dlg = std::make_unique<CEventLogDlg>(report, Frame());
        EXPECT_TRUE(dlg->OnInitDialog());
        EXPECT_TRUE(dlg->Timer().isActive());
        // Initialising checks the firmware version but stores no record; that is left to the first
        // tick.
        EXPECT_EQ(dlg->Store().count, 0) << "nothing is read before the first tick";
        dlg->OnTimer();
        return dlg;
    }
    static Strings Descriptions(CEventLogDlg& dlg) {
        Strings out;
        CDatatbl& g = dlg.Grid();
        // Column 3 holds the description; the tests also read column 1 for the category and column
        // 4 for the time.
        for (int r = 0; r < g.GetRows().GetCount(); ++r) out.push_back(g.GetCells().GetCell(r, 3).GetValue().ToText());
        return out;
    }
    // Short commands that reached the frame, as "command/p1".
    Strings Commands() const {
        // Byte 0 equal to 2 marks a short command; bytes 3 and 4 are the command and its first
        // parameter.
        Strings out;
        for (const auto& m : frame.Messages())
            if (m.size() >= 5 && m[0] == 2) out.push_back(std::to_string(m[3]) + "/" + std::to_string(m[4]));
        return out;
    }
    // Builds an answer to command 9/1 holding one event. Byte 2 is the number of bytes that follow
    // it: 18 in total, less 3, gives 15. The type is at byte 9, its four data bytes come next, and
    // the time stays zero.
    static std::vector<std::uint8_t> EventAnswer(std::uint8_t type, std::array<std::uint8_t, 4> d) {
        return {1, 0, 15, 9, 1, 0, 0, 0, 0, type, d[0], d[1], d[2], d[3], 0, 0, 0, 0};
    }
    std::string ReadFile(const std::string& path) const {
        // Opened in binary so the \r\n line ends can be compared. A missing file reads as an empty
        // string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(EventLog, OpeningReadsTheWholeLogAndShowsTheSelectedRows) {
    frame.AddEvent(1, {3, 1, 0, 0}, kTime);     // alarm, severity 2
    frame.AddEvent(12, {75, 0, 0, 0}, kTime);   // thermal 75 C, severity 2: shown whatever the filter
    frame.AddEvent(12, {30, 0, 0, 0}, kTime);   // thermal 30 C, severity 0: not selected
    frame.AddEvent(25, {0, 0, 0, 0}, kTime);    // unknown type
    frame.AddEvent(19, {2, 7, 8, 0}, kTime);    // debug, only with /X
    auto dlg = Open();

    // The filter works on the display alone: all five records are stored although three rows are
    // shown.
    EXPECT_EQ(dlg->Store().count, 5);
    EXPECT_EQ(Descriptions(*dlg), (Strings {"Power supply restoration detected by Card 3",
                                            "Temperature inside frame at 75 C (167 F)", "Event Code 25 is Invalid"}));
    // In kTime the hour takes the low five bits and the minutes start at bit 5. Seconds are kept
    // halved from bit 11, so 15 shows as 30.
    EXPECT_EQ(dlg->Grid().GetCells().GetCell(0, 4).GetValue().ToText(), "10:20:30  03/04/26");
    EXPECT_EQ(dlg->Grid().GetCells().GetCell(2, 1).GetValue().ToText(), "Debug");
    // An unknown type is stored as type 15 with its original code in the first data byte, which is
    // where the text gets its 25.
    EXPECT_EQ(dlg->Store().records[3].type, 15);
    EXPECT_EQ(dlg->Store().records[3].data[0], 25);
    // Version check, then First and Count, First again, Next until the log ends.
    EXPECT_EQ(Commands(), (Strings {"9/0", "9/4", "9/0", "9/1", "9/1", "9/1", "9/1", "9/1"}));
    // First delivers record 1, four Nexts deliver records 2 to 5, and the fifth Next finds the end
    // without moving the slot on.
    EXPECT_EQ(dlg->LastSlotFetched(), 5);
    // Replies are stored through this global. It points into the dialog, so it stays set after
    // OnOK and is cleared when the dialog is destroyed.
    EXPECT_EQ(g_pOpenEventStore, &dlg->Store());
    // The exchange stays marked busy for as long as the dialog is open; OnOK gives it back.
    EXPECT_TRUE(app->IsExchangeBusy());
    EXPECT_TRUE(dlg->Timer().isActive());
    EXPECT_EQ(dlg->Timer().interval(), CEventLogDlg::kPollInterval);
    EXPECT_TRUE(boxes.Shown().empty());

    dlg->OnOK();
    EXPECT_FALSE(app->IsExchangeBusy());
    EXPECT_FALSE(dlg->Timer().isActive());
    dlg.reset();
    EXPECT_EQ(g_pOpenEventStore, nullptr);
}

TEST_F(EventLog, ExpertSwitchShowsDebugRecordsAndFirmwareWarningsShowWithoutIt) {
    frame.AddEvent(19, {2, 7, 8, 0}, kTime);
    frame.AddEvent(13, {12, 27, 0x31, 0x42}, kTime);  // beta firmware: severity 1
    frame.AddEvent(13, {12, 27, 0x01, 0x42}, kTime);  // release firmware: severity 0
    g_EventCategoryFlags[kEventFirmware] = 1;
    // Both categories are selected, yet without the expert switch the debug record and the
    // severity 0 firmware record stay hidden.
    g_EventCategoryFlags[kEventDebug] = 1;
    {
        auto dlg = Open();
        // Version 2.4.1 comes from the two last data bytes: 0x42 is read low digit first as 2.4,
        // and 0x31 adds the 1 and beta release 3.
        EXPECT_EQ(Descriptions(*dlg),
                  Strings {"VKS-740 Firmware  Version 2.4.1 (Beta Release 3) connected to Port 12"});
    }
    app->SetExpert(true);
    // The first dialog's scope has closed by now, so its store is gone before a second dialog sets
    // up its own.
    frame.ClearReceived();
    auto dlg = Open();
    EXPECT_EQ(Descriptions(*dlg).size(), 3u);
}

TEST_F(EventLog, CategoryItemsOfTheContextMenuFilterTheRows) {
    frame.AddEvent(12, {30, 0, 0, 0}, kTime);
    frame.AddEvent(2, {0, 0, 0, 0}, kTime);
    auto dlg = Open();
    EXPECT_EQ(Descriptions(*dlg), Strings {"Internal Alarm Deactivated"});

    std::unique_ptr<QMenu> menu(dlg->BuildContextMenu(dlg.get()));
    // An item's data is its command number, the same value that OnMenuCommand takes.
    std::map<int, bool> checked;
    for (QAction* a : menu->actions())
        if (a->isCheckable()) checked[a->data().toInt()] = a->isChecked();
    EXPECT_TRUE(checked.at(32836));   // Alarm
    EXPECT_FALSE(checked.at(32833));  // Thermal

    // No tick runs between these steps: the rows are filtered again from records already stored,
    // and they keep the order of the log.
    dlg->OnMenuCommand(32833);
    EXPECT_EQ(g_EventCategoryFlags[kEventThermal], 1);
    EXPECT_EQ(Descriptions(*dlg), (Strings {"Temperature inside frame at 30 C (86 F)", "Internal Alarm Deactivated"}));
    dlg->OnMenuCommand(32836);
    EXPECT_EQ(Descriptions(*dlg), Strings {"Temperature inside frame at 30 C (86 F)"});
}

// A file written by hand may hold any number: the tick and the rows read it
// the same way, and one toggle clears it.
TEST_F(EventLog, AFlagOtherThanZeroOrOneTicksTheItemAndShowsTheRows) {
    frame.AddEvent(12, {30, 0, 0, 0}, kTime);  // thermal, severity 0
    g_EventCategoryFlags[kEventThermal] = 7;
    auto dlg = Open();
    EXPECT_EQ(Descriptions(*dlg), Strings {"Temperature inside frame at 30 C (86 F)"});
    std::unique_ptr<QMenu> menu(dlg->BuildContextMenu(dlg.get()));
    for (QAction* a : menu->actions())
        if (a->data().toInt() == 32833) EXPECT_TRUE(a->isChecked());
    dlg->OnMenuCommand(32833);
    // A toggle takes any nonzero value to 0, so 7 does not become 6 or 1.
    EXPECT_EQ(g_EventCategoryFlags[kEventThermal], 0);
    EXPECT_TRUE(Descriptions(*dlg).empty());
}

TEST_F(EventLog, ReportItemIsGreyedWhileAReportWindowIsOpen) {
    auto dlg = Open();
    auto* report = new CReportView;
    app->ShowsReport(report);
    // The report item is the last in the menu, and its state is fixed when the menu is built. That
    // is why the test builds a new menu after deleting the report.
    std::unique_ptr<QMenu> menu(dlg->BuildContextMenu(dlg.get()));
    EXPECT_FALSE(menu->actions().back()->isEnabled());
    delete report;
    EXPECT_EQ(app->ReportView(), nullptr);
    menu.reset(dlg->BuildContextMenu(dlg.get()));
    EXPECT_TRUE(menu->actions().back()->isEnabled());
}

TEST_F(EventLog, ClearLogEmptiesTheGridAtOnceAndTheFrameWithTheNextPoll) {
    for (int i = 0; i < 10; ++i) frame.AddEvent(1, {std::uint8_t(i), 1, 0, 0}, kTime);
    auto dlg = Open();
    ASSERT_EQ(Descriptions(*dlg).size(), 10u);

    // Answering No must leave rows and store alone.
    boxes.Answer(platform::IDNO);
    dlg->OnClearLog();
    EXPECT_EQ(Descriptions(*dlg).size(), 10u);

    boxes.Answer(platform::IDYES);
    dlg->OnClearLog();
    EXPECT_EQ(boxes.Texts().back(), "All events retrieved will be cleared from the Configuration Card.  Continue?");
    EXPECT_TRUE(Descriptions(*dlg).empty());
    EXPECT_EQ(dlg->Store().count, 0);
    // The grid and the store are empty at once, but the frame keeps its ten events until the next
    // tick sends the clear command.
    EXPECT_EQ(frame.EventCount(), 10u);

    frame.ClearReceived();
    dlg->OnTimer();
    // 9/2 clears the frame's log, and the ordinary Next follows in the same tick.
    EXPECT_EQ(Commands(), (Strings {"9/2", "9/1"}));
    EXPECT_EQ(frame.EventCount(), 0u);
}

TEST_F(EventLog, PrintLogAppendsTheShownRowsEachTime) {
    frame.AddEvent(1, {3, 1, 0, 0}, kTime);
    frame.AddEvent(2, {1, 0, 0, 0}, kTime);
    auto dlg = Open();
    dlg->OnPrintLog();
    dlg->OnPrintLog();
    char line[128];
    // A line is the description padded to 50 characters, the time padded to 20, and \r\n.
    std::snprintf(line, sizeof line, "%-50s%-20s\r\n", "Internal Alarm Activated", "10:20:30  03/04/26");
    const std::string first = std::string("Power supply restoration detected by Card 3       ") +
                              "10:20:30  03/04/26  \r\n";
    // Both rows appear twice, so the second print was added behind the first and did not replace
    // it.
    EXPECT_EQ(ReadFile(ProgramDir() + "eventlog.prn"), first + line + first + line);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(EventLog, PrintLogThatCannotOpenItsFileSaysSo) {
    const std::string path = ProgramDir() + "eventlog.prn";
    // A named pipe nobody reads would block an ordinary open for writing.
    const std::function<void()> blockers[] = {
        [&] { std::filesystem::create_directory(path); },
        [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
    };
    auto dlg = Open();
    for (const auto& make : blockers) {
        // Takes away the blocker of the round before; in the first round there is nothing to
        // remove, which is no error.
        std::filesystem::remove(path);
        make();
        boxes.Clear();
        dlg->OnPrintLog();
        EXPECT_EQ(boxes.Texts(), Strings {"Cannot open file."});
    }
}

TEST_F(EventLog, ASilentFrameAddsOneNoCommunicationRowAndSlowsThePoll) {
    frame.AddEvent(1, {3, 1, 0, 0}, kTime);
    auto dlg = Open();
    // Three silent tries make a single failed poll.
    frame.InjectFault(kSilence, 3);
    dlg->OnTimer();
    EXPECT_EQ(Descriptions(*dlg).back(), "No Communication between PC and Frame");
    // Dated by the PC's clock: the frame did not say when.
    std::tm now {};
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
    // The first ten characters are the clock time and two blanks. Comparing the date alone keeps
    // the test independent of the second in which the row was made.
    const std::string today = FormatEventTime(PackEventTime(now)).substr(10);
    CDatatbl& grid = dlg->Grid();
    const std::string shown = grid.GetCells().GetCell(grid.GetRows().GetCount() - 1, 4).GetValue().ToText();
    EXPECT_EQ(shown.substr(10), today) << shown;
    // The row is a record in the store like the others, so the count goes from 1 to 2.
    EXPECT_EQ(dlg->Store().count, 2);
    EXPECT_FALSE(dlg->ClearLogButton()->isEnabled());
    EXPECT_FALSE(dlg->UpdateClockButton()->isEnabled());
    EXPECT_EQ(dlg->Timer().interval(), CEventLogDlg::kRetryInterval);
    EXPECT_TRUE(boxes.Shown().empty()) << "a failed poll shows no message";
    ASSERT_NE(g_pFrameExchange, nullptr);
    // The poll failed without a message box, yet error reporting must be on afterwards for other
    // exchanges.
    EXPECT_TRUE(g_pFrameExchange->ReportsErrors());

    frame.AddEvent(2, {1, 0, 0, 0}, kTime);
    // One good answer is enough to enable the buttons and return to the normal interval.
    dlg->OnTimer();
    EXPECT_TRUE(dlg->ClearLogButton()->isEnabled());
    EXPECT_EQ(dlg->Timer().interval(), CEventLogDlg::kPollInterval);
}

TEST_F(EventLog, OnLineEachTickAsksTheFrameStatusAndGoesOffLineOnABadOne) {
    View()->OnOnLine();
    ASSERT_TRUE(app->IsOnLine());
    auto dlg = Open();
    frame.ClearReceived();
    dlg->OnTimer();
    // The status question comes before the log is polled, and a good status keeps the application
    // on line.
    EXPECT_EQ(Commands(), (Strings {"6/50", "9/1"}));
    EXPECT_TRUE(app->IsOnLine());
    EXPECT_FALSE(app->DispatchAlways());

    // A bad status takes the application off line without a message; the changed title is the
    // visible sign.
    frame.SetFrameStatus('1');
    dlg->OnTimer();
    EXPECT_FALSE(app->IsOnLine());
    EXPECT_EQ(Title(), "Orvanta 3 - Untitled - Off-Line");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(EventLog, AFullStoreFetchesNoFurtherRecord) {
    frame.AddEvent(1, {3, 1, 0, 0}, kTime);
    auto dlg = Open();
    // Sets the count by hand to reach the limit without logging that many events.
    dlg->Store().count = EventRecordStore::kCapacity;
    frame.ClearReceived();
    dlg->OnTimer();
    // A full store stops even the request for the next record, not just the storing of it.
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(dlg->Store().count, EventRecordStore::kCapacity);
    // Answers that still arrive are stored nowhere.
    std::uint8_t reply[16] = {1, 9, 1, 0, 0, 0, 0, 1, 3, 1, 0, 0, 0, 0, 0, 0};
    StoreEventReply(reply);
    EXPECT_EQ(dlg->Store().count, EventRecordStore::kCapacity);
}

TEST_F(EventLog, UpdateClockSendsThePcTime) {
    auto dlg = Open();
    dlg->OnUpdateClock();
    const std::vector<std::uint8_t> clock = frame.ClockSet();
    ASSERT_EQ(clock.size(), 6u);
    const std::time_t now = std::time(nullptr);
    std::tm t {};
    localtime_r(&now, &t);
    // The year is sent as two digits, so 2026 goes out as 26, and the month counts from 1 while
    // tm_mon counts from 0.
    EXPECT_EQ(clock[0], (t.tm_year + 1900) % 100);
    EXPECT_EQ(clock[1], t.tm_mon + 1);
    EXPECT_GE(clock[3], 0);
    // The seconds may have moved on since the command, so a range is checked; it leaves room for a
    // leap second of 60.
    EXPECT_LT(clock[5], 61);
    const Strings sent = Commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "9/3"), 0) << "the flag toggles only with /X";
}

TEST_F(EventLog, AFailedVersionCheckClosesAtOnceAndFreesTheTransferFlag) {
    frame.SetFirmwareVersion(0x0052);
    CEventLogDlg dlg(false, Frame());
    EXPECT_FALSE(dlg.OnInitDialog());
    // The busy mark was set for the dialog and must be freed here, since a dialog that fails to
    // open gets no OnOK.
    EXPECT_FALSE(app->IsExchangeBusy());
    EXPECT_FALSE(boxes.Shown().empty());
}

TEST_F(EventLog, FirmwareVersionReportCollectsTheRecordsThatArriveAfterTheCommand) {
    frame.AddEvent(1, {3, 1, 0, 0}, kTime);
    auto dlg = Open(true);  // the first tick posts the report command
    EXPECT_FALSE(dlg->ReportFlag());
    // The report command was posted, not run, by the first tick; handling the pending events runs
    // it and starts the countdown.
    QApplication::processEvents();
    EXPECT_EQ(dlg->ReportCountdown(), CEventLogDlg::kReportTicks);
    // The setup had this category off, so the report command itself must have selected it.
    EXPECT_EQ(g_EventCategoryFlags[kEventFirmware], 1);

    // The frame answers the FirmwareVersions command, then logs three versions.
    frame.InjectFault({framesim::FaultKind::Replace, 0, {2, 0, 5, 8, 0, 0, 0, 0}});
    frame.InjectFault({framesim::FaultKind::Replace, 0, EventAnswer(13, {4, 62, 0x00, 0x11})});
    // A poll that fails and an alarm in between are no firmware versions.
    frame.InjectFault(kSilence, 3);
    frame.InjectFault({framesim::FaultKind::Replace, 0, EventAnswer(1, {3, 1, 0, 0})});
    frame.InjectFault({framesim::FaultKind::Replace, 0, EventAnswer(13, {5, 63, 0x00, 0x11})});
    frame.InjectFault({framesim::FaultKind::Replace, 0, EventAnswer(13, {1, 1, 0x00, 0x42})});
    frame.ClearReceived();
    // These ticks bring the countdown to its end; the report is written by the tick after them.
    for (int tick = 0; tick < CEventLogDlg::kReportTicks; ++tick) dlg->OnTimer();
    EXPECT_EQ(Commands().front(), "8/0");
    ASSERT_EQ(app->ReportView(), nullptr) << "written only when the countdown ends";
    dlg->OnTimer();

    auto* view = qobject_cast<CReportView*>(app->ReportView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(app->LastPrintView(), view);
    const std::string text = view->toPlainText().toStdString();
    EXPECT_NE(text.find("  2     QMC-H6/G6/K6 Audio FPGA   1.1  "), std::string::npos) << text;
    EXPECT_NE(text.find("  1     SCK-9 Firmware            2.4  "), std::string::npos) << text;
    // The same alarm text also arrives during the countdown, so this shows as well that other
    // event types are left out.
    EXPECT_EQ(text.find("Power supply"), std::string::npos) << "the alarm came before the command";
    EXPECT_EQ(text.find("?(0)"), std::string::npos) << text;
    // No fault may be left over, otherwise the report would have been written before the prepared
    // answers had arrived.
    ASSERT_EQ(frame.PendingFaults(), 0u);
    const auto& held = dlg->Store();
    // The silent poll in the middle left one no-communication record, and the collecting went on
    // after it.
    EXPECT_EQ(std::count_if(held.records.begin(), held.records.begin() + held.count,
                            [](const EventRecord& r) { return r.type == kEventNoCommunication; }),
              1);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(app->IsExchangeBusy());
}

TEST_F(EventLog, SelectionIsLoadedAtStartAndSavedAtTheEnd) {
    // A missing file starts with only Alarm selected.
    g_EventCategoryFlags.fill(1);
    // Installing loads the selection, so the ones filled in above must give way to the defaults.
    InstallReportsAndStatus(*app);
    EXPECT_EQ(g_EventCategoryFlags, (std::array<int, 9> {1, 0, 0, 0, 0, 0, 0, 0, 0}));
    g_EventCategoryFlags[kEventThermal] = 1;
    Stop();
    const std::string bytes = ReadFile(ProgramDir() + "EventSelection.Dat");
    // Nine flags of four bytes each make 36.
    ASSERT_EQ(bytes.size(), 36u);
    // Bytes 8 to 11 are the third flag, Thermal, with its low byte first.
    EXPECT_EQ(bytes.substr(8, 4), std::string("\x01\x00\x00\x00", 4));
    // Emptied so that the values checked below can come from nowhere but the file.
    g_EventCategoryFlags.fill(0);
    LoadEventSelection(ProgramDir());
    EXPECT_EQ(g_EventCategoryFlags, (std::array<int, 9> {1, 0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(EventSelectionFile, AShortFileReplacesOnlyTheFlagsItHolds) {
    testsupport::TempDir dir;
    {
        std::ofstream out(dir.file("EventSelection.Dat"), std::ios::binary);
        const char bytes[10] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0};  // Alarm off, Clock on, half a flag
        out.write(bytes, sizeof bytes);
    }
    // The ones make leftovers visible: flags the file does not reach must come out as the default,
    // not as 1.
    g_EventCategoryFlags.fill(1);
    LoadEventSelection(dir.path());
    // Ten bytes hold two whole flags. The half flag behind them is ignored, so Thermal keeps its
    // default of 0.
    EXPECT_EQ(g_EventCategoryFlags, (std::array<int, 9> {0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

// A FIFO in place of the file must not hang start-up: the defaults stay, and
// the end of the run does not replace it.
TEST(EventSelectionFile, AFifoInItsPlaceIsNeitherWaitedForNorReplaced) {
    testsupport::TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("EventSelection.Dat").c_str(), 0600), 0);
    g_EventCategoryFlags.fill(1);
    LoadEventSelection(dir.path());
    EXPECT_EQ(g_EventCategoryFlags, (std::array<int, 9> {1, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::string reason;
    EXPECT_FALSE(SaveEventSelection(dir.path(), &reason));
    // The save must fail with a reason that names the file.
    EXPECT_NE(reason.find("EventSelection.Dat"), std::string::npos) << reason;
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "EventSelection.Dat"));
}

TEST_F(EventLog, MenuCommandsOpenTheDialogs) {
    InstallReportsAndStatus(*app);
    EXPECT_TRUE(Enabled(cmd::EventLog));
    EXPECT_TRUE(Enabled(cmd::Reports));
    EXPECT_TRUE(Enabled(cmd::FirmwareVersionReport));
    bool opened = false;
    // Queued before the command because the dialog keeps RunCommand from returning. The callback
    // runs inside the dialog's own event loop, finds it and closes it.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<CEventLogDlg*>(w); dlg && dlg->isVisible()) {
                opened = true;
                dlg->OnOK();
            }
    });
    Frame()->RunCommand(cmd::EventLog);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(app->IsExchangeBusy());
}

}  // namespace
