#pragma once
// The program's one application object: owns the long-lived objects, holds the
// state every subsystem consults (on-line, modified, transfer flag, switches,
// operating configuration, open sheets and windows), runs start-up and
// shut-down. Created after the QApplication, destroyed before it.
#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EditorSheet.h"
#include "app/FrameSequencesSeam.h"
#include "app/RecentFileList.h"
#include "framelink/LinkHost.h"

class CPcSettings;
class CMainFrame;
class CORVEDITView;
class CORVEDITDoc;
class QFont;

class CORVEDITApp : public QObject {
    Q_OBJECT
public:
    // Creates the images (working one with defaults, snapshot a copy), the
    // linked-frame directory and the PC settings.
    CORVEDITApp();
    // Closes the port, frees the owned objects and, last, writes the INI file
    // when start-up read it.
    ~CORVEDITApp() override;

    // ---- start-up and shut-down ---------------------------------------------------
    // arguments: everything after the program name. true to run the event loop.
    bool InitInstance(const std::vector<std::string>& arguments);
    // Writes the .Dat tables when start-up loaded them; the recent-file list.
    int ExitInstance();

    // Folder of the program's own file, ending in '/'. Tests set another one
    // before InitInstance.
    void SetProgramDir(const std::string& dir) { m_strProgramDirOverride = dir; }
    void SetRecentFileStore(const std::string& path) { m_strRecentFileStore = path; }
    void SetFrameSequences(CFrameSequences* sequences) { m_pSequences = sequences; }
    CFrameSequences* FrameSequences() const { return m_pSequences; }
    void SetCommandLineJobs(CCommandLineJobs* jobs) { m_pJobs = jobs; }
    void SetSheetFactories(EditorSheetFactory setup, EditorSheetFactory configure);
    // The program password is asked for by this (modal; returns the typed text,
    // false when the user cancelled). The default runs CPasswordDlg.
    using PasswordPrompt = std::function<bool(std::string* entered)>;
    void SetPasswordPrompt(PasswordPrompt prompt) { m_passwordPrompt = std::move(prompt); }

    // ---- state operations -----------------------------------------------------------
    bool IsOnLine() const { return m_bOnLine; }
    // Redraws the view, the indicator and the commands; going off-line also
    // reloads the Setup pages whose choices depend on the on-line state.
    void SetOnLine(bool onLine);
    void UpdateTitle();
    QString TitleText() const;
    void SyncFrameModel();
    void SaveAndSendChanges();
    void RefreshSetupPage(int page);
    void RefreshConfigurePage(int page);
    void RefreshAfterLoad();
    int ReadLinkData();
    // Runs one exchange of a command under the transfer flag, so the status
    // poll cannot start one in between. Refused (0) when no frame link is
    // installed or when the poll's own exchange is still running (possible
    // only from inside its message box): a command never waits for the poll.
    int RunExchange(const std::function<int()>& exchange);

