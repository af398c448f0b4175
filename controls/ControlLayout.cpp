/*
 * Moves and resizes a page's controls when its area changes, following a table of entries that
 * each pack up to eight actions. RecordControlRects must run first, since it stores the rectangles
 * that ApplyControlLayout starts from. ComputeControlRect does the arithmetic alone and touches no
 * widget. All rectangles are in page coordinates, and a table ends at control id 0 or at the end
 * of its span.
 */
#include "controls/ControlLayout.h"

#include <QWidget>

#include "controls/ControlId.h"
#include "platform/gui/PropertyPage.h"
#include "platform/gui/PropertySheet.h"

namespace {

// Mapped to the page because a control may sit inside another widget, where its own geometry is
// relative to that parent.
LayoutRect RectInPage(QWidget* page, QWidget* control) {
    const QPoint topLeft = control->mapTo(page, QPoint(0, 0));
    return LayoutRect::From(QRect(topLeft, control->size()));
}

// The way back: move() and setGeometry() expect coordinates of the direct parent.
QPoint PageToParent(QWidget* page, QWidget* control, QPoint p) {
    QWidget* parent = control->parentWidget();
    return (parent && parent != page) ? parent->mapFrom(page, p) : p;
}

}  // namespace

// Actions are read four bits at a time from the lowest, each working on the rectangle the one
// before left. 0x21 runs code 1, then code 2; 0x102 runs only code 2, because the zero in the
// middle ends the list.
LayoutRect ComputeControlRect(const LayoutEntry& entry, const LayoutRect& oldArea, const LayoutRect& newArea,
                              const LayoutRectLookup& reference, bool* moveOnly) {
    LayoutRect r = entry.rect;
    const int dRight = newArea.right - oldArea.right;
    const int dBottom = newArea.bottom - oldArea.bottom;
    // Differs from dBottom when the top edge moves too: an area going from 0..100 to 10..110 has
    // dBottom 10 but dHeight 0.
    const int dHeight = (newArea.bottom - newArea.top) - (oldArea.bottom - oldArea.top);
    const int oldWidth = oldArea.right - oldArea.left;
    const int newWidth = newArea.right - newArea.left;
    bool only = false;
    for (int shift = 0; shift < 32; shift += 4) {
        const int code = (entry.actions >> shift) & 0xF;
        if (code == 0) break;
        LayoutRect ref;
        switch (code) {
        case kLayoutWiden:
            r.right += dRight;
            break;
        case kLayoutHeighten:
            r.bottom += dHeight;
            break;
        case kLayoutCentre:
            // For this action the reference is no control id but picks the axis: 1 shifts only
            // sideways, 2 only vertically, anything else both ways. The shift is half the growth,
            // so 30 more on the right moves the control by 15.
            if (entry.reference != 2) {
                r.left += dRight / 2;
                r.right += dRight / 2;
            }
            if (entry.reference != 1) {
                r.top += dBottom / 2;
                r.bottom += dBottom / 2;
            }
            break;
        case kLayoutMoveRight:
            r.left += dRight;
            r.right += dRight;
            break;
        case kLayoutMoveDown:
            r.top += dHeight;
            r.bottom += dHeight;
            break;
        case kLayoutScaleX:
            // Scales the left edge and keeps the width: a left of 100 becomes 150 when the area
            // widens from 400 to 600. A zero old width is skipped to avoid dividing by it.
            if (oldWidth != 0) {
                const int left = int((long long)r.left * newWidth / oldWidth);
                r.right += left - r.left;
                r.left = left;
            }
            break;
        // In the four reference actions a missing lookup or control leaves the edge where it was.
        // The option bit picks the reference's left or top edge; without it the right or bottom
        // edge is used.
        case kLayoutLeftToRef:
            if (reference && reference(entry.reference, ref))
                r.left = (entry.options & kLayoutRefLeftEdge) ? ref.left : ref.right;
            break;
        case kLayoutRightToRef:
            if (reference && reference(entry.reference, ref))
                r.right = (entry.options & kLayoutRefLeftEdge) ? ref.left : ref.right;
            break;
        case kLayoutTopToRef:
            if (reference && reference(entry.reference, ref))
                r.top = (entry.options & kLayoutRefTopEdge) ? ref.top : ref.bottom;
            break;
        case kLayoutBottomToRef:
            if (reference && reference(entry.reference, ref))
                r.bottom = (entry.options & kLayoutRefTopEdge) ? ref.top : ref.bottom;
            break;
        case kLayoutMoveOnly:
            only = true;
            break;
        default:
            break;
        }
    }
    if (moveOnly) *moveOnly = only;
    return r;
}

namespace {

void StoreRects(QWidget* page, std::span<LayoutEntry> table) {
    for (LayoutEntry& e : table) {
        if (e.controlId == 0) break;
        QWidget* w = FindControl(page, e.controlId);
        // A control that is not found gets an empty rectangle, so no old one lingers in the table.
        e.rect = w ? RectInPage(page, w) : LayoutRect{};
    }
}

}  // namespace

void RecordControlRects(QWidget* page, std::span<LayoutEntry> table) {
    if (!page) return;
    StoreRects(page, table);
    // A page made smaller than its sheet's page area is first laid out by its
    // own table into that area, so its grids fill the page; the fitted
    // rectangles are the ones kept.
    auto* sheetPage = dynamic_cast<CPropertyPage*>(page);
    if (!sheetPage || !sheetPage->Sheet()) return;
    const QSize made = sheetPage->TemplateSize();
    const QSize area = sheetPage->Sheet()->PageLayoutRectangle().size();
    if (!made.isValid() || area.isEmpty() || made == area) return;
    // Needs the rectangles stored above as its starting point. The new template size and the
    // second StoreRects belong together: later layouts must start from an area that matches the
    // stored rectangles.
    ApplyControlLayout(QRect(QPoint(0, 0), made), QRect(QPoint(0, 0), area), page, table);
    sheetPage->SetTemplateSize(area);
    StoreRects(page, table);
}

void ApplyControlLayout(const QRect& oldArea, const QRect& newArea, QWidget* page,
                        std::span<const LayoutEntry> table) {
    if (!page) return;
    const LayoutRect oldR = LayoutRect::From(oldArea), newR = LayoutRect::From(newArea);
    // Looks up where the reference stands now, not its stored rectangle. An entry that refers to
    // another control must therefore come after that control's own entry, or it lines up with the
    // old position.
    const LayoutRectLookup lookup = [page](int id, LayoutRect& out) {
        QWidget* w = FindControl(page, id);
        if (!w) return false;
        out = RectInPage(page, w);
        return true;
    };
    for (const LayoutEntry& e : table) {
        if (e.controlId == 0) break;
        QWidget* w = FindControl(page, e.controlId);
        if (!w) continue;
        bool moveOnly = false;
        const LayoutRect r = ComputeControlRect(e, oldR, newR, lookup, &moveOnly);
        const QPoint topLeft = PageToParent(page, w, QPoint(r.left, r.top));
        // Move-only keeps the control's present size. Otherwise the size is held at 0 or more,
        // since edges can cross in a small area: left 120 and right 100 give width 0.
        if (moveOnly)
            w->move(topLeft);
        else
            w->setGeometry(QRect(topLeft, QSize(std::max(0, r.right - r.left), std::max(0, r.bottom - r.top))));
        w->update();
    }
}
