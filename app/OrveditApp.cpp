/*
 * Holds the program's shared state and runs its start and end: the constructor creates the global
 * images, link objects and settings, InitInstance brings up the main window, ExitInstance saves
 * the tables and recent files, and the destructor frees the globals and then saves the settings.
 * The frame link reaches this state through a host adapter. Exchanges started here pass through
 * RunExchange, which marks the program busy and refuses while the status poll runs. After a load
 * or save, RefreshAfterLoad brings link data, title, sheets and snapshot in line with the working
 * image.
 */
#include "app/OrveditApp.h"
#include "app/WindowCommands.h"
#include "app/TransfersDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <filesystem>

#include "app/CommProgressDlg.h"
#include "app/Commands.h"
#include "app/MainFrame.h"
#include "app/OnlineIndicatorWnd.h"
#include "app/OrveditDoc.h"
#include "app/OrveditView.h"
#include "app/PasswordDlg.h"
#include "app/PcSettings.h"
#include "app/SplashWnd.h"
#include "app/WaitCursor.h"
#include "controls/ColumnWidths.h"
#include "controls/GridSorter.h"
#include "framelink/FrameExchange.h"
#include "framelink/MessageTable.h"
#include "framelink/Sequences.h"
#include "framelink/SerialLink.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "model/ImageLayout.h"
#include "model/LinkedFrameDirectory.h"
#include "model/MessageBoxes.h"
#include "model/VersionCode.h"
#include "platform/MessageBox.h"
#include "platform/gui/DialogOwner.h"
#include "res/StringTable.h"

namespace {

// Set by the constructor and cleared by the destructor, so GetApp returns null outside the
// application object's life.
CORVEDITApp* g_pApp = nullptr;

enum : unsigned {
    kTitleProgram = 40087, kTitleUntitled = 40080, kTitleOnLine = 40081, kTitleOffLine = 40082,
    kTitleCurrentConfig = 40096, kFileNotOpened = 62000, kNotAvailable = 62002,
    kSettingsNotRead = 62003, kSendFailed = 58424,
};

constexpr int kTwoConfigFrameModel = 2;

// Accepts both kinds of separator: "cfg\a.dat" and "cfg/a.dat" both give "a.dat". A path that ends
// in a separator gives an empty name.
std::string FileNameOf(const std::string& path) {
    std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// What the frame link asks of the application.
class CAppLinkHost : public ILinkHost {
public:
    explicit CAppLinkHost(CORVEDITApp* app) : m_pApp(app) {}
    // Filled from the settings at each call, so a changed port or baud rate is seen the next time
    // the link asks.
    LinkPortSettings PortSettings() const override {
        LinkPortSettings s;
        const CPcSettings* settings = m_pApp->Settings();
        s.portName = settings->m_strSerialPort;
        s.baudRate = settings->m_nBaudRate;
        s.networkDelay = settings->m_nNetworkDelay;
        return s;
    }
    bool IsPolling() const override { return m_pApp->MainFrame() && m_pApp->MainFrame()->IsPolling(); }
    bool DispatchAlways() const override { return m_pApp->DispatchAlways(); }
    bool IsLinking() const override { return m_pApp->IsLinking(); }
    bool IsOnLine() const override { return m_pApp->IsOnLine(); }
    void SetOnLine(bool onLine) override { m_pApp->SetOnLine(onLine); }
    void UpdateTitle() override { m_pApp->UpdateTitle(); }
    bool IsExchangeBusy() const override { return m_pApp->IsExchangeBusy(); }
    void SetExchangeBusy(bool busy) override { m_pApp->SetExchangeBusy(busy); }
    int OperatingConfig() const override { return m_pApp->OperatingConfig(); }
    void SetOperatingConfig(int config) override { m_pApp->SetOperatingConfig(config); }
    void RefreshSetupPage(int page) override { m_pApp->RefreshSetupPage(page); }
    void RefreshConfigurePage(int page) override { m_pApp->RefreshConfigurePage(page); }
    bool IsTwoConfigFrame() const override { return m_pApp->IsTwoConfigFrame(); }
    void SetTwoConfigFrame(bool two) override { m_pApp->SetTwoConfigFrame(two); }
    std::string FilePath() const override { return m_pApp->FilePath(); }
    void SetFilePath(const std::string& path) override { m_pApp->SetFilePath(path); }
    void AddToRecentFileList(const std::string& path) override { m_pApp->AddToRecentFileList(path); }
    void SyncFrameModel() override { m_pApp->SyncFrameModel(); }
    // The hook belongs to this host; the pointer is good only as long as the host lives.
    ICommProgress* Progress() override { return &m_progress; }

private:
    CORVEDITApp* m_pApp;
    CCommProgressHook m_progress;
};

// An empty variable counts as unset. With only HOME=/home/u the result is
// /home/u/.config/ORVEDIT/ORVEDIT.INI. With neither set it is empty, and the recent files are then
// neither loaded nor saved.
std::string DefaultRecentFileStore() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string base = xdg && *xdg ? xdg : (home && *home ? std::string(home) + "/.config" : "");
    return base.empty() ? std::string() : base + "/ORVEDIT/ORVEDIT.INI";
}

}  // namespace

