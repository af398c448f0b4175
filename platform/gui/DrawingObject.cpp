/*
 * Holds the geometry, hit testing and painting of a drawing object, with groups handled by
 * recursion into their parts. Two points carry an object's own geometry; Bounds turns them, the
 * measured text or the parts into the rectangle that painting, selection marks and group resizing
 * build on. Methods that change the geometry of a live object call GeometryChanging first and
 * alter points, text or parts afterwards. Text is measured when its content or size changes and
 * painted later with the same font and scale, so the stored extent and the painted lines agree.
 */
#include "platform/gui/DrawingObject.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Texts are shaped once at a large reference size and scaled to their size in
// drawing units, so their extent does not depend on the screen's resolution.
constexpr int kReferencePixels = 1024;

// Measuring and painting both take their font from here. Hinting is off so that advances taken at
// the reference size stay proportional when they are scaled down.
QFont ReferenceFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kReferencePixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

// Factor from reference pixels to drawing units. At 8 points it is 8 * 2.778 / 1024, about 0.0217;
// a negative size counts as 0.
double ReferenceScale(double points) {
    return std::max(points, 0.0) * kUnitsPerPoint / kReferencePixels;
}

// The widest line gives the width and the number of lines the height, so a trailing line break
// adds one more line. Empty text returns early because split would still yield one empty line and
// with it a height.
QSizeF TextExtent(const QString& text, double points) {
    if (text.isEmpty())
        return {0.0, 0.0};
    const QFontMetricsF metrics(ReferenceFont());
    const QStringList lines = text.split(QLatin1Char('\n'));
    double width = 0.0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const double scale = ReferenceScale(points);
    return {width * scale, metrics.height() * lines.size() * scale};
}

// Numbers outside 1 to 5, 0 included, draw a solid line.
Qt::PenStyle PenStyleOf(int style) {
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Distance test of a point to a segment in a space where the tolerance
// ellipse becomes the unit circle (drawing units may be scaled unevenly).
bool NearSegment(QPointF p, QPointF a, QPointF b, double tolX, double tolY) {
    // The floor keeps the divisions below defined when a caller passes a tolerance of 0.
    tolX = std::max(tolX, 1e-9);
    tolY = std::max(tolY, 1e-9);
    const QPointF sp(p.x() / tolX, p.y() / tolY), sa(a.x() / tolX, a.y() / tolY),
        sb(b.x() / tolX, b.y() / tolY);
    const QPointF d = sb - sa;
    const double len2 = QPointF::dotProduct(d, d);
    // t is the place of the point's projection along the segment, 0 at a and 1 at b. With a (0,
    // 0), b (10, 0), p (5, 2) and both tolerances 4, t is 0.5 and the scaled offset is (0, 0.5);
    // its square 0.25 is within 1, a hit. A segment of no length uses t = 0 and becomes a point
    // test.
    double t = len2 > 0 ? QPointF::dotProduct(sp - sa, d) / len2 : 0.0;
    // Beyond the ends the distance is taken to the end point, not to the infinite line.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = sa + d * t;
    const QPointF off = sp - nearest;
    return QPointF::dotProduct(off, off) <= 1.0;
}

// Room in drawing units that boundingRect adds on each side, since strokes and selection marks
// reach past Bounds.
constexpr double kPaintMargin = 12.0;

}  // namespace

// The context is kept by pointer and read at each paint, so it must outlive the object. Null is
// accepted and paints as on a screen with a pixel scale of 1.
DrawingObject::DrawingObject(std::int32_t handle, DrawingKind kind, const QPointF& p1,
                             const QPointF& p2, const DrawingPaintContext* context)
    : m_handle(handle), m_kind(kind), m_p1(p1), m_p2(p2), m_context(context) {}

