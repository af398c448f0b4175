#pragma once
// The main window: menus, toolbar, status bar with the on-line indicator, the
// view in the middle, and the 900 ms status poll that takes the program
// off-line when the frame stops answering.
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <map>

class CORVEDITApp;
class CORVEDITView;
class COnlineIndicatorWnd;
class QAction;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CORVEDITApp* app);
    ~CMainFrame() override;

    CORVEDITView* View() const { return m_pView; }
    COnlineIndicatorWnd* Indicator() const { return m_pIndicator; }
    QToolBar* ToolBar() const { return m_pToolBar; }

    // ---- status poll -------------------------------------------------------------
    void StartPollTimer();
    bool IsPollTimerRunning() const { return m_pollTimer.isActive(); }
    bool IsPolling() const { return m_bPolling; }
    // One tick of the poll (the timer calls it; tests call it directly).
    void OnTimer();

    // ---- commands -----------------------------------------------------------------
    QAction* Action(int command) const;
    // Runs the command as the menu or toolbar would, when it is enabled.
    bool RunCommand(int command);
    // Enables, checks and (for the recent files) fills the actions by their
    // update rules.
    void UpdateCommandUI();
    // Removes a command's menu item (start-up trims Link Map, Linking, Active
    // Audio Paths).
    void RemoveMenuItem(int command);
    QMenu* TopMenu(int index) const;

    // The colours dialog (off-line, on-line colour in and out; true on OK),
    // installed by its owner; without it the colour commands are disabled.
    using ColorsDialogFn = std::function<bool(std::uint32_t& offLine, std::uint32_t& onLine)>;
    void SetColorsDialog(ColorsDialogFn dialog) { m_colorsDialog = std::move(dialog); }
    const ColorsDialogFn& ColorsDialog() const { return m_colorsDialog; }

    // Runs job in the turn of the event loop after this window's first paint
    // (in the next turn when it was painted already): work the first sight of
    // the window does not need waits for it.
    void AfterFirstPaint(std::function<void()> job);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    QAction* MakeAction(int command, const QString& text);
    void FillRecentFiles();
    // After the closing question agreed: the sheets and every other window
    // of the program close with this one.
    void CloseOwnedWindows();

    CORVEDITApp* m_pApp;
    CORVEDITView* m_pView = nullptr;
    COnlineIndicatorWnd* m_pIndicator = nullptr;
    QToolBar* m_pToolBar = nullptr;
    std::map<int, QAction*> m_actions;
    std::vector<QAction*> m_recentActions;
    QAction* m_pRecentSeparator = nullptr;
    std::vector<QMenu*> m_menus;
    QTimer m_pollTimer;
    bool m_bPolling = false;
    int m_nPollWatchdog = 0;
    QPoint m_lastClientPos;
    bool m_bHaveClientPos = false;
    ColorsDialogFn m_colorsDialog;
    bool m_bPainted = false;
    std::vector<std::function<void()>> m_afterFirstPaint;
};