CORVEDITApp* GetApp() { return g_pApp; }

CORVEDITApp::CORVEDITApp() : m_pLinkHost(std::make_unique<CAppLinkHost>(this)) {
    g_pApp = this;
    g_pFrameExchange = new CFrameExchange();
    g_pSerialLink = new CSerialLink();
    g_pConfig = new CConfigImage(1);
    g_pConfigSnapshot = new CConfigImage(0);
    g_pLinkedFrames = new CLinkedFrameDirectory();
    // Both images start out equal, so no difference exists before the first edit.
    g_pConfigSnapshot->CopyFrom(*g_pConfig);
    m_pSettings = new CPcSettings();
    // After the working image: the table's blocks are slices of it.
    InitMessageTable();
    // The earlier host is kept so that the destructor can put it back.
    m_pPreviousLinkHost = SetLinkHost(m_pLinkHost.get());
    m_strRecentFileStore = DefaultRecentFileStore();
}

CORVEDITApp::~CORVEDITApp() {
    // The frame's destructor calls back into MainFrameDestroyed, so this object must still be
    // whole here.
    delete m_pMainFrame;  // normally gone already (ExitInstance)
    m_pMainFrame = nullptr;
    if (m_pSequences) m_pSequences->ClosePort();
    delete g_pFrameExchange;
    g_pFrameExchange = nullptr;
    if (g_pSerialLink) g_pSerialLink->ClosePort();
    delete g_pSerialLink;
    g_pSerialLink = nullptr;
    // Already null when a main frame was destroyed, since MainFrameDestroyed frees the image;
    // deleting null does nothing.
    delete g_pConfig;
    g_pConfig = nullptr;
    delete g_pConfigSnapshot;
    g_pConfigSnapshot = nullptr;
    delete g_pLinkedFrames;
    g_pLinkedFrames = nullptr;
    // Last: the INI file, and only when start-up read it. A failure is told
    // only when it loses what the user set in this run.
    const std::string lost = m_pSettings->SaveAtEnd();
    if (!lost.empty()) platform::AppMessageBox(lost, platform::BoxButtons::Ok, platform::BoxIcon::Error);
    delete m_pSettings;
    m_pSettings = nullptr;
    delete m_pKatakanaFont;
    // The application's own host is a member and dies after this body, so the link must stop
    // pointing to it first.
    SetLinkHost(m_pPreviousLinkHost);
    if (g_pApp == this) g_pApp = nullptr;
}

void CORVEDITApp::SetSheetFactories(EditorSheetFactory setup, EditorSheetFactory configure) {
    m_setupFactory = std::move(setup);
    m_configureFactory = std::move(configure);
}

bool CORVEDITApp::SheetFactoryAvailable(bool setup) const {
    return static_cast<bool>(setup ? m_setupFactory : m_configureFactory);
}

