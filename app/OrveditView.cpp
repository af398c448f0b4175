#include "app/OrveditView.h"

#include <unistd.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include <climits>

#include "app/Commands.h"
#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "app/PcSettings.h"
#include "app/WaitCursor.h"
#include "framelink/Sequences.h"
#include "model/ConfigImage.h"
#include "model/ImageLayout.h"
#include "model/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "platform/gui/ColorRef.h"
#include "res/StringTable.h"

using platform::BoxButtons;
using platform::BoxIcon;

namespace {
enum : unsigned {
    kAskSave = 57613, kSaveFailed = 40294, kSendFailed = 58424, kNoDirectory = 40005,
    kNewDefaultName = 40298, kNameNotSent = 40295, kDiscardWarning = 40225, kAlreadyOnLine = 40221,
    kFileNotOpened = 62000, kPathTooLongForImage = 62005, kSavedNameNotSent = 62006,
};
std::string S(unsigned id) { return res::LoadString(id); }
}  // namespace

CORVEDITView::CORVEDITView(CORVEDITApp* app, QWidget* parent) : QWidget(parent), m_pApp(app) {
    setObjectName("OrveditView");
}

void CORVEDITView::paintEvent(QPaintEvent*) {
    const CPcSettings* s = m_pApp->Settings();
    QPainter painter(this);
    painter.fillRect(rect(), platform::FromColorRef(m_pApp->IsOnLine() ? s->m_crOnLine : s->m_crOffLine));
}

void CORVEDITView::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_pApp->MainFrame() || !m_pApp->MainFrame()->ColorsDialog()) return;
    QMenu menu(this);
    menu.addAction("Change On-Line or Off-Line Colors...", this, [this] { OnChangeColors(); });
    menu.exec(event->globalPos());
}

// ---- the save question -------------------------------------------------------------

bool CORVEDITView::SaveWithRetry() {
    while (OnFileSave() != 1) {
        if (platform::AppMessageBox(S(kSaveFailed), BoxButtons::RetryCancel, BoxIcon::Error) != platform::IDRETRY)
            return false;
    }
    return true;
}

bool CORVEDITView::SaveQuestion() {
    if (!m_pApp->IsModified()) return true;
    int answer = platform::AppMessageBox(S(kAskSave), BoxButtons::YesNoCancel, BoxIcon::Question);
    if (answer == platform::IDNO) return true;
    if (answer != platform::IDYES) return false;
    WaitCursor wait;
    // A save that finds the frame gone goes off-line: the changes then reached
    // the file only.
    const bool wasOnLine = m_pApp->IsOnLine();
    if (!SaveWithRetry()) return false;
    // A failed send has said so.
    const bool sent = !wasOnLine || (m_pApp->IsOnLine() && m_pApp->SendChangesToFrame() == 1);
    // Only changes that reached the frame count as applied; after a failed
    // send they stay pending.
    if (sent) m_pApp->MarkChangesApplied();
    return true;
}

// ---- file commands --------------------------------------------------------------------

void CORVEDITView::OnFileNew() {
    if (!SaveQuestion()) return;
    g_pConfig->ResetConfiguration();
    m_pApp->SetModified(false);
    m_pApp->SetFilePath("");
    m_pApp->SetOnLine(false);
    m_pApp->RefreshAfterLoad();
}

void CORVEDITView::CheckDirectory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) && access(buffer, X_OK) == 0) return;
    ShowError(kNoDirectory);
    if (chdir(m_pApp->ProgramDir().c_str()) != 0) {
        // Nothing more to do: the dialogs start wherever the system puts them.
    }
}

int CORVEDITView::OnFileOpen() {
    CheckDirectory();
    std::string path = m_pFileDialogs->AskOpenPath(window());
    if (path.empty()) return 0;
    std::string reason;
    if (g_pConfig->LoadConfigFile(path, 0, &reason) != 1) {
        ShowError(kFileNotOpened, reason);
        return 0;
    }
    m_pApp->SetOnLine(false);
    m_pApp->AddToRecentFileList(path);
    m_pApp->SetFilePath(path);
    m_pApp->RefreshAfterLoad();
    return 1;
}

int CORVEDITView::SendFileName(unsigned failure) {
    WaitCursor wait;
    unsigned reason = 0;
    const int sent = m_pApp->RunExchange([this, &reason] {
        // Told below, in the one message that also says what became of the file.
        QuietExchanges quiet;
        ForgetLinkFailure();
        g_pConfig->SetTemplateFileName(m_pApp->FilePath());
        const int result = m_pApp->FrameSequences()->SendFileNameBlock();
        if (result != 1 && !LinkFailureShown()) reason = LinkFailureMessage();
        return result;
    });
    if (sent == 1) return 1;
    std::string text = GoOffLineWhenSilent(LinkFrameWentSilent());
    if (reason) text += "\n\n" + S(reason);
    ShowError(failure, text);
    return 0;
}