// Refuses a part that already holds this group at some depth: the cycle would make Contains,
// Bounds and the other recursive methods run without end.
void DrawingObject::AddPart(DrawingObject* part) {
    if (part == nullptr || part == this || part->Contains(this))
        return;
    // Leaving the old group first keeps the part in a single list. Adding a part again to its own
    // group therefore moves it to the end.
    if (part->m_container != nullptr)
        part->m_container->RemovePart(part);
    GeometryChanging();
    part->m_container = this;
    // Selection marks belong to top-level objects, so a part gives up its selection on entering a
    // group.
    part->selected = false;
    part->setParentItem(this);
    m_parts.push_back(part);
}

// A pointer that is not among the direct parts, null included, is ignored. The part is not
// deleted; it goes on as an object without a parent.
void DrawingObject::RemovePart(DrawingObject* part) {
    auto it = std::find(m_parts.begin(), m_parts.end(), part);
    if (it == m_parts.end())
        return;
    GeometryChanging();
    m_parts.erase(it);
    part->m_container = nullptr;
    part->setParentItem(nullptr);
}

bool DrawingObject::Contains(const DrawingObject* candidate) const {
    if (candidate == this)
        return true;
    return std::any_of(m_parts.begin(), m_parts.end(),
                       [candidate](const DrawingObject* p) { return p->Contains(candidate); });
}

// Has to run before the change, because prepareGeometryChange lets the scene deal with the old
// bounding rectangle while boundingRect still returns it.
void DrawingObject::GeometryChanging() {
    // A group's painted area is its parts' union, so it changes with them.
    for (DrawingObject* o = this; o != nullptr; o = o->m_container)
        o->prepareGeometryChange();
}

// The two points may be any opposite corners: (10, 5) and (2, 8) give left 2, top 5, width 8 and
// height 3.
QRectF DrawingObject::OwnRect() const {
    return QRectF(m_p1, m_p2).normalized();
}

// The given box supplies the anchor and a minimum height, while the width comes from the text. For
// a box from 0 to 100 and a text 40 wide, the left edge is 0, 30 or 60 for left, center and right.
QRectF DrawingObject::TextRect() const {
    const QRectF box = OwnRect();
    const QSizeF& extent = m_textExtent;
    double left = box.left();
    switch (textAlign) {
    case TextAlign::Right: left = box.right() - extent.width(); break;
    case TextAlign::Center: left = box.center().x() - extent.width() / 2; break;
    case TextAlign::Left: break;
    }
    return QRectF(left, box.top(), extent.width(), std::max(box.height(), extent.height()));
}

QRectF DrawingObject::Bounds() const {
    switch (m_kind) {
    case DrawingKind::Text: return TextRect();
    case DrawingKind::Group: {
        if (m_parts.empty())
            return OwnRect();
        // Starting from the first part instead of an empty rectangle keeps the origin (0, 0) out
        // of the union.
        QRectF united = m_parts.front()->Bounds();
        for (const DrawingObject* part : m_parts) {
            const QRectF b = part->Bounds();
            // QRectF::united ignores empty rectangles; lines have no area.
            united.setCoords(std::min(united.left(), b.left()), std::min(united.top(), b.top()),
                             std::max(united.right(), b.right()),
                             std::max(united.bottom(), b.bottom()));
        }
        return united;
    }
    default: return OwnRect();
    }
}

// Parts store absolute drawing coordinates, not offsets from their group, so each one has to be
// moved as well. The group's own corners move too, as they are its bounds while it has no parts.
void DrawingObject::MoveBy(double dx, double dy) {
    GeometryChanging();
    const QPointF d(dx, dy);
    m_p1 += d;
    m_p2 += d;
    for (DrawingObject* part : m_parts)
        part->MoveBy(dx, dy);
}

