#pragma once
// Every help request of the program ends here: menu items and toolbar buttons
// ask with 0x10000 + command id, dialogs and windows with 0x20000 + resource
// id, non-client areas with 0x40000 + hit-test code. The id is mapped to a
// context of the help, and the general requests made while a Setup or
// Configure sheet is open go to the help of that sheet's current page.
#include <QObject>
#include <QPoint>

#include <optional>

class QWidget;

namespace help {

inline constexpr unsigned kCommandBase = 0x10000;
inline constexpr unsigned kResourceBase = 0x20000;
inline constexpr unsigned kNonClientBase = 0x40000;
// F1 over the main window (its resource 128) and a click on a caption in
// context-help mode.
inline constexpr unsigned kMainWindowHelpId = kResourceBase + 128;
inline constexpr unsigned kCaptionHelpId = kNonClientBase + 2;
// Keys of the two sheets as a whole, and of the help on help.
inline constexpr unsigned kSetupSheetKey = 33000;
inline constexpr unsigned kConfigureSheetKey = 33001;
inline constexpr unsigned kHelpOnHelpKey = 57668;
// Widgets (dialogs, pages) name their help id in this property.
inline constexpr const char* kHelpIdProperty = "orveditHelpId";

enum class HelpAction { Context, HelpOnHelp, Finder };

struct HelpTarget {
    HelpAction action = HelpAction::Finder;
    int context = 0;  // for HelpAction::Context
    bool operator==(const HelpTarget&) const = default;
};

// Which sheets are open, which was activated last, and their active pages.
struct SheetState {
    bool setupOpen = false;
    bool configureOpen = false;
    bool setupLastActive = false;
    int setupPage = -1;
    int configurePage = -1;
};

// The context of a key of the table, if it has one.
std::optional<int> ContextForKey(unsigned key);
// The key of a sheet's page (the page's dialog id). The Linking page and any
// page out of range count as the sheet as a whole.
unsigned SetupPageKey(int page);
unsigned ConfigurePageKey(int page);
// The key looked up for a request.
unsigned HelpKey(unsigned helpId, const SheetState& sheets, bool contextHelpMode);
HelpTarget ResolveHelp(unsigned helpId, const SheetState& sheets, bool contextHelpMode);

// The sheets of the running application (none without one).
SheetState CurrentSheetState();

// The help id a click in context-help mode names: a menu item or toolbar
// button by its command, otherwise the nearest widget (itself or a parent)
// that names its help id, the toolbar, the status bar or the main window.
// 0 (the finder) when nothing names one. pos is in w's coordinates.
unsigned HelpIdForWidget(QWidget* w, QPoint pos);

// The main frame's help: the context-help flag and the mode itself.
class CHelpContexts : public QObject {
    Q_OBJECT
public:
    // Maps the id with the application's sheets and shows the help. A
    // context found clears the context-help flag; the finder and the help on
    // help leave it as it is.
    HelpTarget WinHelp(unsigned helpId);
    HelpTarget WinHelp(unsigned helpId, const SheetState& sheets);

    bool ContextHelpFlag() const { return m_bContextHelp; }
    void SetContextHelpFlag(bool on) { m_bContextHelp = on; }
    // Sets the flag; the next click (outside the menu bar, which still opens
    // its menus) names the item whose help is shown; Esc ends the mode.
    void EnterContextHelpMode();
    bool InContextHelpMode() const { return m_bMode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LeaveContextHelpMode();
    bool m_bContextHelp = false;
    bool m_bMode = false;
};

}  // namespace help

// The program's one help entry (the main frame's help).
help::CHelpContexts& AppHelp();
// Shorthand for AppHelp().WinHelp(helpId): the Help buttons of dialogs.
void AppWinHelp(unsigned helpId);
