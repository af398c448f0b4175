#pragma once
// A started application in a temporary program folder, with scripted message
// boxes, scripted file dialogs and a scripted frame link.
#include <QAction>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "app/Commands.h"
#include "app/EditorSheet.h"
#include "app/FileDialogs.h"
#include "app/FrameSequencesSeam.h"
#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "app/OrveditView.h"
#include "app/OnlineIndicatorWnd.h"
#include "app/OrveditDoc.h"
#include "app/PcSettings.h"
#include "model/ConfigImage.h"
#include "model/ImageLayout.h"
#include "model/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "tests/support/TempDir.h"

// Answers the sequences as a frame would, and records what was asked and
// whether the transfer flag was held meanwhile.
class ScriptedLink : public CFrameSequences {
public:
    // A result of 1 stands for success, so each exchange succeeds unless the test sets another
    // value.
    int goOnLineResult = 1;
    int sendChangesResult = 1;
    int fileNameResult = 1;
    int readLinkResult = 1;
    PollAnswer pollAnswer{1, '2', false};
    std::function<void()> duringPoll;       // runs inside the poll's exchange
    std::function<void()> duringGoOnLine;

    int goOnLineCalls = 0, sendChangesCalls = 0, fileNameCalls = 0, pollCalls = 0, readLinkCalls = 0,
        linkFilesCalls = 0, clearLinkChangedCalls = 0, closePortCalls = 0;
    // Can only change from true to false, and stays true when no exchange ran. A test should
    // therefore check a call counter beside it.
    bool busyDuringExchange = true;  // every exchange so far ran under the flag
    std::string lastFileNameSent;

    int GoOnLine() override {
        ++goOnLineCalls;
        NoteBusy();
        if (duringGoOnLine) duringGoOnLine();
        return goOnLineResult;
    }
    int SendChanges() override {
        ++sendChangesCalls;
        NoteBusy();
        // As the real send, which tells its own failure.
        if (sendChangesResult != 1) ShowError(58424);
        return sendChangesResult;
    }
    int SendFileNameBlock() override {
        ++fileNameCalls;
        NoteBusy();
        // Taken from the image at the moment of the call, so later changes to the name do not
        // alter the record. An image must be loaded.
        lastFileNameSent = g_pConfig->GetTemplateFileName();
        return fileNameResult;
    }
    PollAnswer PollFrameStatus() override {
        ++pollCalls;
        // Runs before the answer is copied, so the hook can still change pollAnswer for this same
        // poll. Polls are counted but not checked for the busy flag.
        if (duringPoll) duringPoll();
        return pollAnswer;
    }
    void ClearLinkChanged() override {
        ++clearLinkChangedCalls;
        // Later polls stop reporting a link change until the test sets the flag again.
        pollAnswer.linkChanged = false;
    }
    int ReadLinkData() override {
        ++readLinkCalls;
        return readLinkResult;
    }
    void LoadLinkDirectoryFromFiles(const std::string&, const std::string&) override { ++linkFilesCalls; }
    void ClosePort() override { ++closePortCalls; }

private:
    // A missing application counts as not busy, so an exchange outside its lifetime also shows up
    // as a failure.
    void NoteBusy() {
        if (!GetApp() || !GetApp()->IsExchangeBusy()) busyDuringExchange = false;
    }
};

// Each question returns the path set beforehand without consuming it, so repeated questions get
// the same answer. The paths start empty.
class ScriptedFiles : public CFileDialogs {
public:
    std::string openPath, savePath, deletePath;
    int openAsked = 0, saveAsked = 0, deleteAsked = 0;
    QWidget* lastOwner = nullptr;  // the window the last question was asked for
    std::string AskOpenPath(QWidget* owner) override {
        ++openAsked;
        lastOwner = owner;
        return openPath;
    }
    std::string AskSavePath(QWidget* owner) override {
        ++saveAsked;
        lastOwner = owner;
        return savePath;
    }
    std::string AskDeletePath(QWidget* owner) override {
        ++deleteAsked;
        lastOwner = owner;
        return deletePath;
    }
};