void DrawingObject::SetBounds(const QRectF& bounds) {
    GeometryChanging();
    const QRectF to = bounds.normalized();
    switch (m_kind) {
    case DrawingKind::Line: {
        // A line keeps its direction: its ends go to the corners it pointed at.
        const bool leftToRight = m_p1.x() <= m_p2.x();
        const bool topToBottom = m_p1.y() <= m_p2.y();
        // A line from (10, 0) to (0, 5) fitted into 0..20 by 0..10 runs from (20, 0) to (0, 10).
        // Equal coordinates count as left to right and top to bottom.
        m_p1 = QPointF(leftToRight ? to.left() : to.right(), topToBottom ? to.top() : to.bottom());
        m_p2 = QPointF(leftToRight ? to.right() : to.left(), topToBottom ? to.bottom() : to.top());
        break;
    }
    case DrawingKind::Group: {
        // Taken before the loop, since Bounds changes as soon as the first part has been resized.
        const QRectF from = Bounds();
        // Maps a coordinate linearly from the old range to the new one: 25 in 0..100 becomes 100
        // in 50..250. A range of no length, as in a group of one horizontal line, is shifted
        // without scaling, which avoids a division by zero.
        auto mapAxis = [](double v, double fromLo, double fromLen, double toLo, double toLen) {
            return fromLen > 0 ? toLo + (v - fromLo) * toLen / fromLen : toLo + (v - fromLo);
        };
        for (DrawingObject* part : m_parts) {
            const QRectF b = part->Bounds();
            const double l = mapAxis(b.left(), from.left(), from.width(), to.left(), to.width());
            const double r = mapAxis(b.right(), from.left(), from.width(), to.left(), to.width());
            const double t = mapAxis(b.top(), from.top(), from.height(), to.top(), to.height());
            const double bo = mapAxis(b.bottom(), from.top(), from.height(), to.top(), to.height());
            if (part->m_kind == DrawingKind::Text) {
                // A text keeps its own extent; only its place follows the group.
                part->MoveBy(l - b.left(), t - b.top());
            } else {
                part->SetBounds(QRectF(QPointF(l, t), QPointF(r, bo)));
            }
        }
        // The group's own corners follow, so they hold a current rectangle if its parts are taken
        // out later.
        m_p1 = to.topLeft();
        m_p2 = to.bottomRight();
        break;
    }
    default:
        m_p1 = to.topLeft();
        m_p2 = to.bottomRight();
        break;
    }
    update();
}

// Handles are given out depth first, the object before its parts: a group with two plain parts and
// nextHandle 7 gets 7, 8 and 9 and leaves 10. The copy has no parent item and belongs to the
// caller.
DrawingObject* DrawingObject::Clone(std::int32_t& nextHandle) const {
    auto* copy = new DrawingObject(nextHandle++, m_kind, m_p1, m_p2, m_context);
    copy->lineColor = lineColor;
    copy->fillColor = fillColor;
    copy->textColor = textColor;
    copy->lineStyle = lineStyle;
    copy->lineWidth = lineWidth;
    copy->m_fontSize = m_fontSize;
    // The extent can be copied without measuring, because text and font size are copied along with
    // it.
    copy->m_textExtent = m_textExtent;
    copy->textAlign = textAlign;
    copy->tag = tag;
    copy->flags = flags;
    copy->selected = selected;
    copy->m_text = m_text;
    // Asks for visibility relative to the parent, so a part inside a hidden group is not itself
    // marked as hidden in the copy.
    copy->setVisible(isVisibleTo(parentItem()));
    for (const DrawingObject* part : m_parts)
        copy->AddPart(part->Clone(nextHandle));
    return copy;
}

// A group is hit where one of its visible parts is hit, not in the gaps between them. Rectangles
// count their whole inside, and texts ignore the tolerance.
bool DrawingObject::HitsPoint(const QPointF& point, double tolX, double tolY) const {
    if (!isVisible())
        return false;
    switch (m_kind) {
    case DrawingKind::Group:
        return std::any_of(m_parts.rbegin(), m_parts.rend(), [&](const DrawingObject* p) {
            return p->HitsPoint(point, tolX, tolY);
        });
    case DrawingKind::Line: return NearSegment(point, m_p1, m_p2, tolX, tolY);
    case DrawingKind::Rectangle:
        return OwnRect().adjusted(-tolX, -tolY, tolX, tolY).contains(point);
    case DrawingKind::Text: return TextRect().contains(point);
    }
    return false;
}

void DrawingObject::SetText(const QString& text) {
    GeometryChanging();
    m_text = text;
    m_textExtent = TextExtent(m_text, m_fontSize);
    update();
}

