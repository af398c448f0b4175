/*
 * Places a grid's drop-down list as it opens, or closes it again when it reopens on the same cell
 * too soon. The guard links the two grid events: RecordCloseUp stores the time of a closing, and
 * PlaceDropDownList compares it and the last placed cell with the new opening, so both must use
 * the same guard. The time comes from one clock shared by the whole process.
 */
#include "controls/DropDownPlacement.h"

#include <QMetaObject>
#include <QScreen>
#include <QWidget>

#include "controls/Datatbl.h"

namespace {
DropDownClock& InstalledClock() {
    static DropDownClock clock;
    return clock;
}
}  // namespace

DropDownClock SetDropDownClock(DropDownClock clock) {
    DropDownClock previous = std::move(InstalledClock());
    InstalledClock() = std::move(clock);
    return previous;
}

std::chrono::steady_clock::time_point DropDownNow() {
    const DropDownClock& clock = InstalledClock();
    return clock ? clock() : std::chrono::steady_clock::now();
}

QPoint DropDownListPosition(const QRect& editor, const QSize& list, const QRect& desktop) {
    // Edges as exclusive bottoms, the way the list is measured against them.
    const int editorBottom = editor.y() + editor.height();
    const int desktopBottom = desktop.y() + desktop.height();
    const int x = editor.x();
    // For an editor 20 high at y 900 on a desktop 1080 high the limit is 1020: a list 100 high
    // just fits and opens at y 919, one 101 high goes above at y 798.
    if (editorBottom + list.height() > desktopBottom - 3 * editor.height())
        return QPoint(x, editor.y() - 1 - list.height());
    return QPoint(x, editorBottom - 1);
}

bool PlaceDropDownList(CDatatbl& grid, DropDownGuard& guard, int row, int column) {
    return PlaceDropDownList(grid, guard, row, column, DropDownNow());
}

bool PlaceDropDownList(CDatatbl& grid, DropDownGuard& guard, int row, int column,
                       DropDownGuard::Clock::time_point now) {
    CDatatblPosition pos = grid.GetPosition();
    QWidget* list = pos.GetDropDownHwnd();
    if (!list) return false;
    // At exactly 200 ms the list is placed again. A time earlier than the closing does not count
    // as a quick reopening.
    if (row == guard.lastRow && column == guard.lastColumn && guard.lastCloseUp &&
        now - *guard.lastCloseUp < kDropDownReopenGuard && now >= *guard.lastCloseUp) {
        // Queued, so the list closes from the event loop and not inside the handler that is still
        // opening it.
        QMetaObject::invokeMethod(list, "close", Qt::QueuedConnection);
        pos.MovePrevious();
        pos.MoveNext();
        return false;
    }
    platform::GridControl* control = grid.Control();
    const QRect editor = control->CurrentCellScreenRect();
    QScreen* screen = control->screen();
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
    list->move(DropDownListPosition(editor, list->size(), desktop));
    guard.lastRow = row;
    guard.lastColumn = column;
    return true;
}