// Returns null when no factory is installed for the sheet; SheetFactoryAvailable tells beforehand.
CEditorSheet* CORVEDITApp::CreateSheet(bool setup, QWidget* parent, int firstPage) {
    const EditorSheetFactory& factory = setup ? m_setupFactory : m_configureFactory;
    return factory ? factory(parent, firstPage) : nullptr;
}

CORVEDITView* CORVEDITApp::ActiveView() const { return m_pMainFrame ? m_pMainFrame->View() : nullptr; }

void CORVEDITApp::MainFrameDestroyed(CMainFrame* frame) {
    // Only the application's current frame takes the working image with it.
    if (frame != m_pMainFrame) return;
    m_pMainFrame = nullptr;
    delete g_pConfig;
    // Code that can run after the window is gone has to test g_pConfig for null, as UpdateTitle
    // and SyncFrameModel do.
    g_pConfig = nullptr;
}

std::string CORVEDITApp::FindProgramDir() const {
    std::string dir = m_strProgramDirOverride;
    if (dir.empty()) dir = QCoreApplication::applicationDirPath().toStdString();
    // File names are appended directly to the result, so it must end in a slash: "/opt/orv"
    // becomes "/opt/orv/".
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// ---- start-up ------------------------------------------------------------------------------

void CORVEDITApp::SetExpert(bool expert) {
    m_bExpert = expert;
    // The version texts show the build of a letter version only under /X.
    SetVersionTextExpert(expert);
}

// Returns false when a command-line job has run or the password check failed; m_endReason then
// tells which, and ExitInstance uses it to decide about the recent files.
bool CORVEDITApp::InitInstance(const std::vector<std::string>& arguments) {
    CAppCommandLineInfo info;
    info.ParseCommandLine(arguments);
    SetExpert(info.m_bExpert);
    m_bLinking = info.m_bLinking;
    m_bDemoLinkMap = info.m_bDemoLinkMap;
    m_bKeepSplash = info.m_bKeepSplash;

    // Loaded before the main frame is made, because its constructor already reads the list for the
    // menu.
    if (!m_strRecentFileStore.empty()) m_recentFiles.Load(m_strRecentFileStore);
    m_bRecentLoaded = true;

    m_pDoc = std::make_unique<CORVEDITDoc>(this);
    m_pMainFrame = new CMainFrame(this);
    platform::SetDialogOwner(m_pMainFrame);
    InstallWindowCommands(this, m_pMainFrame);
    InstallTransfersCommand(*this);

    m_strProgramDir = FindProgramDir();
    if (chdir(m_strProgramDir.c_str()) != 0) {
        // The settings and tables are still found through the full path.
    }
    // The size assumed when no screen is reported.
    DesktopSize desktop{1024, 768};
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = screen->geometry();
        desktop = {r.width(), r.height()};
    }
    std::string settingsProblem;
    m_pSettings->LoadFromIni(m_strProgramDir, desktop, &settingsProblem);
    if (!settingsProblem.empty())
        platform::AppMessageBox(res::LoadString(kSettingsNotRead) + settingsProblem, platform::BoxButtons::Ok,
                                platform::BoxIcon::Error);

    // The window manager restores the window to the rectangle it had when
    // first shown, frame included. Its frame is not known yet: placed by its
    // outer corner with room around it for any frame, the title bar stays on
    // the screen's free area.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // An eighth of the area stays free on each side: 1600 x 800 gives room 200 x 100, so a
        // window of 1200 x 600 placed at (200,100) from the area's corner.
        const QSize room = area.size() / 8;
        m_pMainFrame->resize(area.size() - 2 * room);
        m_pMainFrame->move(area.topLeft() + QPoint(room.width(), room.height()));
    }
    m_pMainFrame->showMaximized();
    m_pMainFrame->update();
    // The splash comes over the main window once that is painted: made
    // before, its window, picture and fonts delay the main window's.
    m_pMainFrame->AfterFirstPaint([this] { CSplashWnd::ShowSplashScreen(m_pMainFrame, m_bKeepSplash); });

    // Command-line jobs run and end the program; they leave the settings and
    // tables as they were.
    if (!info.m_strFirmwareType.empty() || !info.m_strScriptFunction.empty()) {
        CSplashWnd::ShowSplashScreen(m_pMainFrame, m_bKeepSplash);  // the job keeps the event loop from it
        if (!m_pJobs) {
            platform::AppMessageBox(res::LoadString(kNotAvailable), platform::BoxButtons::Ok,
                                    platform::BoxIcon::Error);
            m_nJobExitCode = 1;
        } else if (!info.m_strFirmwareType.empty()) {
            // The firmware job wins when both jobs are given; the script function is then not run.
            m_nJobExitCode = m_pJobs->DownloadFirmware(info.m_strFirmwareType);
        } else {
            m_nJobExitCode = m_pJobs->RunScriptFunction(info.m_strScriptFunction);
        }
        // With this flag cleared the destructor does not write the INI file. The tables need no
        // such step: they are not loaded yet, so m_bTablesLoaded keeps ExitInstance from saving
        // them.
        m_pSettings->m_bRead = false;
        m_endReason = EndReason::Job;
        return false;
    }

    GetNameLists();  // filled now, not at the first page that lists names
    UpdateTitle();
    LoadColumnSizesFile(m_strProgramDir);
    LoadSortOrdersFile(m_strProgramDir);
    for (const TableFile& table : m_tableFiles)
        if (table.load) table.load();
    // ExitInstance saves the tables only when this is set; saving without loading first would
    // replace the files with whatever the program holds.
    m_bTablesLoaded = true;

    // This item goes in every run, the next two only without the linking switch.
    m_pMainFrame->RemoveMenuItem(cmd::ActiveAudioPaths);
    if (!m_bLinking) {
        m_pMainFrame->RemoveMenuItem(cmd::LinkMap);
        m_pMainFrame->RemoveMenuItem(cmd::SetupLinking);
    }

    m_pKatakanaFont = new QFont("Arial_Katakana");
    m_pKatakanaFont->setPointSizeF(7.8);

    m_bExchangeBusy = false;
    // The timer may tick while the password dialog is open; OnTimer returns at once as long as the
    // program is off-line.
    m_pMainFrame->StartPollTimer();

    if (!RunPasswordCheck()) {
        // An early end: the settings, tables and recent files stay as they were.
        m_pSettings->m_bRead = false;
        m_bTablesLoaded = false;
        m_endReason = EndReason::Password;
        return false;
    }
    m_pMainFrame->UpdateCommandUI();
    return true;
}

