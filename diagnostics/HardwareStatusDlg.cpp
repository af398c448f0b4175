/*
 * Compares the configured ports with what the frame reports and lists the mismatches in a grid.
 * Opening the dialog claims the application's busy flag, requests the hardware status and starts a
 * timer if that succeeds. A tick first checks that the frame is alive, then asks again and
 * rebuilds the grid if the received data changed. The received data lives in the global
 * configuration image and station status; the dialog keeps copies of what it last displayed.
 * Closing stops the timer and gives the flag back, once, whichever way the dialog ends.
 */
#include "diagnostics/HardwareStatusDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "app/HelpContexts.h"
#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "controls/GridNumbers.h"
#include "framelink/BlockQueuers.h"
#include "framelink/CommandQueue.h"
#include "framelink/Sequences.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "model/MessageBoxes.h"
#include "res/StringTable.h"

namespace {

constexpr unsigned IDS_NO_HARDWARE_INFO = 40222;
constexpr unsigned IDS_WARNINGS = 58204;
constexpr unsigned IDS_OK = 58205;
constexpr int kIncompatibleCardA = 7;
constexpr int kIncompatibleCardB = 9;

// Falls back to the built-in English text when the string table gives an empty one.
std::string Heading(unsigned id, const char* fallback) {
    std::string text = res::LoadString(id);
    return text.empty() ? fallback : text;
}

}  // namespace

// The checks run from the most basic fault down. A port with no function gives nothing, a missing
// card hides the further checks, and a station is judged by its answer alone. Other ports can
// collect two rows, one for the card and one for the interface.
std::vector<HardwareWarning> EvaluatePortWarnings(const CConfigImage& image, const std::uint8_t* stationStatus,
                                                  int port) {
    std::vector<HardwareWarning> rows;
    if (!labelid::IsPort(port)) return rows;
    const int f = image.GetPortFunction(port);
    if (f == 0) return rows;
    const int card = image.GetCardType(port);
    if (card == 0) {
        rows.push_back(kWarnNoMatrixCard);
        return rows;
    }
    if (image.GetLabelClassMask(port) == LabelClassStation) {
        // Without a status array the station's silence is unknown, so no warning is given.
        if (stationStatus && stationStatus[port - 1] == 0) rows.push_back(kWarnStationSilent);
        return rows;
    }
    if (card == kIncompatibleCardA || card == kIncompatibleCardB) rows.push_back(kWarnCardInterface);
    namespace fn = model::portfn;
    // Interface type 0 is a fault for every function except InterframeTrunk. Types 1 and 4 accept
    // just the functions named, type 8 accepts all but the functions named, and other types are
    // not checked.
    switch (image.GetInterfaceType(port)) {
    case 0:
        if (f != fn::InterframeTrunk) rows.push_back(kWarnNoInterface);
        break;
    case 1:
        if (f != fn::TwoWirePartyLine) rows.push_back(kWarnInterfaceFunction);
        break;
    case 4:
        if (f != fn::Telephone && f != fn::TelephoneIfb) rows.push_back(kWarnInterfaceFunction);
        break;
    case 8:
        if (f == fn::TwoWirePartyLine || f == fn::Telephone || f == fn::TelephoneIfb)
            rows.push_back(kWarnInterfaceFunction);
        break;
    default: break;
    }
    return rows;
}

CHardwareStatusDlg::CHardwareStatusDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("HardwareStatusDlg");
    setWindowTitle("Diagnostics - Hardware Status");
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD_HARDWARE_STATUS);
    resize(DialogUnits(this).Size(336, 193));

    auto* caption = new QLabel("Hardware Status:", this);
    m_pSummary = new QLabel(this);
    SetControlId(m_pSummary, IDC_SUMMARY);
    m_pCheck = new QCheckBox(this);
    SetControlId(m_pCheck, IDC_UNUSED_CHECK);
    m_grid.Create(this, IDC_STATUS_GRID);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setObjectName("OK");
    ok->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(m_pSummary, 1);
    top->addWidget(m_pCheck);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid.Widget(), 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });

    m_grid.GetColumns().SetCount(6);
    for (int c = 0; c < 6; ++c) m_grid.GetColumns().GetColumn(c).SetEditMode(2);
}

// Covers a dialog destroyed without passing through done(); m_bDestroyed keeps the cleanup from
// running twice.
CHardwareStatusDlg::~CHardwareStatusDlg() {
    m_timer.stop();
    if (!m_bDestroyed) OnDestroy();
}

