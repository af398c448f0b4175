/*
 * Builds a window holding a grid and a line edit, sends it real mouse and key events through
 * QTest, and records the grid's events as short strings. A test constructs the harness, calls Show
 * so that the view has focus, drives it with the click and key helpers, then compares the log or
 * the cell contents. Key presses go to the open editor if there is one, otherwise to the view.
 */
#pragma once
// A grid on a small window, driven as a user would, with every event it
// raises written to a log.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "controls/Datatbl.h"

namespace gridtest {

// Formats a log entry: "Click" with 2, 3, 1 becomes "Click(2,3,1)". An empty list gives just the
// brackets.
inline std::string Str(const char* name, std::initializer_list<int> args) {
    std::string s = name;
    s += '(';
    bool first = true;
    for (int a : args) {
        if (!first) s += ',';
        s += std::to_string(a);
        first = false;
    }
    return s + ')';
}

class GridHarness {
public:
    GridHarness() {
        window.resize(640, 420);
        grid.Create(&window, 1000, QRect(0, 0, 640, 380));
        after = new QLineEdit(&window);
        after->setGeometry(0, 390, 100, 24);
        Hook();
    }

    // Events are processed once so the window is up before the view takes focus, and again so the
    // focus change arrives before the first key.
    void Show() {
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        grid.Control()->View()->setFocus();
        QApplication::processEvents();
    }

    // The handlers capture this, so the harness has to stay at its address while the grid can
    // raise events.
    void Hook() {
        auto& e = grid.Events();
        e.CellChanged = [this](int r, int c) { log.push_back(Str("CellChanged", {r, c})); };
        e.ColumnResized = [this](int c) { log.push_back(Str("ColumnResized", {c})); };
        e.RowChanged = [this](int r) { log.push_back(Str("RowChanged", {r})); };
        e.ColumnChanged = [this](int c) { log.push_back(Str("ColumnChanged", {c})); };
        e.DropDown = [this](int r, int c) { log.push_back(Str("DropDown", {r, c})); };
        e.CloseUp = [this](int r, int c) { log.push_back(Str("CloseUp", {r, c})); };
        e.Click = [this](int, int r, int c, int area, bool& cancel) {
            log.push_back(Str("Click", {r, c, area}));
            // Set after logging, so a refused click still leaves its entry.
            cancel = refuseClicks;
        };
        e.DblClick = [this](int, int r, int c, int area, bool&) { log.push_back(Str("DblClick", {r, c, area})); };
        e.RightClick = [this](int, int r, int c, int area, bool&) {
            log.push_back(Str("RightClick", {r, c, area}));
        };
    }

    QWidget* Viewport() const { return grid.Control()->View()->viewport(); }
    QPoint CellCenter(int r, int c) const { return grid.Control()->CellRect(r, c).center(); }
    void ClickCell(int r, int c) { QTest::mouseClick(Viewport(), Qt::LeftButton, {}, CellCenter(r, c)); }
    void RightClickCell(int r, int c) { QTest::mouseClick(Viewport(), Qt::RightButton, {}, CellCenter(r, c)); }
    void DoubleClickCell(int r, int c) { QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, CellCenter(r, c)); }
    void ClickHeading(int c) {
        QHeaderView* h = grid.Control()->View()->horizontalHeader();
        // The section's position in the viewport already allows for scrolling, so this hits the
        // middle of the heading as shown.
        const int x = h->sectionViewportPosition(c) + h->sectionSize(c) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    }
    // Keys go where the keyboard would send them: the editor when one is open.
    QWidget* KeyTarget() const {
        QWidget* ed = grid.GetPosition().GetEditHwnd();
        return ed ? ed : grid.Control()->View();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(KeyTarget(), key, mods); }
    void Type(const char* text) {
        // The target is looked up for each character, because the first one may open an editor
        // that must receive the rest.
        for (const char* p = text; *p; ++p) QTest::keyClick(KeyTarget(), *p);
    }
    std::string Text(int r, int c) const { return grid.GetCells().GetCell(r, c).GetValue().ToText(); }
    int Id(int r, int c) const { return grid.GetCells().GetCell(r, c).GetValue().ToInt16(); }

    // Declared first so it outlives the window: closing an open editor at
    // the end still reports its change.
    std::vector<std::string> log;
    QWidget window;
    // Declared after the window and so destroyed before it, while the log is still there for its
    // last events.
    CDatatbl grid;
    // Owned by the window as its parent; gives focus somewhere to go outside the grid.
    QLineEdit* after = nullptr;
    bool refuseClicks = false;
};

}  // namespace gridtest
