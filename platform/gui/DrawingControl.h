#pragma once
// A drawing made of objects (groups, lines, rectangles, texts) addressed by
// handles, one of them the current object, shown on a QGraphicsScene scaled
// into the widget, with hit-testing, pointer events and printing.
//
// Drawing units: the window shows the rectangle (0, 0, ScaleWidth,
// ScaleHeight); scale mode 0 stretches it over the window, scale mode 1 keeps
// its proportions and centres it. The picture, which printing renders, is
// (0, 0, PictureWidth, PictureHeight); both default to 1000 x 1000.
#include <QGraphicsScene>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gui/DrawingObject.h"

class QPainter;

namespace platform {

inline constexpr std::int32_t kNoObject = 0;
// Current-object value that names the drawing itself rather than an object:
// no object properties apply, SetCurrentItem counts the top-level objects.
inline constexpr std::int32_t kPageObject = 5;

class DrawingControl : public QWidget {
    Q_OBJECT
public:
    explicit DrawingControl(QWidget* parent = nullptr);
    ~DrawingControl() override;

    double ScaleWidth() const { return m_scaleWidth; }
    double ScaleHeight() const { return m_scaleHeight; }
    // Non-positive extents are ignored.
    void SetScaleWidth(double width);
    void SetScaleHeight(double height);
    void SetScaleMode(int mode);
    std::int32_t PictureHeight() const { return m_pictureHeight; }
    void SetPictureHeight(std::int32_t height);
    void SetAutoRedraw(bool on);

    // Objects. Handles are never reused, so a stale handle finds nothing.
    void ClearAll();
    // Adds a top-level object and makes it current; 0 for an unknown kind.
    std::int32_t AddObject(int kind, double x1, double y1, double x2, double y2);
    DrawingObject* Find(std::int32_t handle) const;
    std::int32_t CurrentObject() const { return m_current; }
    // The current object, or null when the current value names none.
    DrawingObject* Current() const { return Find(m_current); }
    // Unknown handles clear the current object; kPageObject is kept as is.
    void SetCurrentObject(std::int32_t handle);
    const std::vector<DrawingObject*>& TopLevel() const { return m_topLevel; }
    std::size_t ObjectCount() const { return m_objects.size(); }

    // Group edit: SetCurrentItem then picks parts of the group that was
    // current (or held the current part); leaving it makes that group current.
    void SetGroupEdit(bool on);
    // 1-based position among the edited group's parts (group edit on) or the
    // top-level objects (off); out of range clears the current object.
    void SetCurrentItem(std::int32_t position);

    // Copies the current object (with its parts) beside it; the copy becomes
    // current. False when there is no current object.
    bool DuplicateCurrent();
    bool MoveCurrent(double dx, double dy);
    bool SetCurrentBounds(const QRectF& bounds);
    // Group of the current object, kNoObject when it is top-level or none.
    std::int32_t CurrentContainer() const;
    // Puts the current object into the group (kNoObject: back to the top
    // level). Refused for a non-group, an unknown handle or a cycle.
    bool SetCurrentContainer(std::int32_t group);
    // Tells the scene the current object's look changed.
    void CurrentChanged();

    // Makes the object under the client pixel current and returns it (0 for
    // none): the top-level object, or with group edit on the part under it.
    std::int32_t HitTest(int x, int y);
    std::int32_t PixelToWorldX(int x) const;
    std::int32_t PixelToWorldY(int y) const;
    std::int32_t WorldToPixelX(double x) const;
    std::int32_t WorldToPixelY(double y) const;
    // Non-zero while a mouse button is held on the control.
    short InteractionState() const { return m_buttonsDown != 0 ? 1 : 0; }

    // Printing: the picture is rendered into this area of the painter's
    // device (in its coordinates, usually device pixels of a printer page).
    QRect PrintArea() const { return m_printArea; }
    void SetPrintLeft(int left) { m_printArea.moveLeft(left); }
    void SetPrintTop(int top) { m_printArea.moveTop(top); }
    void SetPrintWidth(int width) { m_printArea.setWidth(width); }
    void SetPrintHeight(int height) { m_printArea.setHeight(height); }
    // Factor the maps apply to the printer's left offset (x 0.001) to place
    // the print area; our painters start at the printable area already.
    double PrintScale() const { return 1.0; }
    // Renders into painter within the print area, keeping the painter's clip.
    // False when the painter is not active or the area is empty.
    bool Print(QPainter* painter);

signals:
    void objectActivated(std::int32_t handle, std::int32_t extra);
    // *state: 0 when the pointer came onto the object, 1 when it left.
    void objectHighlight(std::int32_t handle, std::int32_t extra, short* state);
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt.
    void mouseDown(short button, short shift, int x, int y);
    void mouseUp(short button, short shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct ViewMapping {
        double sx = 1, sy = 1, ox = 0, oy = 0;
    };
    ViewMapping Mapping() const;
    QPointF PixelCentreToWorld(QPointF pixel) const;
    DrawingObject* ObjectAt(QPointF world, bool parts) const;
    void Register(DrawingObject* object);
    void MakeCurrent(DrawingObject* object);
    void Highlight(DrawingObject* object);
    void Redraw();

    QGraphicsScene m_scene;
    DrawingPaintContext m_paint;
    std::unordered_map<std::int32_t, DrawingObject*> m_objects;
    std::vector<DrawingObject*> m_topLevel;
    std::int32_t m_nextHandle = 1001;
    std::int32_t m_current = kNoObject;
    std::int32_t m_editGroup = kNoObject;
    std::int32_t m_highlighted = kNoObject;
    bool m_groupEdit = false;
    bool m_autoRedraw = true;
    int m_buttonsDown = 0;
    int m_scaleMode = 0;
    double m_scaleWidth = 1000.0;
    double m_scaleHeight = 1000.0;
    std::int32_t m_pictureWidth = 1000;
    std::int32_t m_pictureHeight = 1000;
    QRect m_printArea;
};

}  // namespace platform
