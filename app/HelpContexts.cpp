/*
 * Turns a help request into a help topic and shows it. An id, given directly or found from a
 * clicked widget, is reduced to a table key, with the open sheets deciding what a general request
 * means; the key then yields a topic, help on help or the finder. Context-help mode puts an event
 * filter on the whole application, and the next suitable click supplies the id. That mode must be
 * left before the topic is shown, while the separate flag that influences the key has to last
 * until the lookup.
 */
#include "app/HelpContexts.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <utility>

#include "app/EditorSheet.h"
#include "app/OrveditApp.h"
#include "platform/gui/HelpService.h"

namespace help {

namespace {

// Keys are matched exactly and the first matching row wins, so a second row with the same key
// would never be reached.
struct ContextRow {
    unsigned key;
    int context;
};

// Menu commands, toolbar buttons, dialogs and pages that share a topic share a row's context.
constexpr ContextRow kContextTable[] = {
    {32791, 1503}, {32820, 1503},                 // On-Line (menu, toolbar)
    {32790, 1504},                                // Go Off-Line
    {57600, 1505}, {57601, 1506}, {32822, 1507},  // New, Open, Close
    {57603, 1508}, {57604, 1509},                 // Save, Save As
    {32802, 1510}, {32821, 1510}, {236, 1510},    // Transfers (menu, toolbar, dialog)
    {32795, 1511}, {111, 1511},                   // Reports
    {32793, 1512}, {109, 1512},                   // PC Setup
    {57607, 1514}, {57606, 1515},                 // Print, Print Setup
    {57616, 1516}, {57617, 1516}, {57618, 1516}, {57619, 1516}, {57620, 1516}, {57621, 1516},
    {57665, 1517},                                // Exit
    {32778, 1521}, {32825, 1521}, {194, 1521},    // Hardware and Labels
    {32774, 1543}, {188, 1543},                   // Configure Attachments
    {32801, 1553}, {195, 1553},                   // System Preferences
    {32772, 1569}, {186, 1569},                   // Applications
    {32781, 1570}, {190, 1570},                   // Groups
    {32804, 1571}, {193, 1571},                   // Setup Attachments
    {32786, 1572}, {32823, 1572}, {184, 1572},    // Key Assignments
    {32776, 1581}, {32824, 1581}, {185, 1581},    // DTMF Access
    {32800, 1591}, {192, 1591},                   // Local Preferences
    {32775, 1642}, {189, 1642},                   // Global Advanced
    {32779, 1654}, {191, 1654},                   // Local Advanced
    {32782, 1667}, {183, 1667},                   // Hardware Status
    {32827, 1677}, {243, 1677},                   // Event Log
    {57666, 1684}, {57669, 1684}, {57670, 1684},  // Help Topics, context help, help
    {57664, 20}, {100, 20},                       // About
    {59392, 21},                                  // toolbar
    {59393, 33},                                  // status bar
    {kSetupSheetKey, 17},
    {kConfigureSheetKey, 18},
};

// Indexed by page number, so the order must follow the sheet's pages: page 1 gives key 193, which
// the table maps to context 1571.
constexpr std::array<unsigned, 3> kSetupPageKeys = {194, 193, 195};
constexpr std::array<unsigned, 8> kConfigurePageKeys = {186, 190, 188, 184, 185, 192, 189, 191};

bool IsGeneralRequest(unsigned helpId) {
    return helpId == 0 || helpId == kMainWindowHelpId || helpId == kCaptionHelpId;
}

}  // namespace

std::optional<int> ContextForKey(unsigned key) {
    for (const ContextRow& row : kContextTable)
        if (row.key == key) return row.context;
    return std::nullopt;
}

// A page number out of range falls back to the sheet's own key and so to its general topic,
// context 17.
unsigned SetupPageKey(int page) {
    if (page < 0 || page >= static_cast<int>(kSetupPageKeys.size())) return kSetupSheetKey;
    return kSetupPageKeys[static_cast<std::size_t>(page)];
}

unsigned ConfigurePageKey(int page) {
    if (page < 0 || page >= static_cast<int>(kConfigurePageKeys.size())) return kConfigureSheetKey;
    return kConfigurePageKeys[static_cast<std::size_t>(page)];
}

// A specific id is cut to its low 16 bits, the form the table rows use. A general one depends on
// the open sheets: with only Setup open on page 0, the main window's id gives 194 outside context
// help and kSetupSheetKey within it.
unsigned HelpKey(unsigned helpId, const SheetState& sheets, bool contextHelpMode) {
    if (!IsGeneralRequest(helpId)) return helpId & 0xFFFF;
    if (!sheets.setupOpen && !sheets.configureOpen) return helpId;
    // With both sheets open the last active one decides; with one open, that one is taken whatever
    // was active last.
    const bool setup = sheets.setupOpen && (!sheets.configureOpen || sheets.setupLastActive);
    if (helpId == kMainWindowHelpId && !contextHelpMode)
        return setup ? SetupPageKey(sheets.setupPage) : ConfigurePageKey(sheets.configurePage);
    return setup ? kSetupSheetKey : kConfigureSheetKey;
}

// The table is asked first, so help on help and the finder are reached only by keys without a row.
// The 0 in their results is a filler, not a context.
HelpTarget ResolveHelp(unsigned helpId, const SheetState& sheets, bool contextHelpMode) {
    const unsigned key = HelpKey(helpId, sheets, contextHelpMode);
    if (std::optional<int> context = ContextForKey(key)) return {HelpAction::Context, *context};
    if (key == kHelpOnHelpKey) return {HelpAction::HelpOnHelp, 0};
    return {HelpAction::Finder, 0};
}

SheetState CurrentSheetState() {
    SheetState s;
    CORVEDITApp* app = GetApp();
    if (!app) return s;
    s.setupOpen = app->SetupSheet() != nullptr;
    s.configureOpen = app->ConfigSheet() != nullptr;
    // Without the setupOpen test, two null pointers would compare equal and a closed sheet would
    // count as last active.
    s.setupLastActive = s.setupOpen && app->LastActiveSheet() == app->SetupSheet();
    if (s.setupOpen) s.setupPage = app->SetupSheet()->GetActiveIndex();
    if (s.configureOpen) s.configurePage = app->ConfigSheet()->GetActiveIndex();
    return s;
}

namespace {

unsigned CommandHelpId(const QAction* action) {
    if (!action) return 0;
    bool ok = false;
    int command = action->data().toInt(&ok);
    // Actions whose data is missing, not a number or not positive give 0, which lets the caller go
    // on to the surrounding widgets.
    return ok && command > 0 ? kCommandBase + static_cast<unsigned>(command) : 0;
}

}  // namespace

unsigned HelpIdForWidget(QWidget* w, QPoint pos) {
    if (!w) return 0;
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        if (unsigned id = CommandHelpId(menu->actionAt(pos))) return id;
    }
    if (auto* button = qobject_cast<QToolButton*>(w)) {
        if (unsigned id = CommandHelpId(button->defaultAction())) return id;
    }
    // The nearest ancestor with an answer wins, and on one widget a help id property comes before
    // the widget's type.
    for (QWidget* at = w; at; at = at->parentWidget()) {
        QVariant named = at->property(kHelpIdProperty);
        if (named.isValid()) return named.toUInt();
        if (qobject_cast<QToolBar*>(at)) return kCommandBase + 59392;
        if (qobject_cast<QStatusBar*>(at)) return kCommandBase + 59393;
        if (qobject_cast<QMainWindow*>(at)) return kMainWindowHelpId;
        // Stops at the first window, since a dialog's parent can be the main window, whose id
        // would otherwise be returned for a dialog without one. The main window is itself a
        // window, so its test has to come before this.
        if (at->isWindow()) break;
    }
    return 0;
}