bool CHardwareStatusDlg::OnInitDialog() {
    CORVEDITApp* app = GetApp();
    // Must come before the busy flag is set: a refused dialog has not claimed it, so its cleanup
    // will not clear the flag under the running poll.
    if (app && app->MainFrame() && app->MainFrame()->IsPolling()) return false;
    if (app) {
        app->SetExchangeBusy(true);
        m_bHoldsTransferFlag = true;
    }
    m_stationCopy.fill(0);
    m_hardwareCopy.fill(0);
    m_bInExchange = true;
    QueueCommand(kCmdHardwareStatus);
    int ok = 0;
    {
        // The one message of a failed request is the dialog's own below.
        QuietExchanges quiet;
        ok = RunLinkTransaction();
    }
    m_bInExchange = false;
    // After a failed first request the timer never starts, so the list built below stays as it is
    // while the dialog is open.
    if (ok) m_timer.start(kPollInterval);
    // A port that cannot be opened was told by the link, whatever the quiet
    // says; a second box would only say the same less clearly.
    else if (!LinkFailureShown()) ShowError(IDS_NO_HARDWARE_INFO);

    CDatatblColumns columns = m_grid.GetColumns();
    columns.GetColumn(1).SetHeading(Heading(40027, "Port"));
    columns.GetColumn(2).SetHeading(Heading(58121, "Talk\nLabel"));
    columns.GetColumn(3).SetHeading(Heading(58167, "Matrix\nCard"));
    columns.GetColumn(4).SetHeading(Heading(58119, "Interface"));
    columns.GetColumn(5).SetHeading(Heading(58168, "Warning!"));
    m_pCheck->hide();
    RestoreColumnWidths(gridno::kHardwareStatus, m_grid);
    // Zeroed copies alone would leave the list empty when the hardware block
    // and the station status are all zero, as after a failed first request.
    BuildList(true);
    return true;
}

int CHardwareStatusDlg::DoModal() {
    if (!OnInitDialog()) return QDialog::Rejected;
    return exec();
}

// The timer is stopped for the length of the exchange and started again only after a full answer,
// so the interval counts from the end of one exchange, not from its start.
void CHardwareStatusDlg::OnTimer() {
    // A tick inside the dialog's own exchange (its error box keeps the event
    // loop running) starts no second one.
    if (m_bInExchange) return;
    m_timer.stop();
    m_bInExchange = true;
    CORVEDITApp* app = GetApp();
    if (app) app->SetDispatchAlways(true);
    // Cleared first so that an alive value from an earlier answer cannot pass for a new one.
    g_FrameStatus = 0;
    QueueBlockRequest(kMsgFrameStatus);
    const bool alive = RunLinkTransaction() == 1 && g_FrameStatus == kFrameAlive;
    if (app) app->SetDispatchAlways(false);
    bool answered = false;
    if (alive) {
        QueueCommand(kCmdHardwareStatus);
        answered = RunLinkTransaction() == 1;
    }
    m_bInExchange = false;
    if (!answered) {
        // The frame is lost as in the main status poll: the exchange's own
        // message is the only one, and no further tick asks a silent frame.
        if (app) {
            app->SetOnLine(false);
            app->UpdateTitle();
        }
        return;
    }
    m_timer.start(kPollInterval);
    BuildList();
}

void CHardwareStatusDlg::BuildList(bool force) {
    if (!g_pConfig) return;
    const std::uint8_t* hardware = g_pConfig->Data() + model::layout::HardwareBlock.first;
    // Both answers are compared with the copies of the last build, so an unchanged poll does not
    // touch the grid.
    if (!force && std::equal(m_stationCopy.begin(), m_stationCopy.end(), g_StationStatus.begin()) &&
        std::memcmp(m_hardwareCopy.data(), hardware, m_hardwareCopy.size()) == 0)
        return;
    ++m_nRebuilds;
    CDatatblRows rows = m_grid.GetRows();
    m_grid.SetRedraw(false);
    rows.RemoveAll();
    const CConfigImage& image = *g_pConfig;
    for (int port = labelid::kFirstPort; port <= labelid::kLastPort; ++port) {
        // A port adds one row per warning and a port without warnings adds none, which is why an
        // empty grid means all is well for the summary below.
        for (HardwareWarning warning : EvaluatePortWarnings(image, g_StationStatus.data(), port)) {
            GridValues row = {GridValue::Picture(GetLabelBitmapIndex(image, port)), GridValue::I2(std::int16_t(port)),
                              GridValue::Text(image.GetLabelText(port, 1)),
                              GridValue::Text(CardName(image.GetCardType(port))),
                              GridValue::Text(InterfaceName(image.GetInterfaceType(port))),
                              GridValue::Text(res::LoadString(warning))};
            rows.AddRow(kGridAppendRow, row);
        }
    }
    m_grid.SetRedraw(true);
    m_pSummary->setText(QString::fromStdString(res::LoadString(rows.GetCount() > 0 ? IDS_WARNINGS : IDS_OK)));
    // Updated only after the grid is filled, so the copies stand for what is displayed and the
    // next tick compares against that.
    std::copy(g_StationStatus.begin(), g_StationStatus.end(), m_stationCopy.begin());
    std::memcpy(m_hardwareCopy.data(), hardware, m_hardwareCopy.size());
}

// The OK and Cancel buttons both end here through accept and reject, so the busy flag is released
// before exec() returns to the caller.
void CHardwareStatusDlg::done(int result) {
    m_timer.stop();
    if (!m_bDestroyed) OnDestroy();
    QDialog::done(result);
}

void CHardwareStatusDlg::OnDestroy() {
    m_bDestroyed = true;
    m_timer.stop();
    // Widths are stored only by a dialog that held the flag; a refused one returned before
    // restoring any and would otherwise overwrite the stored ones with untouched defaults.
    if (m_bHoldsTransferFlag) {
        if (CORVEDITApp* app = GetApp()) app->SetExchangeBusy(false);
        m_bHoldsTransferFlag = false;
        StoreColumnWidths(gridno::kHardwareStatus, m_grid);
    }
}
