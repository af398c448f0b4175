/*
 * Puts the maps' drawing interface on top of a platform drawing control that fills the widget,
 * mostly by passing calls on. Object properties act on the current object, so a caller selects or
 * adds an object first and then reads or writes it. Writers go through one helper that applies the
 * change and notifies the control; readers fall back to zero, false or empty when nothing is
 * current. A few setters check or mask their argument before it reaches the object.
 */
#include "controls/MDrawPro.h"

#include <QResizeEvent>
#include <cmath>

using platform::DrawingObject;

namespace {

const QString kContainer = QStringLiteral("Container");

// Rounds to the nearest integer, halves away from zero: 2.5 gives 3 and -2.7 gives -3, where a
// plain cast would give 2 and -2.
std::int32_t Rounded(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

}  // namespace

CMDrawPro::CMDrawPro(QWidget* parent) : QWidget(parent), m_control(new platform::DrawingControl(this)) {
    m_control->setGeometry(rect());
    // Signals are forwarded to signals. Direct delivery runs the receivers before the control's
    // emit returns, while the state pointer of ObjectHighlight can still be used and the object
    // selected for the event is still current.
    connect(m_control, &platform::DrawingControl::objectActivated, this,
            &CMDrawPro::ObjectActivated, Qt::DirectConnection);
    connect(m_control, &platform::DrawingControl::objectHighlight, this,
            &CMDrawPro::ObjectHighlight, Qt::DirectConnection);
    connect(m_control, &platform::DrawingControl::mouseDown, this, &CMDrawPro::MouseDown,
            Qt::DirectConnection);
    connect(m_control, &platform::DrawingControl::mouseUp, this, &CMDrawPro::MouseUp,
            Qt::DirectConnection);
}

bool CMDrawPro::Create(QWidget* parent, const QRect& rect) {
    setParent(parent);
    setGeometry(rect);
    // Needed after setParent, which hides a widget even if it was visible before.
    show();
    return true;
}

void CMDrawPro::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The client pixels of the wrapper are the drawing's pixels.
    m_control->setGeometry(QRect(QPoint(0, 0), event->size()));
}

// Applies a change to the current object and then reports it to the control, so that a setter
// cannot forget the notification. Without a current object the change is dropped silently.
template <typename Change>
void CMDrawPro::ChangeCurrent(Change change) {
    if (DrawingObject* object = Current()) {
        change(*object);
        m_control->CurrentChanged();
    }
}

float CMDrawPro::GetScaleWidth() const { return float(m_control->ScaleWidth()); }
void CMDrawPro::SetScaleWidth(float width) { m_control->SetScaleWidth(width); }
float CMDrawPro::GetScaleHeight() const { return float(m_control->ScaleHeight()); }
void CMDrawPro::SetScaleHeight(float height) { m_control->SetScaleHeight(height); }
void CMDrawPro::SetPictureHeight(std::int32_t height) { m_control->SetPictureHeight(height); }
void CMDrawPro::SetScaleMode(std::int32_t mode) { m_control->SetScaleMode(mode); }
void CMDrawPro::SetAutoRedraw(bool on) { m_control->SetAutoRedraw(on); }
void CMDrawPro::SetEnabled(bool enabled) { setEnabled(enabled); }

float CMDrawPro::GetPrintScale() const { return float(m_control->PrintScale()); }
void CMDrawPro::SetPrintLeft(std::int32_t left) { m_control->SetPrintLeft(left); }
void CMDrawPro::SetPrintTop(std::int32_t top) { m_control->SetPrintTop(top); }
void CMDrawPro::SetPrintWidth(std::int32_t width) { m_control->SetPrintWidth(width); }
void CMDrawPro::SetPrintHeight(std::int32_t height) { m_control->SetPrintHeight(height); }
void CMDrawPro::SetPrintDC(QPainter* painter) { m_control->Print(painter); }

void CMDrawPro::ClearAll() { m_control->ClearAll(); }

void CMDrawPro::AddObject(short kind, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2) {
    m_control->AddObject(kind, x1, y1, x2, y2);
}

std::int32_t CMDrawPro::GetCurrentObject() const { return m_control->CurrentObject(); }
void CMDrawPro::SetCurrentObject(std::int32_t handle) { m_control->SetCurrentObject(handle); }

void CMDrawPro::SetEditCommand(short command) {
    // The maps use no other edit command.
    if (command == kEditDuplicate)
        m_control->DuplicateCurrent();
}

void CMDrawPro::SetCurrentItem(std::int32_t position) { m_control->SetCurrentItem(position); }
void CMDrawPro::SetGroupEdit(bool on) { m_control->SetGroupEdit(on); }

