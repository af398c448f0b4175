#pragma once
// One object of a drawing: a group, a line, a rectangle or a text box. Its
// geometry is kept in drawing units (the scene's coordinates); a group's parts
// are its child items, kept in the order they were put into it.
#include <QGraphicsItem>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/gui/ColorRef.h"

namespace platform {

enum class DrawingKind : int { Group = 0, Line = 1, Rectangle = 2, Text = 10 };

enum class TextAlign : int { Left = 0, Center = 1, Right = 2 };

// State every object of one drawing shares while it paints.
struct DrawingPaintContext {
    bool printing = false;
    // Device pixels per screen pixel: line widths are given in screen pixels.
    double pixelScale = 1.0;
};

// Drawing units per typographic point: the 1000-unit picture stands for five
// inches, as it prints, so texts keep their size relative to the picture at
// any window size and on paper.
inline constexpr double kUnitsPerPoint = 1000.0 / 360.0;

class DrawingObject : public QGraphicsItem {
public:
    DrawingObject(std::int32_t handle, DrawingKind kind, const QPointF& p1, const QPointF& p2,
                  const DrawingPaintContext* context);

    std::int32_t Handle() const { return m_handle; }
    DrawingKind Kind() const { return m_kind; }
    bool IsGroup() const { return m_kind == DrawingKind::Group; }

    // The group holding this object, or null for a top-level object.
    DrawingObject* Container() const { return m_container; }
    const std::vector<DrawingObject*>& Parts() const { return m_parts; }
    // Appends part to this group's parts (taking it out of any other group).
    void AddPart(DrawingObject* part);
    void RemovePart(DrawingObject* part);
    // True when candidate is this object or one of its parts at any depth.
    bool Contains(const DrawingObject* candidate) const;

    // Bounds in drawing units: a text's follow its text; a group's are the
    // union of its parts' (its own creation rectangle while it has none).
    QRectF Bounds() const;
    void MoveBy(double dx, double dy);
    void SetBounds(const QRectF& bounds);
    // Copy of this object and its parts with fresh handles from nextHandle.
    DrawingObject* Clone(std::int32_t& nextHandle) const;

    // True when the drawing-unit point lies on the visible object; tolerance
    // widens lines and outlines (in drawing units).
    bool HitsPoint(const QPointF& point, double toleranceX, double toleranceY) const;

    ColorRef lineColor = 0x000000;
    ColorRef fillColor = 0xFFFFFF;
    ColorRef textColor = 0x000000;
    int lineStyle = 0;
    double lineWidth = 1.0;
    TextAlign textAlign = TextAlign::Left;
    QString tag;
    std::int16_t flags = 0;
    bool selected = false;

    const QString& Text() const { return m_text; }
    double FontSize() const { return m_fontSize; }
    void SetText(const QString& text);
    void SetFontSize(double points);
    void SetTextAlign(TextAlign align);
    // Repaints after a change of colour, style or selection.
    void Changed() { update(); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void GeometryChanging();
    QRectF TextRect() const;
    QRectF OwnRect() const;

    std::int32_t m_handle;
    DrawingKind m_kind;
    QPointF m_p1, m_p2;  // line ends, or the corners the object was given
    QString m_text;
    double m_fontSize = 8.0;
    QSizeF m_textExtent;  // measured when the text or its size changes
    DrawingObject* m_container = nullptr;
    std::vector<DrawingObject*> m_parts;
    const DrawingPaintContext* m_context;
};

}  // namespace platform
