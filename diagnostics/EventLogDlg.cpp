/*
 * Runs the event log dialog around one timer: each tick stops it, reads new records into m_store
 * until the log is exhausted, adds the rows that pass the filter and starts the timer again. The
 * store keeps all accepted records, so changing a filter only rebuilds the grid from it. A
 * firmware report marks the current slot, queues the request and lets a number of ticks pass
 * before writing the report and closing. OnInitDialog must succeed before the dialog runs, and
 * OnDestroy gives back what it took.
 */
#include "diagnostics/EventLogDlg.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>
#include <string>

#include "app/HelpContexts.h"
#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "app/WaitCursor.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridNumbers.h"
#include "diagnostics/EventSelection.h"
#include "diagnostics/FirmwareVersionReport.h"
#include "framelink/BlockQueuers.h"
#include "framelink/CommandQueue.h"
#include "framelink/FrameExchange.h"
#include "framelink/LinkHost.h"
#include "framelink/MessageTable.h"
#include "framelink/Sequences.h"
#include "framelink/SerialLink.h"
#include "model/ConfigImage.h"
#include "model/MessageBoxes.h"
#include "platform/FileSave.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"

namespace {

constexpr unsigned IDS_CATEGORY = 58219;
constexpr unsigned IDS_DESCRIPTION = 58123;
constexpr unsigned IDS_DATE_TIME = 58220;
constexpr unsigned IDS_CLEAR_LOG_QUESTION = 40224;
constexpr unsigned IDS_CANNOT_OPEN_FILE = 40160;

// Indexed by EventCategory, so the pictures must stay in the order of that enum.
constexpr int kCategoryPictures[kEventCategoryCount] = {41, 37, 38, 39, 57, 43, 44, 45, 31};
constexpr int kSeverityPictures[3] = {32, 33, 34};

// The command doubles as the string id of the item's text. Windows and initialization events have
// no entry, so the menu offers no switch for them.
struct CategoryItem {
    int command;
    int category;
};
// The category items of the context menu, in menu order.
constexpr CategoryItem kCategoryItems[] = {
    {32836, kEventAlarm},     {32835, kEventSystemClock}, {32833, kEventThermal},  {32834, kEventEquipment},
    {32837, kEventOperator},  {32840, kEventFirmware},    {32841, kEventDebug},
};

// Keeps a column from having a blank heading when the string table yields no text.
std::string Heading(unsigned id, const char* fallback) {
    std::string text = res::LoadString(id);
    return text.empty() ? fallback : text;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t {};
    localtime_r(&now, &t);
    return t;
}

// The order must match the values AddEventRow puts in a row, and the number of columns the
// constructor creates.
enum Column { kCategoryPictureColumn, kCategoryColumn, kSeverityPictureColumn, kDescriptionColumn, kTimeColumn };

}  // namespace