// True when no password is set. An installed prompt takes the place of the dialog, so the check
// can run without a window.
bool CORVEDITApp::RunPasswordCheck() {
    if (!m_pSettings->HasPassword()) return true;
    std::string entered;
    bool given;
    if (m_passwordPrompt) {
        given = m_passwordPrompt(&entered);
    } else {
        CPasswordDlg dialog;
        given = dialog.exec() == QDialog::Accepted;
        entered = dialog.EnteredText();
    }
    // A cancelled prompt fails whatever text it holds.
    return given && m_pSettings->CheckPassword(entered);
}

int CORVEDITApp::ExitInstance() {
    // This also frees the working image through MainFrameDestroyed, so the saving below runs
    // without it.
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    if (m_bTablesLoaded) {
        SaveColumnSizesFile(m_strProgramDir);
        SaveSortOrdersFile(m_strProgramDir);
        for (const TableFile& table : m_tableFiles)
            if (table.save) table.save();
    }
    // The list is written only after a normal end, not after a job or a failed password.
    if (m_bRecentLoaded && m_endReason == EndReason::None && !m_strRecentFileStore.empty()) {
        std::error_code ec;
        // The error code overload keeps a folder that cannot be created from throwing during
        // shutdown.
        std::filesystem::create_directories(std::filesystem::path(m_strRecentFileStore).parent_path(), ec);
        m_recentFiles.SaveIfChanged();
    }
    // The result of a command-line job is not returned here; it stays in m_nJobExitCode.
    return 0;
}

// ---- state operations ----------------------------------------------------------------------

