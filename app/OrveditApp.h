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
#include "model/CodeTables.h"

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
    int IsOnLine() const { return m_bOnLine; }
    void SetOnLine(int state);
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
    // Sends the changes to the frame under RunExchange; 1 when they all went.
    // A failure shows one message: the sequence's own, or here the one of a
    // send that could not start.
    int SendChangesToFrame();
    // The changes count as applied: modified flag cleared (through an open
    // sheet, which also disables Apply), the image copied into the snapshot.
    void MarkChangesApplied();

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

    // ---- members (read and written directly by the other subsystems) -------------------
    QFont* m_pKatakanaFont = nullptr;
    int m_bModified = 0;
    unsigned char m_bTwoConfigFrame = 0;
    CPcSettings* m_pSettings = nullptr;
    std::string m_strProgramDir;
    std::string m_strFilePath;
    std::string m_strConfigName;
    int m_bOnLine = 0;
    unsigned char m_bExchangeBusy = 0;
    CEditorSheet* m_pConfigSheet = nullptr;
    CEditorSheet* m_pSetupSheet = nullptr;
    CEditorSheet* m_pLastActiveSheet = nullptr;
    QWidget* m_pLastPrintView = nullptr;
    QWidget* m_pLabelStripView = nullptr;
    QWidget* m_pReportView = nullptr;
    int m_nOperatingConfig = 0;
    int m_bExpert = 0;
    unsigned char m_bDemoLinkMap = 0;
    unsigned char m_bKeepSplash = 0;
    unsigned char m_bLinking = 0;
    unsigned char m_bDispatchAlways = 0;
    unsigned char m_bTablesLoaded = 0;
    NameList PortFunctionNames, CardNames, XpApKeyNames, InterfaceNames;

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
    EndReason m_endReason = EndReason::None;
    // Exit status of the command-line job (/F or /S) that ended start-up.
    int m_nJobExitCode = 0;
    int JobExitCode() const { return m_nJobExitCode; }

private:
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