namespace {

// The image keeps its own path in a field of 99 characters, and the frame is
// given that as the file's name: a longer path is saved but cut there, which
// the user must hear of.
int SaveImage(const std::string& path, std::string* reason) {
    const int saved = g_pConfig->SaveConfigFile(path, reason);
    if (saved == 1 && path.size() >= model::layout::TemplateFileName.size)
        platform::AppMessageBox(S(kPathTooLongForImage) + path, BoxButtons::Ok, BoxIcon::Warning);
    return saved;
}

}  // namespace

int CORVEDITView::OnFileSave(QWidget* owner) {
    m_strLastSaveError.clear();
    int saved;
    if (!m_pApp->FilePath().empty()) {
        saved = SaveImage(m_pApp->FilePath(), &m_strLastSaveError);
    } else {
        saved = SaveFileAs(owner);
    }
    if (saved != 1 || !m_pApp->IsOnLine()) return saved;
    // The file is written whatever the frame does with its name: a save that
    // is retried would only ask a frame that is gone again.
    SendFileName(kSavedNameNotSent);
    return 1;
}

int CORVEDITView::SaveFileAs(QWidget* owner) {
    m_strLastSaveError.clear();
    CheckDirectory();
    std::string path = m_pFileDialogs->AskSavePath(owner ? owner : window());
    if (path.empty()) return 0;
    int saved = SaveImage(path, &m_strLastSaveError);
    // The program's path follows only a file that was really written.
    if (saved == 1) m_pApp->SetFilePath(path);
    m_pApp->UpdateTitle();
    return saved;
}

void CORVEDITView::OnFileSaveAs() {
    if (SaveFileAs() != 1) {
        ReportSaveFailure();
        return;
    }
    if (m_pApp->IsOnLine() &&
        platform::AppMessageBox(S(kNewDefaultName), BoxButtons::YesNo, BoxIcon::Warning) == platform::IDYES) {
        // A frame that names the file must hold what it holds: the changes
        // go first, or they would count as applied without ever reaching it.
        // A failed send of the changes has said so; the name is not sent then.
        const bool sent = m_pApp->SendChangesToFrame() == 1;
        if (sent && SendFileName(kNameNotSent) == 1) {
            m_pApp->MarkChangesApplied();
            return;
        }
    }
    // Off-line the saved file is what the changes are applied to.
    m_pApp->MarkChangesApplied();
    m_pApp->SetOnLine(false);
    m_pApp->UpdateTitle();
}

void CORVEDITView::ReportSaveFailure() {
    if (!m_strLastSaveError.empty()) ShowError(kSaveFailed, "\n\n" + m_strLastSaveError);
}

// ---- on-line and off-line ------------------------------------------------------------------

void CORVEDITView::OnGoOffLine() {
    if (!SaveQuestion()) return;
    m_pApp->SetOnLine(false);
    m_pApp->UpdateTitle();
}

void CORVEDITView::OnOnLine() {
    if (!m_pApp->FrameSequences()) return;
    if (!m_pApp->IsOnLine() && m_pApp->IsModified() &&
        platform::AppMessageBox(S(kDiscardWarning), BoxButtons::YesNo, BoxIcon::Warning) != platform::IDYES) {
        m_bOnLineRefused = true;
        return;
    }
    m_bOnLineRefused = false;
    if (m_pApp->IsOnLine() && AskQuestion(kAlreadyOnLine) != platform::IDYES) return;
    WaitCursor wait;
    // Under the transfer flag: the poll must not slip in between the reads.
    int result = m_pApp->RunExchange([this] {
        int r = m_pApp->FrameSequences()->GoOnLine();
        if (r == 1) {
            m_pApp->SetOnLine(true);
            m_pApp->RefreshAfterLoad();
        }
        return r;
    });
    if (result != 1) {
        m_pApp->SetOnLine(false);
        m_pApp->UpdateTitle();
    }
}

// ---- sheets -----------------------------------------------------------------------------------

void CORVEDITView::ShowSheet(bool setup, int page) {
    if (CEditorSheet* sheet = m_pApp->Sheet(setup)) {
        if (QWidget* w = sheet->Window()) {
            w->raise();
            w->activateWindow();
        }
        sheet->SetActivePage(page);
        return;
    }
    WaitCursor wait;
    CEditorSheet* created = m_pApp->CreateSheet(setup, this, page);
    if (!created) return;
    created->LayoutSheetButtons();
    m_pApp->SetSheet(setup, created);
    created->MarkPageCurrent(page);
}

