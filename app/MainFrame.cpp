/*
 * Builds the main window from layout tables and routes its menu, toolbar and shortcut commands
 * through one map from command id to action. A triggered action reaches RunCommand, which
 * refreshes the command states, handles a few commands itself and hands the rest to the view. A
 * timer asks the frame for its status and takes the program off-line when the answer is not the
 * expected one. The menus must be built before the toolbar, which reuses their actions, and
 * closing the window closes the sheets and other windows with it.
 */
#include "app/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPixmap>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include "app/Commands.h"
#include "app/OnlineIndicatorWnd.h"
#include "app/OrveditApp.h"
#include "app/OrveditDoc.h"
#include "app/OrveditView.h"
#include "platform/gui/PropertySheet.h"
#include "res/StringTable.h"

namespace {

constexpr int kPollIntervalMs = 900;
// Compared as a character: the digit '2', not the number 2.
constexpr int kFrameAlive = '2';

// Status text and tooltip of a command from its prompt string.
void ApplyPrompt(QAction* action, int command) {
    QString prompt = QString::fromStdString(res::LoadString(static_cast<unsigned>(command)));
    if (prompt.isEmpty()) return;
    // A prompt "Opens a file\nOpen" gives the status tip "Opens a file" and the tooltip "Open".
    // Without a line break the whole prompt is the status tip and the tooltip stays untouched.
    int nl = prompt.indexOf('\n');
    action->setStatusTip(nl < 0 ? prompt : prompt.left(nl));
    if (nl >= 0) action->setToolTip(prompt.mid(nl + 1));
}

}  // namespace

// The application stores its main frame pointer only after this constructor returns, so code
// called from here must not count on it.
CMainFrame::CMainFrame(CORVEDITApp* app) : m_pApp(app) {
    setObjectName("MainFrame");
    m_pView = new CORVEDITView(app, this);
    setCentralWidget(m_pView);
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &CMainFrame::OnTimer);
    // Needs the view, the actions and the toolbar, so it comes after all of them.
    UpdateCommandUI();
}

CMainFrame::~CMainFrame() {
    m_pollTimer.stop();
    // The sheets are gone with the window; the working image goes with it.
    m_pApp->SetSheet(true, nullptr);
    m_pApp->SetSheet(false, nullptr);
    m_pApp->SetLastActiveSheet(nullptr);
    // Frees the working image, so it comes last. The view and the other child widgets are
    // destroyed after this body and can no longer reach the image or the frame through the
    // application.
    m_pApp->MainFrameDestroyed(this);
}

QAction* CMainFrame::MakeAction(int command, const QString& text) {
    auto* action = new QAction(text, this);
    action->setData(command);
    ApplyPrompt(action, command);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    // One action per command: making a command twice leaves only the later action here, and
    // UpdateCommandUI no longer reaches the earlier one.
    m_actions[command] = action;
    return action;
}

void CMainFrame::BuildMenus() {
    for (const MenuDef& def : MainMenuLayout()) {
        QMenu* menu = menuBar()->addMenu(def.title);
        m_menus.push_back(menu);
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        for (const MenuItemDef& item : def.items) {
            if (item.command == 0) {
                menu->addSeparator();
            } else if (item.command == cmd::RecentFile1) {
                // One layout entry becomes six hidden actions with consecutive ids;
                // FillRecentFiles shows those that have a path.
                for (int n = 0; n < 6; ++n) {
                    QAction* a = MakeAction(cmd::RecentFile1 + n, QString());
                    a->setVisible(false);
                    menu->addAction(a);
                    m_recentActions.push_back(a);
                }
            } else {
                QAction* a = MakeAction(item.command, item.text);
                if (item.shortcut) a->setShortcut(QKeySequence(item.shortcut));
                menu->addAction(a);
            }
        }
    }
    // Both commands must be in the menu layout, since operator[] would insert a null pointer for a
    // missing one. They stay checkable for good; UpdateCommandUI only sets their marks.
    m_actions[cmd::ViewToolbar]->setCheckable(true);
    m_actions[cmd::ViewStatusBar]->setCheckable(true);
    // The help key and context help reach their handlers from anywhere in the window.
    QAction* help = MakeAction(cmd::Help, "Help");
    help->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(help);
    QAction* contextHelp = MakeAction(cmd::ContextHelp, "Context Help");
    contextHelp->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    addAction(contextHelp);
}

