#pragma once
// Table-driven layout of a page's controls: each control's rectangle is
// recorded once and recomputed from it whenever the page area changes.
#include <QRect>
#include <functional>
#include <span>

class QWidget;

// A rectangle with exclusive right and bottom edges, as the tables compute.
struct LayoutRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    static LayoutRect From(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const LayoutRect&) const = default;
};

// Action codes, four bits each in LayoutEntry::actions, lowest first.
enum LayoutAction : int {
    kLayoutWiden = 1,
    kLayoutHeighten = 2,
    kLayoutCentre = 3,
    kLayoutMoveRight = 4,
    kLayoutMoveDown = 5,
    kLayoutScaleX = 6,
    kLayoutLeftToRef = 7,
    kLayoutRightToRef = 8,
    kLayoutTopToRef = 9,
    kLayoutBottomToRef = 10,
    kLayoutMoveOnly = 11,
};

// Option bits.
inline constexpr int kLayoutRefLeftEdge = 0x1;  // codes 7, 8: the reference's left edge
inline constexpr int kLayoutRefTopEdge = 0x4;   // codes 9, 10: the reference's top edge

struct LayoutEntry {
    int controlId = 0;  // 0 ends the table
    int actions = 0;    // up to eight codes; the first zero nibble ends them
    int reference = 0;  // codes 7-10: the reference control; code 3: 1 horizontal, 2 vertical, else both
    int options = 0;
    LayoutRect rect;    // recorded, in the page's coordinates
};

// Packs codes into an actions word, lowest nibble first.
constexpr int LayoutCodes(std::initializer_list<int> codes) {
    int v = 0, shift = 0;
    for (int c : codes) {
        v |= (c & 0xF) << shift;
        shift += 4;
    }
    return v;
}

// Rectangle of a control in the page's coordinates by id; false when the page
// has no such control.
using LayoutRectLookup = std::function<bool(int controlId, LayoutRect& out)>;

// The rectangle an entry gets for the two page areas; moveOnly tells whether
// code 11 was among its codes.
LayoutRect ComputeControlRect(const LayoutEntry& entry, const LayoutRect& oldArea, const LayoutRect& newArea,
                              const LayoutRectLookup& reference, bool* moveOnly = nullptr);

// Records each control's rectangle (page coordinates) into its entry, up to
// the terminating 0. A control the page lacks keeps an empty rectangle.
void RecordControlRects(QWidget* page, std::span<LayoutEntry> table);
// Lays every control of the table out again, in table order, so a reference
// earlier in the table has already moved. Controls the page lacks are skipped.
void ApplyControlLayout(const QRect& oldArea, const QRect& newArea, QWidget* page,
                        std::span<const LayoutEntry> table);
