/*
 * Collects an operating configuration and a source and destination pair, then hands them to the
 * transfer actions, which reach the program's file and on-line commands through
 * CViewTransferShell. OnInitDialog must run before the dialog is shown: it opens the session with
 * the frame, and the answer decides which entries and controls are available. Choosing a source
 * row refills the destination list, so a destination can only be picked after a source. OK closes
 * the window first, then changes the operating configuration and runs the transfer, in that order.
 */
#include "app/TransfersDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Commands.h"
#include "app/FileDialogs.h"
#include "app/HelpContexts.h"
#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "app/OrveditView.h"
#include "controls/ControlId.h"
#include "controls/DialogUnits.h"
#include "framelink/LinkHost.h"
#include "framelink/Sequences.h"
#include "res/StringTable.h"

namespace {

constexpr int kPictureColumn = 0;
constexpr int kNameColumn = 1;
// This column is hidden from the user and carries the item number, which ItemOfRow reads back; the
// row's position says nothing about the item, because the lists offered vary.
constexpr int kItemColumn = 2;
constexpr int kStoredConfigPicture = 27;
constexpr int kMemoryPicture = 28;
constexpr int kFilePicture = 29;
constexpr int kTrashPicture = 30;

int PictureOf(int item) {
    switch (item) {
    case kTransferMemory: return kMemoryPicture;
    case kTransferFile: return kFilePicture;
    case kTransferTrash: return kTrashPicture;
    // Every item that is not memory, file or trash gets the stored configuration picture.
    default: return kStoredConfigPicture;
    }
}


}  // namespace

// ---- the shell the actions work through --------------------------------------------------

bool CViewTransferShell::IsModified() const { return m_pApp->IsModified(); }

void CViewTransferShell::ClearModified() { m_pApp->ClearModified(); }

int CViewTransferShell::OpenFile() {
    CORVEDITView* view = m_pApp->ActiveView();
    // With no active view the result is 0, as in SaveFileAs, so the caller sees a command that did
    // not succeed.
    return view ? view->OnFileOpen() : 0;
}

int CViewTransferShell::SaveFileAs() {
    CORVEDITView* view = m_pApp->ActiveView();
    if (!view) return 0;
    const int saved = view->SaveFileAs();
    if (saved != 1) view->ReportSaveFailure();  // silent when the user cancelled
    return saved;
}

void CViewTransferShell::FileNew() {
    if (CORVEDITView* view = m_pApp->ActiveView()) view->OnFileNew();
}

void CViewTransferShell::OnLineCommand() {
    if (CORVEDITView* view = m_pApp->ActiveView()) view->OnOnLine();
}

void CViewTransferShell::RefreshAfterLoad() { m_pApp->RefreshAfterLoad(); }

std::string CViewTransferShell::AskFileToDelete() {
    // The dialog has closed by now: the main window asks.
    CORVEDITView* view = m_pApp->ActiveView();
    return view ? view->FileDialogs().AskDeletePath(m_pApp->MainFrame()) : std::string();
}

