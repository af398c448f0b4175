#pragma once
// CMDrawPro: the maps' drawing control. The picture is made of objects with
// 32-bit handles; one of them is the current object, which the object
// properties (colours, text, font size, tag, flags, bounds, visibility) read
// and write. Built on platform::DrawingControl, which fills this widget.
//
// Events are Qt signals named after the control's events: ObjectActivated
// (double click on an object, made current first), ObjectHighlight (pointer
// comes onto an object, *state 0, or leaves it, *state 1; the object is made
// current first), MouseDown and MouseUp (button 1 left, 2 right, 4 middle;
// shift 1 Shift, 2 Ctrl, 4 Alt; x, y in client pixels). Connect them with
// direct connections: ObjectHighlight passes a pointer.
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>

#include "platform/gui/ColorRef.h"
#include "platform/gui/DrawingControl.h"

class QPainter;

class CMDrawPro : public QWidget {
    Q_OBJECT
public:
    enum ObjectKind : short { kGroup = 0, kLine = 1, kRectangle = 2, kTextBox = 10 };
    // Edit command that duplicates the current object.
    static constexpr short kEditDuplicate = 14;
    // Current-object value the maps use before drawing and printing.
    static constexpr std::int32_t kPage = platform::kPageObject;

    explicit CMDrawPro(QWidget* parent = nullptr);
    // Places the control in parent at rect (controls made in code; the
    // dialogs lay theirs out themselves).
    bool Create(QWidget* parent, const QRect& rect);

    // Scale, picture and redrawing.
    float GetScaleWidth() const;
    void SetScaleWidth(float width);
    float GetScaleHeight() const;
    void SetScaleHeight(float height);
    void SetPictureHeight(std::int32_t height);
    // 0 stretches the scale over the window and the print area, 1 keeps the
    // picture's proportions.
    void SetScaleMode(std::int32_t mode);
    void SetAutoRedraw(bool on);
    void SetEnabled(bool enabled);

    // Printing into a page: the area in the painter's device pixels, then
    // SetPrintDC renders the picture there (the painter is our device context).
    float GetPrintScale() const;
    void SetPrintLeft(std::int32_t left);
    void SetPrintTop(std::int32_t top);
    void SetPrintWidth(std::int32_t width);
    void SetPrintHeight(std::int32_t height);
    void SetPrintDC(QPainter* painter);

    // Objects.
    void ClearAll();
    void AddObject(short kind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    std::int32_t GetCurrentObject() const;
    void SetCurrentObject(std::int32_t handle);
    void SetEditCommand(short command);
    void SetCurrentItem(std::int32_t position);
    void SetGroupEdit(bool on);
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                   short mode = 0);
    // Moves the current object by (*dx, *dy); 1 when moved, 0 without one.
    short MoveObject(std::int32_t* dx, std::int32_t* dy, short mode = 4096);
    // Makes the object under the client pixel current (0 when none); with
    // group edit on, the part under it. Returns 1 when something was hit.
    short HitTest(std::int32_t x, std::int32_t y, short mode = 2);
    std::int32_t PixelToWorldX(std::int32_t x) const;
    std::int32_t PixelToWorldY(std::int32_t y) const;
    std::int32_t WorldToPixelY(std::int32_t y) const;
    short GetInteractionState() const;

    // Properties of the current object.
    void SetLineStyle(std::int32_t style);
    void SetLineWidth(float width);
    void SetLineColor(platform::ColorRef color);
    void SetFillColor(platform::ColorRef color);
    void SetFontSize(float points);
    void SetTextColor(platform::ColorRef color);
    // 0 left, 1 centre, 2 right: the edge (or centre) the text keeps.
    void SetTextAlign(std::int32_t align);
    void SetText(const QString& text);
    QString GetTag() const;
    void SetTag(const QString& tag);
    bool GetVisible() const;
    void SetVisible(bool visible);
    short GetObjectFlags() const;
    void SetObjectFlags(short flags);
    void SetSelected(bool selected);
    std::int32_t GetLeft() const;
    std::int32_t GetTop() const;
    std::int32_t GetRight() const;
    std::int32_t GetBottom() const;
    // Only "Container" is known: the handle (int) of the group holding the
    // current object, an empty variant when none. Setting it puts the object
    // into that group (an empty variant or 0 takes it out); false if refused.
    QVariant GetAttribute(const QString& name) const;
    bool SetAttribute(const QString& name, const QVariant& value);

    platform::DrawingControl* Control() const { return m_control; }

signals:
    void ObjectActivated(std::int32_t object, std::int32_t extra);
    void ObjectHighlight(std::int32_t object, std::int32_t extra, short* state);
    void MouseDown(short button, short shift, std::int32_t x, std::int32_t y);
    void MouseUp(short button, short shift, std::int32_t x, std::int32_t y);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::DrawingObject* Current() const { return m_control->Current(); }
    template <typename Change>
    void ChangeCurrent(Change change);

    platform::DrawingControl* m_control;
};