void CORVEDITApp::SetOnLine(bool onLine) {
    // Stored first, because the command rules below ask for the new state. The title is not
    // touched: callers follow with UpdateTitle.
    m_bOnLine = onLine;
    if (m_pMainFrame) {
        m_pMainFrame->View()->update();
        m_pMainFrame->Indicator()->update();
        m_pMainFrame->UpdateCommandUI();
    }
    if (!onLine) {
        RefreshSetupPage(0);
        RefreshSetupPage(2);  // its frame model list offers what the on-line state allows
    }
}

// Joins program name, file name without its folder, and state with " - ". On-line, the state ends
// in the configuration counted from 1, so m_nOperatingConfig 0 shows as "1.".
QString CORVEDITApp::TitleText() const {
    QString name = m_strFilePath.empty() ? QString::fromStdString(res::LoadString(kTitleUntitled))
                                         : QString::fromStdString(FileNameOf(m_strFilePath));
    QString state;
    if (m_bOnLine)
        state = QString::fromStdString(res::LoadString(kTitleOnLine) + res::LoadString(kTitleCurrentConfig)) +
                QString("%1.").arg(m_nOperatingConfig + 1);
    else
        state = QString::fromStdString(res::LoadString(kTitleOffLine));
    return QString::fromStdString(res::LoadString(kTitleProgram)) + " - " + name + " - " + state;
}

void CORVEDITApp::UpdateTitle() {
    // The path stays the program's own: a file the frame names is only taken
    // over when it was loaded (see the on-line sequence).
    if (g_pConfig)
        m_strConfigName = g_pConfig->SlotText(model::layout::ConfigurationName.first,
                                              model::layout::ConfigurationName.size);
    if (m_pMainFrame) m_pMainFrame->setWindowTitle(TitleText());
}

void CORVEDITApp::SyncFrameModel() {
    if (!g_pConfig) return;
    const std::size_t at = model::layout::FrameModel;
    // Only a mismatch is changed, saved and sent. On a two-configuration frame any other model
    // becomes 2; on a one-configuration frame model 2 becomes 0 and the others stay.
    int model = g_pConfig->Byte(at);
    if (m_bTwoConfigFrame && model != kTwoConfigFrameModel) {
        g_pConfig->SetByte(at, kTwoConfigFrameModel);
        SaveAndSendChanges();
    } else if (!m_bTwoConfigFrame && model == kTwoConfigFrameModel) {
        g_pConfig->SetByte(at, 0);
        SaveAndSendChanges();
    }
}

void CORVEDITApp::SaveAndSendChanges() {
    CORVEDITView* view = ActiveView();
    if (!view) return;
    WaitCursor wait;
    // A save that finds the frame gone goes off-line with the changes unsent.
    const bool wasOnLine = m_bOnLine;
    if (view->OnFileSave() != 1) return;
    if (wasOnLine && (!m_bOnLine || SendChangesToFrame() != 1)) return;
    RefreshAfterLoad();
    if (g_pConfig && g_pConfigSnapshot) g_pConfigSnapshot->CopyFrom(*g_pConfig);
}

static void RefreshPage(CEditorSheet* sheet, CEditorSheet* lastActive, int page) {
    if (!sheet) return;
    // An open sheet gets the mark in any case. The page is activated again at once only when it is
    // the current page of the sheet activated last, so a sheet in the background is not disturbed.
    sheet->MarkPageStale(page);
    if (sheet->GetActiveIndex() == page && sheet == lastActive) sheet->SetActivePage(page);
}

void CORVEDITApp::RefreshSetupPage(int page) { RefreshPage(m_pSetupSheet, m_pLastActiveSheet, page); }

void CORVEDITApp::RefreshConfigurePage(int page) { RefreshPage(m_pConfigSheet, m_pLastActiveSheet, page); }

int CORVEDITApp::ReadLinkData() {
    if (!m_pSequences) return 0;
    return RunExchange([this] { return m_pSequences->ReadLinkData(); });
}