void CViewTransferShell::ShowWaitCursor(bool on) {
    // Qt keeps override cursors on a stack, so each call with true needs one matching call with
    // false, or the wait cursor stays.
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

// ---- the dialog ----------------------------------------------------------------------------

CTransfersDlg::CTransfersDlg(ITransferShell* shell, QWidget* parent) : QDialog(parent), m_pShell(shell) {
    setObjectName("TransfersDlg");
    setWindowTitle("Transfers");
    setProperty(help::kHelpIdProperty, help::kResourceBase + IDD_TRANSFERS);
    resize(DialogUnits(this).Size(318, 220));

    auto* operatingBox = new QGroupBox("Select Operating System Configuration", this);
    auto* operatingRow = new QHBoxLayout(operatingBox);
    operatingRow->addWidget(new QLabel("Operating System Configuration", operatingBox));
    m_pCombo = new QComboBox(operatingBox);
    m_pCombo->setObjectName("OperatingConfig");
    SetControlId(m_pCombo, IDC_OPERATING_CONFIG);
    operatingRow->addWidget(m_pCombo, 1);

    auto* transferBox = new QGroupBox("Transfer Configuration from Source to Destination", this);
    auto* lists = new QHBoxLayout(transferBox);
    m_sourceList.Create(transferBox, IDC_SOURCE_LIST);
    m_destinationList.Create(transferBox, IDC_DESTINATION_LIST);
    lists->addWidget(m_sourceList.Widget());
    lists->addWidget(m_destinationList.Widget());

    auto* resetBox = new QGroupBox("Reset System to Factory Defaults", this);
    auto* resetRow = new QHBoxLayout(resetBox);
    m_pResetButton = new QPushButton("Reset System", resetBox);
    m_pResetButton->setObjectName("ResetSystem");
    SetControlId(m_pResetButton, IDC_RESET_SYSTEM);
    resetRow->addWidget(m_pResetButton);
    resetRow->addStretch(1);

    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* helpButton = new QPushButton("Help", this);
    ok->setObjectName("OK");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(helpButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(operatingBox);
    layout->addWidget(transferBox, 1);
    layout->addWidget(resetBox);
    layout->addLayout(buttons);

    // OK goes to OnOK and not straight to accept, which would close the dialog with nothing
    // applied. Cancel only closes it.
    connect(ok, &QPushButton::clicked, this, &CTransfersDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [] { AppWinHelp(help::kResourceBase + IDD_TRANSFERS); });
    connect(m_pResetButton, &QPushButton::clicked, this, &CTransfersDlg::OnResetSystem);

    SetUpList(m_sourceList, "Source");
    SetUpList(m_destinationList, "Destination");
    // Both events are needed: RowChanged carries the choice in general, while Click covers the
    // first choice in a list, when the clicked row may already be the current one.
    m_sourceList.Events().Click = [this](int, int row, int, int area, bool&) {
        OnListClick(m_sourceList, true, row, area);
    };
    m_sourceList.Events().RowChanged = [this](int row) { OnListRowChanged(m_sourceList, true, row); };
    m_destinationList.Events().Click = [this](int, int row, int, int area, bool&) {
        OnListClick(m_destinationList, false, row, area);
    };
    m_destinationList.Events().RowChanged = [this](int row) { OnListRowChanged(m_destinationList, false, row); };
}

void CTransfersDlg::SetUpList(CDatatbl& list, const char* heading) {
    CDatatblColumns columns = list.GetColumns();
    columns.SetCount(3);
    columns.GetColumn(kPictureColumn).SetHeading("");
    columns.GetColumn(kPictureColumn).SetWidth(24);
    columns.GetColumn(kNameColumn).SetHeading(heading);
    columns.GetColumn(kNameColumn).SetWidth(200);
    columns.GetColumn(kItemColumn).SetHidden(true);
    for (int c = 0; c < 3; ++c) {
        columns.GetColumn(c).SetEditMode(2);
        columns.GetColumn(c).SetBackColor(platform::kColorWhite);
    }
    list.SetBackColor(platform::kColorGrey);
}

void CTransfersDlg::FillList(CDatatbl& list, const std::vector<int>& items) {
    // Redrawing stays off until the rows are complete, so the half-filled list is not painted. The
    // selection mode goes back to 0 here; the click and row handlers set it to 1 before they
    // select anything.
    list.SetRedraw(false);
    list.GetRows().SetSelectionMode(0);
    list.GetRows().RemoveAll();
    GridValues values(3);
    for (int item : items) {
        values[kPictureColumn] = GridValue::Picture(PictureOf(item));
        values[kNameColumn] = GridValue::Text(m_itemNames[static_cast<std::size_t>(item)]);
        values[kItemColumn] = GridValue::I2(static_cast<std::int16_t>(item));
        list.GetRows().AddRow(kGridAppendRow, values);
    }
    list.SetRedraw(true);
}

// Turns a row into its item number. A row outside the list, or a cell value outside 0 to
// kTransferItemCount - 1, gives kTransferNone, which callers take as no choice.
int CTransfersDlg::ItemOfRow(CDatatbl& list, int row) {
    if (row < 0 || row >= list.GetRows().GetCount()) return kTransferNone;
    int item = list.GetCells().GetCell(row, kItemColumn).GetValue().ToInt16();
    return item >= 0 && item < kTransferItemCount ? item : kTransferNone;
}

void CTransfersDlg::OnInitDialog() {
    m_itemNames = TransferItemNames();
    // The session is opened before the frame's properties are read, because the two-configuration
    // flag and the operating configuration are known only once the frame has answered. The names
    // are loaded first since the combo box and FillList index into them.
    m_bFrameAnswered = OpenTransferSession();
    m_bTwoConfigFrame = LinkHost().IsTwoConfigFrame();

    m_pCombo->clear();
    for (int n = kTransferConfig1; n <= kTransferConfig4; ++n)
        m_pCombo->addItem(QString::fromStdString(m_itemNames[static_cast<std::size_t>(n)]));
    if (m_bTwoConfigFrame) {
        // The higher index goes first: removing 2 first would move the last entry down to 2, and
        // removing 3 would then find nothing.
        m_pCombo->removeItem(3);
        m_pCombo->removeItem(2);
    }
    if (m_bFrameAnswered) {
        m_nOperatingAtOpening = LinkHost().OperatingConfig();
        // Combo indexes match the frame's configuration numbers, which start at 0. A number with
        // no entry selects nothing: with two entries left, 2 < 2 is false and the index becomes
        // -1.
        m_pCombo->setCurrentIndex(m_nOperatingAtOpening < m_pCombo->count() ? m_nOperatingAtOpening : -1);
    } else {
        m_nOperatingAtOpening = kTransferNone;
        m_pCombo->setEnabled(false);
        m_pResetButton->setEnabled(false);
    }

    FillList(m_sourceList, TransferSources(m_bFrameAnswered, m_bTwoConfigFrame));
    FillList(m_destinationList, {});
    // Cleared after both lists are filled, so a row change raised while filling could not leave a
    // choice behind.
    m_nSource = kTransferNone;
    m_nDestination = kTransferNone;
}

int CTransfersDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CTransfersDlg::OnListClick(CDatatbl& list, bool source, int row, int area) {
    if (area != platform::kGridAreaCell) return;
    int& chosen = source ? m_nSource : m_nDestination;
    // Only the first choice in a list is handled here; once something is chosen, row changes alone
    // move the choice.
    if (chosen != kTransferNone || list.GetRows().GetCount() == 0) return;
    list.GetRows().SetSelectionMode(1);
    list.GetRows().SelectRange(row, row, true);
    // A click on the row that is already current raises no row change.
    if (row == list.GetPosition().GetRow()) OnListRowChanged(list, source, row);
}

void CTransfersDlg::OnListRowChanged(CDatatbl& list, bool source, int row) {
    const int item = ItemOfRow(list, row);
    if (item == kTransferNone) return;
    CDatatblRows rows = list.GetRows();
    rows.SetSelectionMode(1);
    // Clears the whole list before selecting the one row, so exactly the chosen row is
    // highlighted.
    rows.SelectRange(0, rows.GetCount() - 1, false);
    rows.SelectRange(row, row, true);
    if (source) ChooseSource(item);
    else m_nDestination = item;
}

// The destinations offered depend on the source, so a new source drops the destination chosen
// earlier, and the user has to pick one again.
void CTransfersDlg::ChooseSource(int item) {
    m_nSource = item;
    FillList(m_destinationList, TransferDestinations(item, m_bFrameAnswered, m_bTwoConfigFrame));
    m_nDestination = kTransferNone;
}

void CTransfersDlg::OnOK() {
    const int selection = m_pCombo->currentIndex();
    // Hides the dialog before the work starts, so messages and file dialogs appear over the main
    // window. exec() returns only after this slot ends, so the members stay valid throughout.
    accept();
    m_operatingOutcome = TransferOutcome::Nothing;
    m_transferOutcome = TransferOutcome::Nothing;
    if (m_bFrameAnswered) {
        m_operatingOutcome = ChangeOperatingConfiguration(selection, m_nOperatingAtOpening, *m_pShell);
        // An invalid selection ends OK here, and the transfer is not tried.
        if (m_operatingOutcome == TransferOutcome::Invalid) return;
        // A frame the change found gone is not asked again: the transfer would
        // only tell the same failure once more. Transfers on the PC side go on.
        const bool talksToFrame = IsStoredConfigItem(m_nSource) || IsStoredConfigItem(m_nDestination);
        if (m_operatingOutcome == TransferOutcome::Failed && LinkFrameUnreachable() && talksToFrame) return;
    }
    // Also reached when no row was chosen; source and destination are then both kTransferNone.
    m_transferOutcome = RunTransfer(m_nSource, m_nDestination, *m_pShell);
}

void CTransfersDlg::OnResetSystem() {
    // accept() only closes the dialog and does not pass through OnOK, so choices made in the combo
    // box or lists are not applied after a reset. Any other outcome leaves the dialog open.
    if (ResetSystem() == TransferOutcome::Done) accept();
}

void InstallTransfersCommand(CORVEDITApp& app) {
    CMainFrame* frame = app.MainFrame();
    if (!frame) return;
    // The handler keeps this pointer, so the application object must outlive the installed
    // command.
    CORVEDITApp* pApp = &app;
    frame->View()->SetCommandHandler(cmd::Transfers, [pApp] {
        // Declared before the dialog, which stores its address, so it is destroyed after it.
        CViewTransferShell shell(pApp);
        CTransfersDlg dialog(&shell, pApp->MainFrame());
        dialog.DoModal();
    });
    frame->UpdateCommandUI();
}
