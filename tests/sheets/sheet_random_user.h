#pragma once
// A user with both editing sheets open who acts at random: clicks, double-
// clicks and types into grid cells, picks list items, ticks boxes, chooses
// radio buttons and combo items, presses the page buttons, switches tabs and
// applies, cancels or closes the sheets. Every action draws its choices from
// its own seed, so a shortened action list replays each remaining action on
// whatever the screen then offers.
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/EditorSheetBase.h"
#include "app/OrveditApp.h"
#include "app/OrveditView.h"
#include "configure/ConfigSheet.h"
#include "configure/KeyStripDlg.h"
#include "controls/ControlId.h"
#include "platform/MessageBox.h"
#include "platform/gui/GridText.h"
#include "setup/SetSystemSheet.h"
#include "tests/sheets/sheet_view_dump.h"

namespace sheetcheck {

// The choices of one action.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : m_engine(seed) {}
    // 0 .. n-1 (0 when n is 0).
    int Below(int n) { return n > 0 ? int(m_engine() % std::uint32_t(n)) : 0; }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T> T& Of(std::vector<T>& items) { return items[std::size_t(Below(int(items.size())))]; }

private:
    std::mt19937 m_engine;
};

// Questions get the answer the current action chose, or each its own when
// the action mixes them; every other box its safe answer. Every box is
// recorded by the scripted service underneath, with the answer it got.
class QuestionAnswers : public platform::MessageBoxService {
public:
    explicit QuestionAnswers(platform::ScriptedMessageBoxes& scripted)
        : m_scripted(scripted), m_previous(platform::SetMessageBoxService(this)) {}
    ~QuestionAnswers() override { platform::SetMessageBoxService(m_previous); }
    int answer = platform::IDNO;
    Dice* mixed = nullptr;  // draws each question's answer when set
    int Show(const platform::BoxRequest& request) override {
        int given = 0;
        if (IsQuestion(request)) {
            given = mixed ? (mixed->Chance(50) ? platform::IDYES : mixed->Chance(70) ? platform::IDNO : platform::IDCANCEL)
                          : answer;
            if (given == platform::IDCANCEL && request.buttons == platform::BoxButtons::YesNo) given = platform::IDNO;
            m_scripted.Answer(given);
        }
        m_given.resize(m_scripted.Shown().size());
        m_given.push_back(given);
        return m_scripted.Show(request);
    }
    // The answer the question shown at this index of the record got; 0 for
    // boxes that asked nothing.
    int Given(std::size_t box) const { return box < m_given.size() ? m_given[box] : 0; }
    void Clear() { m_given.clear(); }
    static bool IsQuestion(const platform::BoxRequest& r) {
        return r.buttons == platform::BoxButtons::YesNo || r.buttons == platform::BoxButtons::YesNoCancel;
    }

private:
    platform::ScriptedMessageBoxes& m_scripted;
    platform::MessageBoxService* m_previous;
    std::vector<int> m_given;
};

inline CEditorSheetBase* SheetOf(bool setup) {
    CORVEDITApp* app = GetApp();
    return dynamic_cast<CEditorSheetBase*>(setup ? app->SetupSheet() : app->ConfigSheet());
}

inline void Settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