void DrawingObject::SetFontSize(double points) {
    // Rejects NaN, infinity and negative sizes and keeps the old size. 0 is accepted and gives a
    // text without extent that paints nothing.
    if (!std::isfinite(points) || points < 0)
        return;
    GeometryChanging();
    m_fontSize = points;
    m_textExtent = TextExtent(m_text, m_fontSize);
    update();
}

void DrawingObject::SetTextAlign(TextAlign align) {
    // Alignment shifts the left edge of TextRect, so it is a change of geometry although the
    // measured extent stays the same.
    GeometryChanging();
    textAlign = align;
    update();
}

QRectF DrawingObject::boundingRect() const {
    // A group paints only its selection marks; its parts paint themselves.
    return Bounds().adjusted(-kPaintMargin, -kPaintMargin, kPaintMargin, kPaintMargin);
}

void DrawingObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const bool printing = m_context != nullptr && m_context->printing;
    const double pixelScale = m_context != nullptr ? m_context->pixelScale : 1.0;
    painter->save();
    QPen pen(FromColorRef(lineColor));
    pen.setCosmetic(true);
    // A cosmetic pen is measured in device pixels whatever the painter's scale, hence the factor:
    // width 1 at a pixel scale of 2 is 2 device pixels. Widths below 1 are raised to 1.
    pen.setWidthF(std::max(lineWidth, 1.0) * pixelScale);
    pen.setStyle(PenStyleOf(lineStyle));
    switch (m_kind) {
    case DrawingKind::Line:
        painter->setPen(pen);
        painter->drawLine(m_p1, m_p2);
        break;
    case DrawingKind::Rectangle:
        painter->setPen(pen);
        painter->setBrush(FromColorRef(fillColor));
        painter->drawRect(OwnRect());
        break;
    case DrawingKind::Text: {
        if (m_text.isEmpty())
            break;
        const QRectF rect = TextRect();
        const QFont font = ReferenceFont();
        const QFontMetricsF metrics(font);
        const double scale = ReferenceScale(m_fontSize);
        // Font size 0 ends here, before the division by scale below; the break still reaches
        // restore.
        if (scale <= 0)
            break;
        const QStringList lines = m_text.split(QLatin1Char('\n'));
        const double textHeight = metrics.height() * lines.size() * scale;
        // Centers the block of lines vertically. TextRect is at least as high as the text, so the
        // offset does not go negative.
        painter->translate(rect.left(), rect.top() + (rect.height() - textHeight) / 2);
        painter->scale(scale, scale);
        painter->setFont(font);
        painter->setPen(FromColorRef(textColor));
        // From here on, coordinates are reference pixels, because the painter has been scaled.
        const double width = rect.width() / scale;
        // drawText takes the baseline, not the top of the line, so the first line starts one
        // ascent down.
        double y = metrics.ascent();
        for (const QString& line : lines) {
            const double w = metrics.horizontalAdvance(line);
            double x = 0;
            if (textAlign == TextAlign::Right)
                x = width - w;
            else if (textAlign == TextAlign::Center)
                x = (width - w) / 2;
            painter->drawText(QPointF(x, y), line);
            y += metrics.height();
        }
        break;
    }
    case DrawingKind::Group: break;
    }
    painter->restore();
    // Runs after restore, because the text branch has moved and scaled the painter and the marks
    // need drawing units again.
    if (selected && !printing && m_container == nullptr) {
        // Selection marks: small squares at the corners, a few pixels wide.
        const QRectF b = Bounds();
        const QTransform& t = painter->worldTransform();
        // Converts 3 device pixels to drawing units: at 0.5 pixels per unit it is 6 units to each
        // side of the corner. The fallback avoids dividing by 0.
        const double mx = t.m11() != 0 ? 3.0 / std::abs(t.m11()) : 3.0;
        const double my = t.m22() != 0 ? 3.0 / std::abs(t.m22()) : 3.0;
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        for (const QPointF& c : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()})
            painter->drawRect(QRectF(c.x() - mx, c.y() - my, 2 * mx, 2 * my));
        painter->restore();
    }
}

}  // namespace platform