void CORVEDITView::ShowSetupSheet(int page) { ShowSheet(true, page); }
void CORVEDITView::ShowConfigSheet(int page) { ShowSheet(false, page); }

// ---- other windows -------------------------------------------------------------------------

void CORVEDITView::SetCommandHandler(int command, std::function<void()> handler) {
    if (handler) m_handlers[command] = std::move(handler);
    else m_handlers.erase(command);
}

void CORVEDITView::RunHandler(int command) {
    auto it = m_handlers.find(command);
    if (it != m_handlers.end()) it->second();
}

void CORVEDITView::OnHardwareStatus() {
    if (!HasCommandHandler(cmd::HardwareStatus)) return;
    WaitCursor wait;
    if (!m_pApp->IsOnLine()) {
        // A frame that does not answer is reported once, by the dialog, which
        // then shows what PC memory holds.
        QuietExchanges quiet;
        OnOnLine();
        if (m_bOnLineRefused) return;
    }
    RunHandler(cmd::HardwareStatus);
}

bool CORVEDITView::OnChangeColors() {
    CMainFrame* frame = m_pApp->MainFrame();
    if (!frame || !frame->ColorsDialog()) return false;
    CPcSettings* s = m_pApp->Settings();
    std::uint32_t off = s->m_crOffLine, on = s->m_crOnLine;
    if (!frame->ColorsDialog()(off, on)) return false;
    s->m_crOffLine = off;
    s->m_crOnLine = on;
    update();
    return true;
}

void CORVEDITView::OnFilePrint() {
    const QWidget* last = m_pApp->LastPrintView();
    if (last && (last == m_pApp->LabelStripView() || last == m_pApp->ReportView())) RunHandler(cmd::FilePrint);
}

// ---- command routing and update rules --------------------------------------------------

bool CORVEDITView::OnCommand(int command) {
    SheetPage target = SheetPageOf(command);
    if (target.page >= 0) {
        ShowSheet(target.setup, target.page);
        return true;
    }
    switch (command) {
    case cmd::OnLine:
    case cmd::ToolOnLine: OnOnLine(); return true;
    case cmd::GoOffLine: OnGoOffLine(); return true;
    case cmd::FileNew:
    case cmd::FileClose: OnFileNew(); return true;
    case cmd::FileOpen: OnFileOpen(); return true;
    case cmd::FileSave:
        if (OnFileSave() != 1) ReportSaveFailure();
        return true;
    case cmd::FileSaveAs: OnFileSaveAs(); return true;
    case cmd::FilePrint: OnFilePrint(); return true;
    case cmd::HardwareStatus: OnHardwareStatus(); return true;
    case cmd::ChangeColors: OnChangeColors(); return true;
    case cmd::ToolTransfers: RunHandler(cmd::Transfers); return true;
    default:
        if (HasCommandHandler(command)) {
            RunHandler(command);
            return true;
        }
        return false;
    }
}

bool CORVEDITView::IsCommandEnabled(int command) const {
    SheetPage target = SheetPageOf(command);
    if (target.page >= 0) return m_pApp->SheetFactoryAvailable(target.setup);
    const bool frameLink = m_pApp->FrameSequences() != nullptr;
    switch (command) {
    case cmd::OnLine:
    case cmd::ToolOnLine: return frameLink;
    case cmd::GoOffLine: return m_pApp->IsOnLine();
    case cmd::FileNew:
    case cmd::FileOpen:
    case cmd::FileSave:
    case cmd::FileSaveAs: return true;
    case cmd::FileClose: return !m_pApp->FilePath().empty();
    case cmd::Reports:
    case cmd::FirmwareVersionReport:
        return HasCommandHandler(command) && !m_pApp->PrintableWindowOpen();
    case cmd::FilePrint: return HasCommandHandler(command) && m_pApp->PrintableWindowOpen();
    case cmd::HardwareStatus: return frameLink && HasCommandHandler(command);
    case cmd::ChangeColors: return m_pApp->MainFrame() && m_pApp->MainFrame()->ColorsDialog() != nullptr;
    case cmd::ToolTransfers: return HasCommandHandler(cmd::Transfers);
    default: return HasCommandHandler(command);
    }
}

bool CORVEDITView::IsCommandChecked(int command) const {
    SheetPage target = SheetPageOf(command);
    if (target.page < 0) return false;
    const CEditorSheet* sheet = m_pApp->Sheet(target.setup);
    return sheet && sheet->GetActiveIndex() == target.page;
}