template <class T> std::vector<T*> ShownControls(QWidget* page) {
    std::vector<T*> out;
    if (!page) return out;
    for (T* w : page->findChildren<T*>()) {
        if (!w->isVisibleTo(page) || !w->isEnabled()) continue;
        bool inside = false;  // editors of grids and combo boxes are not controls of their own
        for (QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
            if (qobject_cast<platform::GridControl*>(p) || qobject_cast<QComboBox*>(p)) inside = true;
        if (!inside) out.push_back(w);
    }
    return out;
}

// Where an action happens and what it did, in words.
struct Target {
    bool setup = false;
    CEditorSheetBase* sheet = nullptr;
    CPropertyPage* page = nullptr;
    std::string Name() const {
        return std::string(setup ? "Setup" : "Configure") + " page " +
               (sheet ? sheet->TabBar()->tabText(sheet->GetActiveIndex()).toStdString() : std::string("?"));
    }
};

// The window the user worked in last (null: the main window). Going to
// another sheet is a click into it, which activates it and so reloads its
// active page when that is stale.
inline CEditorSheetBase*& LastActiveSheet() {
    static CEditorSheetBase* sheet = nullptr;
    return sheet;
}
inline void ActivateSheet(CEditorSheetBase* sheet) {
    if (!sheet || LastActiveSheet() == sheet) return;
    LastActiveSheet() = sheet;
    GetApp()->SetLastActiveSheet(sheet);
    sheet->RefreshActivePageIfStale();
}

// One of the open sheets' active page (a closed sheet is opened first).
inline Target ActivePage(Dice& dice) {
    Target t;
    t.setup = dice.Chance(50);
    t.sheet = SheetOf(t.setup);
    if (!t.sheet) {
        CORVEDITView* view = GetApp()->MainFrame()->View();
        if (t.setup) view->ShowSetupSheet(0);
        else view->ShowConfigSheet(0);
        Settle();
        t.sheet = SheetOf(t.setup);
    }
    ActivateSheet(t.sheet);
    if (t.sheet) t.page = t.sheet->GetActivePage();
    return t;
}

inline std::string CellName(platform::GridControl* g, int row, int column) {
    return ControlName(g, 0) + " row " + std::to_string(row) + " column " + std::to_string(column);
}

// A shown cell of a shown grid whose column passes the filter.
struct CellPick {
    platform::GridControl* grid = nullptr;
    int row = 0, column = 0;
};
inline CellPick PickCell(QWidget* page, Dice& dice,
                         const std::function<bool(const platform::GridColumnSpec&)>& columnFits) {
    std::vector<CellPick> grids;
    for (auto* g : ShownControls<platform::GridControl>(page)) {
        if (g->RowCount() == 0) continue;
        std::vector<int> columns;
        for (int c = 0; c < g->ColumnCount(); ++c)
            if (!g->Model().Column(c).hidden && columnFits(g->Model().Column(c))) columns.push_back(c);
        if (!columns.empty()) grids.push_back({g, dice.Below(g->RowCount()), dice.Of(columns)});
    }
    if (grids.empty()) return {};
    return dice.Of(grids);
}

// Texts a user types: new labels, an empty one, digits, half-width
// katakana; or a label the studio already uses (which the program refuses).
inline QString NewText(Dice& dice) {
    static const char* const texts[] = {"NEW", "AB", "X1", "", "1234", "12", "LONGNAME", "Q"};
    if (dice.Chance(10)) return QString::fromUtf8("\xEF\xBD\xB1\xEF\xBD\xB2");  // U+FF71 U+FF72
    return QString::fromLatin1(texts[dice.Below(int(std::size(texts)))]);
}
inline QString TextInUse(Dice& dice) {
    static const char* const texts[] = {"DIR", "CAM1", "PL1", "FW1", "TEL", "PRDL", "PL02", "FG01", "CTL1"};
    return QString::fromLatin1(texts[dice.Below(int(std::size(texts)))]);
}

// Key presses as the keyboard sends them, also for characters QTest cannot
// name (katakana); then the key, when one is given.
inline void TypeKeys(QWidget* target, const QString& text, Qt::Key key = Qt::Key_unknown) {
    QPointer<QWidget> alive(target);
    for (QChar ch : text) {
        if (!alive) return;
        if (ch.unicode() < 0x80) {
            QTest::keyClick(alive, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(alive, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            if (alive) QApplication::sendEvent(alive, &release);
        }
    }
    if (alive && key != Qt::Key_unknown) QTest::keyClick(alive, key);
}

// A cell pressed with the mouse: the sheet's window becomes the active one
// and its grid takes the focus, as the click gives them, before the grid
// handles the press.
inline void PressCell(platform::GridControl* grid, int row, int column) {
    QWidget* window = grid->window();
    window->activateWindow();
    QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    grid->View()->setFocus(Qt::MouseFocusReason);
    grid->UserPress(1, row, column);
    QApplication::processEvents();
}

// Where a key typed into the sheet now goes: the widget that has the focus in
// its window, which an earlier key may have moved (a grid that hid itself
// passes it on); the window itself when nothing in it has the focus.
inline QWidget* KeyTarget(QWidget* sheet) {
    QWidget* window = sheet->window();
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window) return focus;
    return window->focusWidget() ? window->focusWidget() : window;
}

inline void ChooseFromOpenList(platform::GridControl* g, Dice& dice, std::string& said) {
    auto* list = qobject_cast<QListWidget*>(g->DropDownWindow());
    if (!list) return;
    if (list->count() == 0 || dice.Chance(10)) {
        QTest::keyClick(list, Qt::Key_Escape);
        said += ", list closed";
        return;
    }
    const int i = dice.Below(list->count());
    said += ", chose \"" + list->item(i)->text().toStdString() + "\"";
    list->setCurrentRow(i);
    QTest::keyClick(list, Qt::Key_Return);
}

// Pop-up menus of the pages: the key strips ask through their seam, the
// others pop up; either way a random item (or none) is chosen.
inline void ChooseFromPopup(Dice& dice, std::string& said) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    std::vector<QAction*> items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled()) items.push_back(a);
    QAction* chosen = items.empty() || dice.Chance(15) ? nullptr : dice.Of(items);
    menu->close();
    if (chosen) {
        said += ", menu \"" + chosen->text().toStdString() + "\"";
        chosen->trigger();
    }
}

}  // namespace sheetcheck