HelpTarget CHelpContexts::WinHelp(unsigned helpId) { return WinHelp(helpId, CurrentSheetState()); }

HelpTarget CHelpContexts::WinHelp(unsigned helpId, const SheetState& sheets) {
    HelpTarget target = ResolveHelp(helpId, sheets, m_bContextHelp);
    platform::HelpService& service = platform::CurrentHelpService();
    switch (target.action) {
    case HelpAction::Context:
        service.ShowContext(target.context);
        // Cleared only after ResolveHelp has used it to choose the key.
        m_bContextHelp = false;
        break;
    case HelpAction::HelpOnHelp: service.ShowHelpOnHelp(); break;
    case HelpAction::Finder: service.ShowFinder(); break;
    }
    return target;
}

void CHelpContexts::EnterContextHelpMode() {
    m_bContextHelp = true;
    // Override cursors stack in Qt, so entering twice would need two restores; m_bMode keeps the
    // cursor and the filter to one of each.
    if (m_bMode) return;
    m_bMode = true;
    QApplication::setOverrideCursor(QCursor(Qt::WhatsThisCursor));
    qApp->installEventFilter(this);
}

// Leaves m_bContextHelp alone, because a click ends the mode first and WinHelp still has to see
// the flag afterwards.
void CHelpContexts::LeaveContextHelpMode() {
    if (!m_bMode) return;
    m_bMode = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

// Returning true swallows the event, so the chosen control is not operated by the click; returning
// false lets it through with the mode still on.
bool CHelpContexts::eventFilter(QObject* watched, QEvent* event) {
    if (!m_bMode) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        LeaveContextHelpMode();
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Qt delivers a mouse press to the native window object before the widget; letting that one
    // pass allows the widget's own press to arrive here.
    if (!widget) return false;
    // The menu bar still opens its menus, so that an item can be chosen.
    if (qobject_cast<QMenuBar*>(widget)) return false;
    const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
    // Looked up before the menus are closed, while the item under the pointer can still be found.
    const unsigned helpId = HelpIdForWidget(widget, pos);
    LeaveContextHelpMode();
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        // Close the whole chain of open menus without running the item.
        for (QWidget* w = menu; w && qobject_cast<QMenu*>(w); w = w->parentWidget()) w->close();
    }
    WinHelp(helpId);
    return true;
}

}  // namespace help

// Created on first use and shared by all callers, so the mode and its flag carry over from one
// request to the next.
help::CHelpContexts& AppHelp() {
    static help::CHelpContexts instance;
    return instance;
}

void AppWinHelp(unsigned helpId) { AppHelp().WinHelp(helpId); }