CEventLogDlg::CEventLogDlg(bool report, QWidget* parent) : QDialog(parent), m_bReport(report) {
    setObjectName("EventLogDlg");
    setWindowTitle("Event Log");
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD_EVENT_LOG);
    resize(DialogUnits(this).Size(500, 278));

    // The store registered before is kept so that the destructor can put it back. Registration
    // comes this early because the poll expects answers to land in m_store.
    m_pPreviousStore = g_pOpenEventStore;
    g_pOpenEventStore = &m_store;

    m_grid.Create(this, IDC_EVENT_GRID);
    m_pUpdateClock = new QPushButton("Update Clock", this);
    m_pPrintLog = new QPushButton("Print Log", this);
    m_pClearLog = new QPushButton("Clear Log", this);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OK");
    SetControlId(m_pUpdateClock, IDC_UPDATE_CLOCK);
    SetControlId(m_pPrintLog, IDC_PRINT_LOG);
    SetControlId(m_pClearLog, IDC_CLEAR_LOG);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pUpdateClock);
    buttons->addWidget(m_pPrintLog);
    buttons->addWidget(m_pClearLog);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid.Widget(), 1);
    layout->addLayout(buttons);

    connect(m_pUpdateClock, &QPushButton::clicked, this, [this] { OnUpdateClock(); });
    connect(m_pPrintLog, &QPushButton::clicked, this, [this] { OnPrintLog(); });
    connect(m_pClearLog, &QPushButton::clicked, this, [this] { OnClearLog(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    m_grid.Events().RightClick = [this](int, int row, int, int area, bool&) { OnGridRightClick(row, area); };

    m_grid.GetColumns().SetCount(5);
    for (int c = 0; c < 5; ++c) m_grid.GetColumns().GetColumn(c).SetEditMode(2);
}

// Covers a dialog that goes away without done. The global pointer is restored only while it still
// names this store, so a later registration is not undone.
CEventLogDlg::~CEventLogDlg() {
    KillTimer();
    if (!m_bDestroyed) OnDestroy();
    if (g_pOpenEventStore == &m_store) g_pOpenEventStore = m_pPreviousStore;
}

bool CEventLogDlg::OnInitDialog() {
    CORVEDITApp* app = GetApp();
    // A command never waits for the status poll: from inside the poll's own
    // message box the dialog does not open.
    if (app && app->MainFrame() && app->MainFrame()->IsPolling()) return false;
    if (app) {
        // Set before the version check, so that a failed check can give it back through OnDestroy.
        // The refusal above happens before this point and therefore leaves the flag of the running
        // poll alone.
        app->SetExchangeBusy(true);
        m_bHoldsTransferFlag = true;
    }
    if (!CheckFrameVersion()) {
        OnDestroy();
        return false;
    }
    m_grid.GetColumns().GetColumn(kCategoryColumn).SetHeading(Heading(IDS_CATEGORY, "Category"));
    m_grid.GetColumns().GetColumn(kDescriptionColumn).SetHeading(Heading(IDS_DESCRIPTION, "Description"));
    m_grid.GetColumns().GetColumn(kTimeColumn).SetHeading(Heading(IDS_DATE_TIME, "Date Time"));
    RestoreColumnWidths(gridno::kEventLog, m_grid);
    // The store is still empty here, so this mainly starts the timer; the log is first read by a
    // tick once the dialog's event loop runs.
    RefillRows();
    return true;
}

int CEventLogDlg::DoModal() {
    if (!OnInitDialog()) return QDialog::Rejected;
    return exec();
}

void CEventLogDlg::StartTimer(int interval) { m_timer.start(interval); }

void CEventLogDlg::OnTimer() {
    // The timer repeats by itself, so it is stopped while records are read and ticks cannot
    // overlap. PollEvents starts it again at its end.
    KillTimer();
    PollEvents();
    // Tested after the poll, so records read in this tick still belong to the report. From 6, six
    // ticks count down to 0 and the seventh writes it, at least 3.5 seconds after the request. The
    // value -1 means that no report is pending.
    if (m_nReportCountdown == 0) {
        m_nReportEnd = m_nLastSlot;
        m_nReportCountdown = -1;
        WriteFirmwareVersionReport(m_store, m_nReportStart, m_nReportEnd);
        done(QDialog::Accepted);
        return;
    }
    if (m_nReportCountdown != -1) --m_nReportCountdown;
    // Waits for the first poll so that the records already in the log lie before the report's
    // start. The flag is cleared at once to ask only once, and the queued call runs after this
    // handler has returned.
    if (m_bReport) {
        m_bReport = false;
        QMetaObject::invokeMethod(
            this, [this] { OnMenuCommand(ID_FIRMWARE_VERSION_REPORT); }, Qt::QueuedConnection);
    }
}

void CEventLogDlg::PollEvents() {
    WaitCursor wait;
    CORVEDITApp* app = GetApp();
    CFrameExchange* exchange = g_pFrameExchange;
    // The loop below reports a failed exchange as a row in the log, so the exchange's own error
    // message is turned off until the loop is over.
    if (exchange) exchange->DisableErrorMessage();

    if (app && app->IsOnLine()) {
        app->SetDispatchAlways(true);
        // Cleared so that a status left by an earlier poll is not taken for the answer to this
        // request.
        g_FrameStatus = 0;
        QueueBlockRequest(kMsgFrameStatus);
        const int ok = RunLinkTransaction();
        app->SetDispatchAlways(false);
        if (!ok || g_FrameStatus != kFrameAlive) {
            app->SetOnLine(false);
            app->UpdateTitle();
        }
    }

    // Rows read in the poll that starts the log leave the grid at its top.
    const bool scroll = !m_bFirstRecord;
    ICommProgress* progress = nullptr;
    bool lastOk = true;
    // Reads one record per pass and stops at an empty record, a failed exchange or a full store.
    while (m_store.count < EventRecordStore::kCapacity) {
        const int slotIndex = m_store.count;
        // The slot just past the accepted records receives the answer. It counts as a record only
        // once count is raised, so until then it can be overwritten freely.
        EventRecord& slot = m_store.records[static_cast<std::size_t>(slotIndex)];
        if (m_bFirstRecord) {
            QueueCommand(kCmdEventLog, kEventFirst);
            QueueCommand(kCmdEventLog, kEventCount);
            if (RunLinkTransaction()) {
                // The count arrives in the same slot, high byte first: 0x01 and 0x2C mean 300
                // records. Progress is shown only for more than five.
                const int count = slot.data[0] << 8 | slot.data[1];
                if (count > 5 && !progress) {
                    progress = LinkHost().Progress();
                    if (progress) progress->Begin(count);
                }
            }
            if (g_pSerialLink) g_pSerialLink->DisableFlushOnOpen();
            // The first record is requested again because the count answer has used its slot.
            QueueCommand(kCmdEventLog, kEventFirst);
        } else {
            QueueCommand(kCmdEventLog, kEventNext);
        }
        const int ok = RunLinkTransaction();
        // Set before the type is tested, so after a complete read it names the empty slot where
        // the next new record will go. The report takes its start and end from this.
        m_nLastSlot = slotIndex;
        if (!ok) {
            // Drops whatever a broken exchange left behind and makes a record of the program's
            // own, stamped with the PC's time.
            slot = EventRecord {};
            slot.type = kEventNoCommunication;
            slot.time = PackEventTime(LocalNow());
        } else {
            // Cleared only on success, so if the very first read fails, the next poll begins the
            // log from the start again.
            m_bFirstRecord = false;
        }
        if (progress) progress->Step();
        // Type 0 ends the log. The count is not raised, so the next poll uses this slot again.
        if (slot.type == 0) break;
        if (slot.type >= kFirstInvalidEventType) {
            // The type is saved before it is replaced: type 40 becomes an invalid-code record that
            // reads "Event Code 40 is Invalid".
            slot.data[0] = slot.type;
            slot.type = kEventInvalidCode;
        }
        // Must come before AddEventRow, which refuses an index at or beyond the count.
        ++m_store.count;
        AddEventRow(slotIndex, false, scroll);
        if (!ok) {
            lastOk = false;
            break;
        }
    }
    if (progress) progress->End();
    if (exchange) exchange->EnableErrorMessage();
    if (g_pSerialLink) g_pSerialLink->EnableFlushOnOpen();

    // After a failure both buttons that send commands are disabled and the next try comes after 5
    // seconds instead of half a second; a good poll enables them again.
    m_pClearLog->setEnabled(lastOk);
    m_pUpdateClock->setEnabled(lastOk);
    StartTimer(lastOk ? kPollInterval : kRetryInterval);
}

void CEventLogDlg::AddEventRow(int index, bool refilling, bool scroll) {
    if (index < 0 || index >= m_store.count) return;
    const EventRecord& record = m_store.records[static_cast<std::size_t>(index)];
    CORVEDITApp* app = GetApp();
    const bool expert = app && app->IsExpert();
    // Decoded anew at each refill, so operator labels follow the present on-line state and
    // configuration.
    m_current = DecodeEventRecord(record, {app && app->IsOnLine(), expert, g_pConfig});
    const DecodedEvent& e = m_current;
    // Severity 2 gets past the category filter but not the expert rule below, which makes an
    // exception only for firmware rows of severity 1 or more.
    const bool selected = e.severity == 2 || EventCategoryShown(e.category);
    const bool permitted = expert || !e.expertOnly || (e.category == kEventFirmware && e.severity >= 1);
    if (!selected || !permitted) return;
    GridValues row = {GridValue::Picture(kCategoryPictures[e.category]), GridValue::Text(EventCategoryName(e.category)),
                      GridValue::Picture(kSeverityPictures[std::clamp(e.severity, 0, 2)]), GridValue::Text(e.text),
                      GridValue::Text(FormatEventTime(record.time))};
    m_grid.GetRows().AddRow(kGridAppendRow, row);
    // Moves the view down one row per added row, once the rows no longer fit. A refill leaves the
    // position alone.
    if (!refilling && scroll) {
        CDatatblRows rows = m_grid.GetRows();
        const int visible = rows.GetVisibleCount();
        if (visible > 0 && rows.GetCount() > visible) rows.SetTopRow(2, rows.GetTopRow() + 1);
    }
}

void CEventLogDlg::RefillRows() {
    // Redrawing is off while the rows are replaced, so the grid is not painted for each one.
    m_grid.SetRedraw(false);
    m_grid.GetRows().RemoveAll();
    for (int i = 0; i < m_store.count; ++i) AddEventRow(i, true);
    m_grid.SetRedraw(true);
    // Restarts the interval if the timer is already running, so a refill during the 5 second wait
    // brings the next poll forward to half a second.
    StartTimer(kPollInterval);
}

void CEventLogDlg::OnUpdateClock() {
    const std::tm t = LocalNow();
    // Year within the century, month from 1, day, hour, minute, second: 2024 is sent as 24.
    const std::uint8_t data[6] = {static_cast<std::uint8_t>((t.tm_year + 1900) % 100),
                                  static_cast<std::uint8_t>(t.tm_mon + 1), static_cast<std::uint8_t>(t.tm_mday),
                                  static_cast<std::uint8_t>(t.tm_hour), static_cast<std::uint8_t>(t.tm_min),
                                  static_cast<std::uint8_t>(t.tm_sec)};
    QueueLongCommand(kCmdSetClock, data, 6);
    CORVEDITApp* app = GetApp();
    // For experts a flag goes along in the same transaction, alternating 1, 0, 1 with each use.
    if (app && app->IsExpert()) {
        QueueCommand(kCmdEventLog, kEventToggleFlag, static_cast<std::uint8_t>(m_nToggle));
        m_nToggle = !m_nToggle;
    }
    RunLinkTransaction();
}

void CEventLogDlg::OnClearLog() {
    if (AskQuestion(IDS_CLEAR_LOG_QUESTION) != platform::IDYES) return;
    // Queued without a transaction of its own, so it goes out with the next one, normally that of
    // the poll RefillRows schedules. The local records are dropped right away.
    QueueCommand(kCmdEventLog, kEventClear);
    m_store.count = 0;
    RefillRows();
}

void CEventLogDlg::OnPrintLog() {
    CORVEDITApp* app = GetApp();
    const std::string dir = app ? app->ProgramDir() : std::string();
    std::string out;
    const CDatatblCells cells = m_grid.GetCells();
    // Goes through the grid rather than the store, so filtered rows are left out.
    for (int r = 0; r < m_grid.GetRows().GetCount(); ++r) {
        const std::string text = cells.GetCell(r, kDescriptionColumn).GetValue().ToText();
        const std::string time = cells.GetCell(r, kTimeColumn).GetValue().ToText();
        char line[256];
        // A text over 50 characters is not cut but pushes the time to the right. Even 139
        // characters plus the time field and line end make 161, well within the buffer.
        std::snprintf(line, sizeof line, "%-50s%-20s\r\n", text.c_str(), time.c_str());
        out += line;
    }
    // A FIFO in place of the file must not hang the dialog, and a write that
    // fails must not pass for a printed log.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size());
    if (!platform::AppendToRegularFile(dir + kPrintFileName, bytes).Ok()) ShowError(IDS_CANNOT_OPEN_FILE);
}

void CEventLogDlg::OnCategoryToggle(int category) {
    if (category < 0 || category >= kEventCategoryCount) return;
    // The flags are global, so the choice outlasts this dialog.
    int& flag = g_EventCategoryFlags[static_cast<std::size_t>(category)];
    flag = flag ? 0 : 1;
    RefillRows();
}

// The caller deletes the menu; the parent would otherwise keep it until the dialog itself goes.
QMenu* CEventLogDlg::BuildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (const CategoryItem& item : kCategoryItems) {
        QAction* action = menu->addAction(QString::fromStdString(res::LoadString(unsigned(item.command))));
        action->setData(item.command);
        action->setCheckable(true);
        action->setChecked(EventCategoryShown(item.category));
    }
    menu->addSeparator();
    QAction* report = menu->addAction(QString::fromStdString(res::LoadString(ID_FIRMWARE_VERSION_REPORT)));
    report->setData(int(ID_FIRMWARE_VERSION_REPORT));
    CORVEDITApp* app = GetApp();
    if (app && app->PrintableWindowOpen()) report->setEnabled(false);
    return menu;
}

void CEventLogDlg::OnMenuCommand(int command) {
    if (command == ID_FIRMWARE_VERSION_REPORT) {
        OnFirmwareVersionReport();
        return;
    }
    for (const CategoryItem& item : kCategoryItems)
        if (item.command == command) OnCategoryToggle(item.category);
}

void CEventLogDlg::OnGridRightClick(int row, int area) {
    if (area != platform::kGridAreaCell || row < 0) return;
    std::unique_ptr<QMenu> menu(BuildContextMenu(this));
    // Gives null when the menu is dismissed without a choice.
    QAction* chosen = menu->exec(QCursor::pos());
    if (chosen && chosen->isEnabled()) OnMenuCommand(chosen->data().toInt());
}

void CEventLogDlg::OnFirmwareVersionReport() {
    // New records land from this slot on. The request is only queued and leaves with a later
    // transaction, and the countdown gives the answers time to arrive through the normal polls.
    m_nReportStart = m_nLastSlot;
    QueueCommand(kCmdFirmwareVersions);
    m_nReportCountdown = kReportTicks;
    // Lets the firmware rows pass the category filter as they come in. Rows already filtered out
    // stay hidden until the next refill.
    g_EventCategoryFlags[kEventFirmware] = 1;
}

void CEventLogDlg::OnOK() {
    KillTimer();
    done(QDialog::Accepted);
}

// Accepting and rejecting both end here, so the cleanup runs while the grid still exists and its
// column widths can be read. m_bDestroyed keeps the destructor from repeating it.
void CEventLogDlg::done(int result) {
    KillTimer();
    if (!m_bDestroyed) OnDestroy();
    QDialog::done(result);
}

void CEventLogDlg::OnDestroy() {
    m_bDestroyed = true;
    KillTimer();
    // Holds only if OnInitDialog took the flag, so a dialog that never got that far neither clears
    // the busy state nor stores column widths.
    if (m_bHoldsTransferFlag) {
        if (CORVEDITApp* app = GetApp()) app->SetExchangeBusy(false);
        m_bHoldsTransferFlag = false;
        StoreColumnWidths(gridno::kEventLog, m_grid);
    }
}