// A sheet that only records what the shell asks of it.
class RecordingSheet : public CEditorSheet {
public:
    int active = 0;
    std::vector<int> stale, activated, current;
    int clearModifiedCalls = 0, refreshCalls = 0, layoutCalls = 0;
    void MarkPageStale(int page) override { stale.push_back(page); }
    void MarkPageCurrent(int page) override { current.push_back(page); }
    int GetActiveIndex() const override { return active; }
    // Updates the active index as well as the record, so GetActiveIndex agrees with the last page
    // asked for.
    void SetActivePage(int page) override {
        active = page;
        activated.push_back(page);
    }
    void ClearModified() override {
        ++clearModifiedCalls;
        // Clears the application's flag too, so code that relies on the sheet for this sees the
        // flag go down.
        if (GetApp()) GetApp()->SetModified(false);
    }
    void RefreshAfterLoad() override { ++refreshCalls; }
    void LayoutSheetButtons() override { ++layoutCalls; }
    QWidget* Window() override { return nullptr; }
};

// The application keeps plain pointers to link and files. Both are declared before app and so
// outlive it, even when Stop was not called. A derived fixture that overrides TearDown has to stop
// the application itself or call this one.
class AppTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    platform::ScriptedMessageBoxes boxes;
    ScriptedLink link;
    ScriptedFiles files;
    std::unique_ptr<CORVEDITApp> app;
    bool started = false;

    void TearDown() override { Stop(); }

    std::string ProgramDir() const { return dir.path().string() + "/"; }

    // Makes the application object; Start() then runs start-up.
    void Create(bool withLink = true) {
        app = std::make_unique<CORVEDITApp>();
        app->SetProgramDir(ProgramDir());
        app->SetRecentFileStore(dir.file("profile/ORVEDIT.INI"));
        if (withLink) app->SetFrameSequences(&link);
    }
    // Creates the application only if the test has not done so, which leaves room for settings
    // between Create and Start. After an explicit Create, withLink has no effect here.
    bool Start(std::vector<std::string> args = {}, bool withLink = true) {
        if (!app) Create(withLink);
        started = app->InitInstance(args);
        // Start-up can end without a main window, and View() would then dereference null.
        if (app->MainFrame()) View()->SetFileDialogs(&files);
        return started;
    }
    // May be called repeatedly: a test can stop early or start afresh, and TearDown then finds
    // nothing left to do.
    void Stop() {
        if (!app) return;
        app->ExitInstance();
        app.reset();
    }

    CMainFrame* Frame() const { return app->MainFrame(); }
    CORVEDITView* View() const { return app->MainFrame()->View(); }
    QString Title() const { return Frame()->windowTitle(); }
    bool Enabled(int command) {
        // Action states are brought up to date first; otherwise the answer could date from before
        // the test's last step.
        Frame()->UpdateCommandUI();
        QAction* a = Frame()->Action(command);
        return a && a->isEnabled();
    }

    // A configuration file as the model writes it, with a name of its own.
    std::string MakeConfigFile(const std::string& name, const std::string& configName) {
        // Works on an image of its own, so the file can hold a different name from the one in the
        // global image.
        CConfigImage image(1);
        image.SetSlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size,
                          configName);
        std::string path = dir.file(name);
        std::string reason;
        EXPECT_EQ(image.SaveConfigFile(path, &reason), 1) << reason;
        return path;
    }
    std::string ConfigNameInImage() const {
        return g_pConfig->SlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size);
    }
    // A change made the way a page makes it.
    void ChangeImage(const std::string& configName) {
        g_pConfig->SetSlotText(model::layout::ConfigurationName.first, model::layout::ConfigurationName.size,
                               configName);
        app->SetModified(true);
    }
    // A failed assertion returns from this helper only, and the calling test goes on. It needs the
    // scripted link, because the result is set there.
    void GoOnLine() {
        link.goOnLineResult = 1;
        View()->OnOnLine();
        ASSERT_TRUE(app->IsOnLine());
    }
};