void CORVEDITApp::RefreshAfterLoad() {
    if (m_pSequences) {
        // On-line the link data comes from the frame, off-line from files beside the program and
        // the current configuration, so m_strFilePath must be set before this call.
        if (m_bOnLine) ReadLinkData();
        else m_pSequences->LoadLinkDirectoryFromFiles(m_strProgramDir, m_strFilePath);
    }
    UpdateTitle();
    if (m_pSetupSheet) m_pSetupSheet->RefreshAfterLoad();
    if (m_pConfigSheet) m_pConfigSheet->RefreshAfterLoad();
    m_bModified = false;
    // Copied together with clearing the modified flag, so both say that nothing is pending.
    if (g_pConfig && g_pConfigSnapshot) g_pConfigSnapshot->CopyFrom(*g_pConfig);
    if (m_pMainFrame) m_pMainFrame->UpdateCommandUI();
}

// Returns the exchange's own result, or 0 without running it when there are no sequences or the
// poll is using the link.
int CORVEDITApp::RunExchange(const std::function<int()>& exchange) {
    if (!m_pSequences) return 0;
    if (m_pMainFrame && m_pMainFrame->IsPolling()) return 0;
    // The earlier value is put back rather than false, so an exchange inside another leaves the
    // outer one marked busy. While the mark is set, OnTimer starts no poll.
    const bool previous = m_bExchangeBusy;
    m_bExchangeBusy = true;
    int result = exchange();
    m_bExchangeBusy = previous;
    return result;
}

int CORVEDITApp::SendChangesToFrame() {
    // RunExchange would refuse in the same cases but silently; testing here first lets the user
    // see that nothing was sent.
    if (!m_pSequences || (m_pMainFrame && m_pMainFrame->IsPolling())) {
        ShowError(kSendFailed);
        return 0;
    }
    return RunExchange([this] { return m_pSequences->SendChanges(); });
}

void CORVEDITApp::ClearModified() {
    if (m_pSetupSheet) m_pSetupSheet->ClearModified();
    else if (m_pConfigSheet) m_pConfigSheet->ClearModified();
    m_bModified = false;
}

void CORVEDITApp::MarkChangesApplied() {
    ClearModified();
    // The current content becomes the new base for comparison; unlike RefreshAfterLoad, the sheets
    // are not refilled.
    if (g_pConfig && g_pConfigSnapshot) g_pConfigSnapshot->CopyFrom(*g_pConfig);
}

// The pointer is only compared, not used, so a sheet may report itself while it is being
// destroyed. One sheet can be held in two places, hence no early return.
void CORVEDITApp::SheetClosed(const CEditorSheet* sheet) {
    if (m_pSetupSheet == sheet) m_pSetupSheet = nullptr;
    if (m_pConfigSheet == sheet) m_pConfigSheet = nullptr;
    if (m_pLastActiveSheet == sheet) m_pLastActiveSheet = nullptr;
}

// Same rule as SheetClosed: each place that holds the view is cleared.
void CORVEDITApp::PrintViewClosed(const QWidget* view) {
    if (m_pLabelStripView == view) m_pLabelStripView = nullptr;
    if (m_pReportView == view) m_pReportView = nullptr;
    if (m_pLastPrintView == view) m_pLastPrintView = nullptr;
}

// ---- recent files ----------------------------------------------------------------------------

void CORVEDITApp::AddToRecentFileList(const std::string& path) { m_recentFiles.Add(path); }

void CORVEDITApp::OnRecentFile(int entry) {
    std::string path = m_recentFiles.Entry(entry);
    // Choosing an entry takes the program off-line even if the entry is empty or its file cannot
    // be loaded.
    SetOnLine(false);
    UpdateTitle();
    if (path.empty() || !g_pConfig) return;
    std::string reason;
    // On failure the current path and the recent list stay as they were, and the reason is shown
    // with the message.
    if (g_pConfig->LoadConfigFile(path, 0, &reason) != 1) {
        ShowError(kFileNotOpened, reason);
        return;
    }
    // Set before RefreshAfterLoad, which uses the path for the title and for finding the link
    // directory files.
    m_strFilePath = path;
    AddToRecentFileList(path);
    RefreshAfterLoad();
}
