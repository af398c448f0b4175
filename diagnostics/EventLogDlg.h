#pragma once
// The "Event Log" dialog: reads the frame's event log record by record, keeps
// up to 2,000 records, shows them filtered by category, sets the frame's
// clock, clears the log and appends the shown lines to eventlog.prn. Opened
// with its report flag it asks the frame for its firmware versions and turns
// them into the Firmware Version Report. While open it holds the transfer
// flag and polls the frame itself.
#include <QDialog>
#include <QTimer>

#include <memory>

#include "controls/Datatbl.h"
#include "diagnostics/EventDecoder.h"
#include "framelink/EventStore.h"

class QMenu;
class QPushButton;

class CEventLogDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD_EVENT_LOG = 243,
        IDC_EVENT_GRID = 1050,
        IDC_PRINT_LOG = 1408,
        IDC_UPDATE_CLOCK = 1409,
        IDC_CLEAR_LOG = 1415,
        ID_FIRMWARE_VERSION_REPORT = 32839,
    };
    static constexpr int kPollInterval = 500;
    static constexpr int kRetryInterval = 5000;
    static constexpr int kReportTicks = 6;
    static constexpr const char* kPrintFileName = "eventlog.prn";

    // report: opened by Firmware Version Report. Registers the dialog's
    // record store as the place event answers go.
    explicit CEventLogDlg(bool report = false, QWidget* parent = nullptr);
    ~CEventLogDlg() override;

    // false when the dialog must close at once (version check failed, or the
    // status poll's own exchange is running).
    bool OnInitDialog();
    int DoModal();
    void OnTimer();
    void PollEvents();
    void AddEventRow(int index, bool refilling, bool scroll = true);
    void RefillRows();
    void OnUpdateClock();
    void OnClearLog();
    void OnPrintLog();
    void OnFirmwareVersionReport();
    void OnOK();
    void OnDestroy();
    // A category item of the context menu: inverts its flag and refills.
    void OnCategoryToggle(int category);
    // The grid's context menu (right click on a cell); items carry their
    // command ids as data. Runs the chosen command.
    QMenu* BuildContextMenu(QWidget* parent);
    void OnMenuCommand(int command);
    void OnGridRightClick(int row, int area);

    // ---- state (tests and the report) -----------------------------------------
    const EventRecordStore& Store() const { return m_store; }
    EventRecordStore& Store() { return m_store; }
    CDatatbl& Grid() { return m_grid; }
    QTimer& Timer() { return m_timer; }
    QPushButton* UpdateClockButton() const { return m_pUpdateClock; }
    QPushButton* ClearLogButton() const { return m_pClearLog; }
    QPushButton* PrintLogButton() const { return m_pPrintLog; }
    int LastSlotFetched() const { return m_nLastSlot; }
    int ReportCountdown() const { return m_nReportCountdown; }
    bool ReportFlag() const { return m_bReport; }

    void done(int result) override;

private:
    void StartTimer(int interval);
    void KillTimer() { m_timer.stop(); }

    EventRecordStore m_store;
    EventRecordStore* m_pPreviousStore = nullptr;
    CDatatbl m_grid;
    QTimer m_timer;
    QPushButton* m_pUpdateClock = nullptr;
    QPushButton* m_pClearLog = nullptr;
    QPushButton* m_pPrintLog = nullptr;
    bool m_bFirstRecord = true;
    int m_nToggle = 1;
    bool m_bReport = false;
    int m_nReportStart = 0;
    int m_nReportEnd = 0;
    int m_nReportCountdown = -1;
    int m_nLastSlot = 0;
    bool m_bHoldsTransferFlag = false;
    bool m_bDestroyed = false;
    DecodedEvent m_current;
};