void CMDrawPro::SetBounds(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom, short) {
    // The last parameter is accepted and ignored. Corners given as QPointF make the width right
    // minus left: 10 to 30 is 20 wide, where an integer QRect would count 21.
    m_control->SetCurrentBounds(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

short CMDrawPro::MoveObject(std::int32_t* dx, std::int32_t* dy, short) {
    // A null pointer counts as no shift in that direction. The values are read, not written back.
    return m_control->MoveCurrent(dx != nullptr ? *dx : 0, dy != nullptr ? *dy : 0) ? 1 : 0;
}

short CMDrawPro::HitTest(std::int32_t x, std::int32_t y, short) {
    return m_control->HitTest(x, y) != platform::kNoObject ? 1 : 0;
}

std::int32_t CMDrawPro::PixelToWorldX(std::int32_t x) const { return m_control->PixelToWorldX(x); }
std::int32_t CMDrawPro::PixelToWorldY(std::int32_t y) const { return m_control->PixelToWorldY(y); }
std::int32_t CMDrawPro::WorldToPixelY(std::int32_t y) const { return m_control->WorldToPixelY(y); }
short CMDrawPro::GetInteractionState() const { return m_control->InteractionState(); }

void CMDrawPro::SetLineStyle(std::int32_t style) {
    ChangeCurrent([style](DrawingObject& o) { o.lineStyle = style; });
}

void CMDrawPro::SetLineWidth(float width) {
    // An unusable width leaves the old one in place. NaN needs the finite test, since comparing it
    // with 0 is false.
    if (!std::isfinite(width) || width < 0)
        return;
    ChangeCurrent([width](DrawingObject& o) { o.lineWidth = width; });
}

void CMDrawPro::SetLineColor(platform::ColorRef color) {
    // Keeps the three colour bytes and drops the top one: 0x01FF0000 is stored as 0xFF0000.
    ChangeCurrent([color](DrawingObject& o) { o.lineColor = color & 0xFFFFFF; });
}

void CMDrawPro::SetFillColor(platform::ColorRef color) {
    ChangeCurrent([color](DrawingObject& o) { o.fillColor = color & 0xFFFFFF; });
}

void CMDrawPro::SetFontSize(float points) {
    ChangeCurrent([points](DrawingObject& o) { o.SetFontSize(points); });
}

void CMDrawPro::SetTextColor(platform::ColorRef color) {
    ChangeCurrent([color](DrawingObject& o) { o.textColor = color & 0xFFFFFF; });
}

void CMDrawPro::SetTextAlign(std::int32_t align) {
    // Checked before the cast, so that no value outside the three alignments becomes a TextAlign;
    // the object keeps its old one.
    if (align < 0 || align > 2)
        return;
    ChangeCurrent([align](DrawingObject& o) { o.SetTextAlign(platform::TextAlign(align)); });
}

void CMDrawPro::SetText(const QString& text) {
    // Capturing by reference is enough, because ChangeCurrent runs the lambda before it returns.
    ChangeCurrent([&text](DrawingObject& o) { o.SetText(text); });
}

QString CMDrawPro::GetTag() const {
    const DrawingObject* object = Current();
    return object != nullptr ? object->tag : QString();
}

void CMDrawPro::SetTag(const QString& tag) {
    ChangeCurrent([&tag](DrawingObject& o) { o.tag = tag; });
}

bool CMDrawPro::GetVisible() const {
    const DrawingObject* object = Current();
    // The object's own setting: a part of a hidden group still reads visible.
    return object != nullptr && object->isVisibleTo(object->parentItem());
}

void CMDrawPro::SetVisible(bool visible) {
    ChangeCurrent([visible](DrawingObject& o) { o.setVisible(visible); });
}

short CMDrawPro::GetObjectFlags() const {
    const DrawingObject* object = Current();
    // 0 stands both for an object without flags and for no current object; GetCurrentObject tells
    // the two apart.
    return object != nullptr ? object->flags : 0;
}

void CMDrawPro::SetObjectFlags(short flags) {
    ChangeCurrent([flags](DrawingObject& o) { o.flags = flags; });
}

void CMDrawPro::SetSelected(bool selected) {
    ChangeCurrent([selected](DrawingObject& o) { o.selected = selected; });
}

// The four edge readers round the object's bounds to whole units. Their 0 can be a real edge or
// mean that no object is current.
std::int32_t CMDrawPro::GetLeft() const {
    const DrawingObject* object = Current();
    return object != nullptr ? Rounded(object->Bounds().left()) : 0;
}

std::int32_t CMDrawPro::GetTop() const {
    const DrawingObject* object = Current();
    return object != nullptr ? Rounded(object->Bounds().top()) : 0;
}

std::int32_t CMDrawPro::GetRight() const {
    const DrawingObject* object = Current();
    return object != nullptr ? Rounded(object->Bounds().right()) : 0;
}

std::int32_t CMDrawPro::GetBottom() const {
    const DrawingObject* object = Current();
    return object != nullptr ? Rounded(object->Bounds().bottom()) : 0;
}

QVariant CMDrawPro::GetAttribute(const QString& name) const {
    if (name.compare(kContainer, Qt::CaseInsensitive) != 0)
        return {};
    // The result is empty for an ungrouped object as well as for an unknown attribute name.
    const std::int32_t group = m_control->CurrentContainer();
    return group != platform::kNoObject ? QVariant(group) : QVariant();
}

bool CMDrawPro::SetAttribute(const QString& name, const QVariant& value) {
    if (name.compare(kContainer, Qt::CaseInsensitive) != 0)
        return false;
    // Stays at this value for an empty variant, which takes the object out of its group. A value
    // that does not convert, such as the text abc, is refused before the control is touched.
    std::int32_t group = platform::kNoObject;
    if (value.isValid() && !value.isNull()) {
        bool ok = false;
        group = value.toInt(&ok);
        if (!ok)
            return false;
    }
    return m_control->SetCurrentContainer(group);
}