void CMainFrame::BuildToolBar() {
    m_pToolBar = addToolBar("Toolbar");
    m_pToolBar->setObjectName("ToolBar");
    m_pToolBar->setIconSize(QSize(res::kToolbarPictureWidth, res::kToolbarPictureHeight));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolButtonDef& def : ToolbarLayout()) {
        if (def.command == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        // Sharing the menu's action keeps the enabled state of item and button the same.
        QAction* a = Action(def.command);
        if (!a) {
            QString prompt = QString::fromStdString(res::LoadString(static_cast<unsigned>(def.command)));
            // Takes the part after the line break. Without one, indexOf gives -1 and mid(0) is the
            // whole prompt.
            a = MakeAction(def.command, prompt.mid(prompt.indexOf('\n') + 1));
        }
        a->setIcon(QIcon(QPixmap::fromImage(res::DrawToolbarPicture(def.picture))));
        m_pToolBar->addAction(a);
    }
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->showMessage(QString::fromStdString(res::LoadString(57345)));
    m_pIndicator = new COnlineIndicatorWnd(m_pApp, bar);
    bar->addPermanentWidget(m_pIndicator);
    for (unsigned id : {59137u, 59138u, 59139u}) {
        auto* pane = new QLabel(QString::fromStdString(res::LoadString(id)), bar);
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
    }
}

QAction* CMainFrame::Action(int command) const {
    auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu* CMainFrame::TopMenu(int index) const {
    return index >= 0 && index < static_cast<int>(m_menus.size()) ? m_menus[static_cast<std::size_t>(index)] : nullptr;
}

// Not meant for the recent-file commands: m_recentActions would keep pointing at the deleted
// action. deleteLater keeps the action alive until control is back in the event loop, even if its
// own signal led here.
void CMainFrame::RemoveMenuItem(int command) {
    QAction* a = Action(command);
    if (!a) return;
    for (QMenu* menu : m_menus) menu->removeAction(a);
    m_pToolBar->removeAction(a);
    m_actions.erase(command);
    a->deleteLater();
}

void CMainFrame::FillRecentFiles() {
    CRecentFileList& list = m_pApp->RecentFiles();
    for (int n = 0; n < static_cast<int>(m_recentActions.size()); ++n) {
        std::string path = list.Entry(n + 1);
        QAction* a = m_recentActions[static_cast<std::size_t>(n)];
        a->setVisible(!path.empty());
        // The number goes in first and the path last, so a "%1" inside a path is not taken for a
        // placeholder. Entry 1 reads "&1 " and its path, with 1 as the access key.
        a->setText(QString("&%1 %2").arg(n + 1).arg(QString::fromStdString(path)));
    }
}

void CMainFrame::UpdateCommandUI() {
    FillRecentFiles();
    for (auto& [command, action] : m_actions) {
        if (command >= cmd::RecentFile1 && command <= cmd::RecentFile6) continue;
        if (command == cmd::ViewToolbar) {
            // isVisibleTo tells whether the bar would show along with the window, so the mark is
            // right even before the window itself is shown.
            action->setChecked(m_pToolBar && m_pToolBar->isVisibleTo(this));
            continue;
        }
        if (command == cmd::ViewStatusBar) {
            action->setChecked(statusBar()->isVisibleTo(this));
            continue;
        }
        if (command == cmd::AppExit) continue;
        action->setEnabled(m_pView->IsCommandEnabled(command));
        // A page item carries a mark only while its page is shown: a
        // checkable action would show an empty box beside every other item.
        const bool checked = m_pView->IsCommandChecked(command);
        action->setCheckable(checked);
        action->setChecked(checked);
    }
}

bool CMainFrame::RunCommand(int command) {
    UpdateCommandUI();  // the rules decide on the state of this moment
    QAction* a = Action(command);
    // A command without an action is not refused here; the view's own check below decides.
    if (a && !a->isEnabled()) return false;
    if (command >= cmd::RecentFile1 && command <= cmd::RecentFile6) {
        m_pApp->OnRecentFile(command - cmd::RecentFile1 + 1);
    } else if (command == cmd::AppExit) {
        // The closing question may still refuse; the command counts as run either way.
        close();
    } else if (command == cmd::ViewToolbar) {
        m_pToolBar->setVisible(!m_pToolBar->isVisible());
    } else if (command == cmd::ViewStatusBar) {
        statusBar()->setVisible(!statusBar()->isVisible());
    } else if (!m_pView->IsCommandEnabled(command) || !m_pView->OnCommand(command)) {
        return false;
    }
    UpdateCommandUI();
    return true;
}

// ---- status poll --------------------------------------------------------------------------

void CMainFrame::StartPollTimer() {
    if (!m_pollTimer.isActive()) m_pollTimer.start();
}

void CMainFrame::OnTimer() {
    // The poll can run a nested event loop, in which the timer keeps ticking; this flag stops a
    // second poll from starting inside the first.
    if (m_bPolling) {
        // A tick inside the poll's own message box: only the watchdog runs.
        if (m_nPollWatchdog > 0 && --m_nPollWatchdog == 0) {
            m_pApp->SetOnLine(false);
            m_pApp->UpdateTitle();
        }
        return;
    }
    CFrameSequences* link = m_pApp->FrameSequences();
    if (!m_pApp->IsOnLine() || m_pApp->IsExchangeBusy() || !link) return;
    m_bPolling = true;
    // Two ticks inside the poll count this down to 0, so after about 1.8 seconds without an end
    // the program goes off-line.
    m_nPollWatchdog = 2;
    CFrameSequences::PollAnswer answer = link->PollFrameStatus();
    if (answer.result == 1 && answer.status == kFrameAlive) {
        // The poll starts only while on-line, so this holds only if the state changed during the
        // poll, for example by the watchdog; the good answer takes that back.
        if (!m_pApp->IsOnLine()) {
            m_pApp->SetOnLine(true);
            m_pApp->UpdateTitle();
        }
        if (answer.linkChanged) {
            // Called on the link itself because the application's ReadLinkData goes through
            // RunExchange, which returns 0 during a poll.
            link->ReadLinkData();  // part of the poll's own exchange
            m_pApp->RefreshConfigurePage(3);
            link->ClearLinkChanged();
        }
    } else {
        m_pApp->SetOnLine(false);
        m_pApp->UpdateTitle();
    }
    m_bPolling = false;
    UpdateCommandUI();
}

// ---- first paint --------------------------------------------------------------------------

void CMainFrame::AfterFirstPaint(std::function<void()> job) {
    if (!m_bPainted) {
        m_afterFirstPaint.push_back(std::move(job));
        return;
    }
    // With this window as context, the job is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, std::move(job));
}

bool CMainFrame::event(QEvent* event) {
    // The base class paints first, so the jobs are queued only once the window has been drawn.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !m_bPainted) {
        m_bPainted = true;
        for (std::function<void()>& job : m_afterFirstPaint) QTimer::singleShot(0, this, std::move(job));
        m_afterFirstPaint.clear();
    }
    return handled;
}

