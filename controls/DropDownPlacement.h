#pragma once
// Placement of a grid's drop-down list as it opens (DropDown event), with the
// guard that keeps a click which closed a list from opening it again.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <chrono>
#include <functional>
#include <optional>

class CDatatbl;

// The time the guard goes by: the steady clock unless a test installed its
// own, which it steps instead of waiting out the guard. Installing an empty
// one restores the steady clock; the previous one is returned.
using DropDownClock = std::function<std::chrono::steady_clock::time_point()>;
DropDownClock SetDropDownClock(DropDownClock clock);
std::chrono::steady_clock::time_point DropDownNow();

struct DropDownGuard {
    using Clock = std::chrono::steady_clock;
    int lastRow = -1;
    int lastColumn = -1;
    std::optional<Clock::time_point> lastCloseUp;

    // At every initialisation of the page.
    void Reset() {
        lastRow = lastColumn = -1;
    }
    // From the grid's CloseUp event.
    void RecordCloseUp() { lastCloseUp = DropDownNow(); }
    void RecordCloseUp(Clock::time_point now) { lastCloseUp = now; }
};

inline constexpr std::chrono::milliseconds kDropDownReopenGuard{200};

// Where the list goes: its left edge at the editor's left edge and its top
// one pixel above the editor's bottom; above the editor (its bottom one pixel
// above the editor's top) when it would otherwise reach lower than the
// desktop's bottom less three editor heights. Screen coordinates.
QPoint DropDownListPosition(const QRect& editor, const QSize& list, const QRect& desktop);

// From the grid's DropDown event. When the list opens again on the cell of
// the last one less than 200 ms after that one closed, it is closed again and
// the position refreshed (false). Otherwise it is placed and the cell
// remembered (true).
bool PlaceDropDownList(CDatatbl& grid, DropDownGuard& guard, int row, int column);
bool PlaceDropDownList(CDatatbl& grid, DropDownGuard& guard, int row, int column,
                       DropDownGuard::Clock::time_point now);