    // The image differs from what was last saved or sent.
    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }
    // The flag cleared through an open sheet, so that its Apply goes grey as well.
    void ClearModified();
    // Sends the changes to the frame under RunExchange; 1 when they all went.
    // A failure shows one message: the sequence's own, or here the one of a
    // send that could not start.
    int SendChangesToFrame();
    // The changes count as applied: modified flag cleared (through an open
    // sheet), the image copied into the snapshot.
    void MarkChangesApplied();

    // The transfer flag: an exchange started by a command or dialog runs, so
    // the status poll stays out.
    bool IsExchangeBusy() const { return m_bExchangeBusy; }
    void SetExchangeBusy(bool busy) { m_bExchangeBusy = busy; }
    // A diagnostics dialog polls the frame: its replies are dispatched as the poll's.
    bool DispatchAlways() const { return m_bDispatchAlways; }
    void SetDispatchAlways(bool always) { m_bDispatchAlways = always; }
    // The frame's operating configuration, 0-3 ("#1" to "#4"); any other
    // value is not one the frame can name and is ignored.
    int OperatingConfig() const { return m_nOperatingConfig; }
    void SetOperatingConfig(int config) {
        if (config >= 0 && config <= 3) m_nOperatingConfig = config;
    }
    bool IsTwoConfigFrame() const { return m_bTwoConfigFrame; }
    void SetTwoConfigFrame(bool two) { m_bTwoConfigFrame = two; }
    // The configuration file the program saves to; empty while untitled.
    const std::string& FilePath() const { return m_strFilePath; }
    void SetFilePath(const std::string& path) { m_strFilePath = path; }
    // The image's configuration name as of the last title update.
    const std::string& ConfigName() const { return m_strConfigName; }

    // ---- command-line switches (start-up sets them; tests too) -----------------------
    bool IsExpert() const { return m_bExpert; }
    void SetExpert(bool expert);
    bool IsLinking() const { return m_bLinking; }
    void SetLinking(bool linking) { m_bLinking = linking; }
    bool IsDemoLinkMap() const { return m_bDemoLinkMap; }
    void SetDemoLinkMap(bool demo) { m_bDemoLinkMap = demo; }
    bool KeepsSplash() const { return m_bKeepSplash; }
    // Start-up read the .Dat tables, so the end writes them back.
    bool TablesLoaded() const { return m_bTablesLoaded; }

    // ---- open sheets ---------------------------------------------------------------------
    CEditorSheet* Sheet(bool setup) const { return setup ? m_pSetupSheet : m_pConfigSheet; }
    CEditorSheet* SetupSheet() const { return m_pSetupSheet; }
    CEditorSheet* ConfigSheet() const { return m_pConfigSheet; }
    void SetSheet(bool setup, CEditorSheet* sheet) { (setup ? m_pSetupSheet : m_pConfigSheet) = sheet; }
    // The sheet activated last: a refresh of a page reloads it only there.
    CEditorSheet* LastActiveSheet() const { return m_pLastActiveSheet; }
    void SetLastActiveSheet(CEditorSheet* sheet) { m_pLastActiveSheet = sheet; }
    // The sheet is going: no pointer of the application keeps it.
    void SheetClosed(const CEditorSheet* sheet);

    // ---- printable windows ---------------------------------------------------------------
    // The open label-strip view and report window, and which of them File >
    // Print prints (the one that had the focus last).
    QWidget* LabelStripView() const { return m_pLabelStripView; }
    QWidget* ReportView() const { return m_pReportView; }
    QWidget* LastPrintView() const { return m_pLastPrintView; }
    bool PrintableWindowOpen() const { return m_pLabelStripView || m_pReportView; }
    // The view is open and is the one printed.
    void ShowsLabelStrips(QWidget* view) { m_pLabelStripView = m_pLastPrintView = view; }
    void ShowsReport(QWidget* view) { m_pReportView = m_pLastPrintView = view; }
    void SetLastPrintView(QWidget* view) { m_pLastPrintView = view; }
    // The view is going: no pointer of the application keeps it.
    void PrintViewClosed(const QWidget* view);

    // The font of label texts when the settings enable katakana; null before start-up.
    QFont* KatakanaFont() const { return m_pKatakanaFont; }

    // ---- recent files ------------------------------------------------------------------
    void AddToRecentFileList(const std::string& path);
    CRecentFileList& RecentFiles() { return m_recentFiles; }
    // Entry 1-6 of the list: off-line, load, and on success take the path.
    void OnRecentFile(int entry);

    CMainFrame* MainFrame() const { return m_pMainFrame; }
    // Called by the main frame's destructor: the working image goes with it.
    void MainFrameDestroyed(CMainFrame* frame);
    CORVEDITView* ActiveView() const;
    CORVEDITDoc* Document() const { return m_pDoc.get(); }
    CPcSettings* Settings() const { return m_pSettings; }
    const std::string& ProgramDir() const { return m_strProgramDir; }
    bool SheetFactoryAvailable(bool setup) const;
    CEditorSheet* CreateSheet(bool setup, QWidget* parent, int firstPage);

    // What the frame link asks of the application (port settings, flags,
    // title, page marking); installed as the link's host while the object lives.
    ILinkHost& LinkHostAdapter() { return *m_pLinkHost; }

    // Further .Dat tables (the event selection), installed by their owners;
    // loaded after the column widths and sort orders at start-up and saved
    // after them at the end, only when start-up loaded them.
    struct TableFile {
        std::function<void()> load;
        std::function<void()> save;
    };
    void AddTableFile(TableFile file) { m_tableFiles.push_back(std::move(file)); }

    // Set by InitInstance: why start-up ended early (for tests and logs).
    enum class EndReason { None, MainWindow, Job, Password };
    EndReason StartupEndReason() const { return m_endReason; }
    // Exit status of the command-line job (/F or /S) that ended start-up.
    int JobExitCode() const { return m_nJobExitCode; }

private:
    QFont* m_pKatakanaFont = nullptr;
    bool m_bModified = false;
    bool m_bTwoConfigFrame = false;
    CPcSettings* m_pSettings = nullptr;
    std::string m_strProgramDir;
    std::string m_strFilePath;
    std::string m_strConfigName;
    bool m_bOnLine = false;
    bool m_bExchangeBusy = false;
    CEditorSheet* m_pConfigSheet = nullptr;
    CEditorSheet* m_pSetupSheet = nullptr;
    CEditorSheet* m_pLastActiveSheet = nullptr;
    QWidget* m_pLastPrintView = nullptr;
    QWidget* m_pLabelStripView = nullptr;
    QWidget* m_pReportView = nullptr;
    int m_nOperatingConfig = 0;
    bool m_bExpert = false;
    bool m_bDemoLinkMap = false;
    bool m_bKeepSplash = false;
    bool m_bLinking = false;
    bool m_bDispatchAlways = false;
    bool m_bTablesLoaded = false;
    EndReason m_endReason = EndReason::None;
    int m_nJobExitCode = 0;

    bool RunPasswordCheck();
    std::string FindProgramDir() const;

    std::unique_ptr<CORVEDITDoc> m_pDoc;
    CMainFrame* m_pMainFrame = nullptr;
    CFrameSequences* m_pSequences = nullptr;
    CCommandLineJobs* m_pJobs = nullptr;
    EditorSheetFactory m_setupFactory, m_configureFactory;
    PasswordPrompt m_passwordPrompt;
    std::vector<TableFile> m_tableFiles;
    CRecentFileList m_recentFiles;
    std::string m_strProgramDirOverride;
    std::string m_strRecentFileStore;
    bool m_bRecentLoaded = false;
    std::unique_ptr<ILinkHost> m_pLinkHost;
    ILinkHost* m_pPreviousLinkHost = nullptr;
};

// The application object, or null outside its lifetime.
CORVEDITApp* GetApp();