// ---- closing and moving ------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
    CORVEDITDoc* doc = m_pApp->Document();
    if (doc && !doc->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    // Stopped before the windows close, so no poll starts while they go.
    m_pollTimer.stop();
    CloseOwnedWindows();
    event->accept();
}

void CMainFrame::CloseOwnedWindows() {
    // The question above decided about the changes: the sheets must not ask
    // again, and no window may stay open without its main window (it would
    // also keep the program from ending).
    for (CEditorSheet* sheet : {m_pApp->SetupSheet(), m_pApp->ConfigSheet()})
        if (sheet) sheet->CloseWithMainWindow();
    // Closing one window may delete another; a QPointer turns null then and the entry is skipped.
    // A window that refuses to close is hidden.
    QList<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) others.append(w);
    for (const QPointer<QWidget>& w : others)
        if (w && w->isVisible() && !w->close()) w->hide();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    QPoint now = mapToGlobal(QPoint(0, 0));
    // The first move has no earlier position to compare with and only records one. Later, a move
    // from (100,50) to (130,45) shifts each open sheet by (30,-5).
    if (m_bHaveClientPos) {
        QPoint delta = now - m_lastClientPos;
        for (CEditorSheet* sheet : {m_pApp->SetupSheet(), m_pApp->ConfigSheet()}) {
            if (!sheet || !sheet->Window() || delta.isNull()) continue;
            QWidget* w = sheet->Window();
            // A maximised or minimised sheet stays where the window manager has it.
            if (auto* propertySheet = qobject_cast<CPropertySheet*>(w)) propertySheet->MoveBy(delta.x(), delta.y());
            else w->move(w->pos() + delta);
        }
    }
    // Recorded even with no sheet open, so a sheet opened later moves only by what follows.
    m_lastClientPos = now;
    m_bHaveClientPos = true;
}
