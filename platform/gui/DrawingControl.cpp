/*
 * Keeps a handle map, an ordered top-level list and a QGraphicsScene in step, and edits whichever
 * object the current handle names. Selecting, adding, copying, hit-testing and hovering all move
 * that current handle, and the editing calls then resolve it through Find, so a handle that no
 * longer names an object yields false instead of a stale pointer. Screen painting, hit tests and
 * unit conversion share one mapping worked out afresh from the widget size and scale. Printing has
 * a mapping of its own and reaches the objects through the shared paint context. Repaints go
 * through Redraw, which holds them back while auto redraw is off.
 */
#include "platform/gui/DrawingControl.h"

#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Pointer tolerance for thin objects, in screen pixels.
constexpr double kHitTolerancePixels = 3.0;
// Absorbs rounding noise before ceil and floor: a quotient of 10 that comes out as
// 10.0000000000001 still gives 10 from ceil, not 11.
constexpr double kEpsilon = 1e-9;

// Drops the fraction and clamps to the 32-bit range, because converting an out-of-range double to
// an integer is undefined. NaN becomes the lowest value.
std::int32_t ToI4(double v) {
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (!(v >= lo))  // also catches NaN
        return std::numeric_limits<std::int32_t>::min();
    if (v > hi)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// Other buttons give 0: they leave the held-button mask alone, but their press and release are
// still signalled.
short ButtonBit(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

short ShiftBits(Qt::KeyboardModifiers modifiers) {
    short bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= 1;
    if (modifiers & Qt::ControlModifier)
        bits |= 2;
    if (modifiers & Qt::AltModifier)
        bits |= 4;
    return bits;
}

// Must pass before AddObject casts the caller's number to DrawingKind.
bool KnownKind(int kind) {
    return kind == int(DrawingKind::Group) || kind == int(DrawingKind::Line) ||
           kind == int(DrawingKind::Rectangle) || kind == int(DrawingKind::Text);
}

}  // namespace

DrawingControl::DrawingControl(QWidget* parent) : QWidget(parent) {
    // A few hundred objects at most, moved often: no spatial index to keep.
    m_scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    // Without tracking, move events come only while a button is held, and hovering would highlight
    // nothing.
    setMouseTracking(true);
    // paintEvent fills the whole widget itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_scene, &QGraphicsScene::changed, this, [this] { Redraw(); });
}

DrawingControl::~DrawingControl() {
    // The scene deletes the items; nothing may call back into us meanwhile.
    disconnect(&m_scene, nullptr, this, nullptr);
}

// Mapping divides by this extent, so zero, negative, infinite and NaN values leave the old one in
// place.
void DrawingControl::SetScaleWidth(double width) {
    if (width > 0 && std::isfinite(width)) {
        m_scaleWidth = width;
        Redraw();
    }
}

void DrawingControl::SetScaleHeight(double height) {
    if (height > 0 && std::isfinite(height)) {
        m_scaleHeight = height;
        Redraw();
    }
}

void DrawingControl::SetScaleMode(int mode) {
    m_scaleMode = mode;
    Redraw();
}

// No repaint here: the picture size matters only to Print, not to the window.
void DrawingControl::SetPictureHeight(std::int32_t height) {
    if (height > 0)
        m_pictureHeight = height;
}

// Turning it on repaints once, to show whatever changed while Redraw was holding back.
void DrawingControl::SetAutoRedraw(bool on) {
    m_autoRedraw = on;
    if (on)
        update();
}

void DrawingControl::Redraw() {
    if (m_autoRedraw)
        update();
}

// The scene's clear deletes the items, so pointers obtained earlier from Find or TopLevel are dead
// afterwards. The handle counter runs on, which keeps old handles from matching new objects. Group
// edit stays on if it was, but with no group to pick parts from.
void DrawingControl::ClearAll() {
    m_objects.clear();
    m_topLevel.clear();
    m_scene.clear();
    m_current = kNoObject;
    m_editGroup = kNoObject;
    m_highlighted = kNoObject;
    Redraw();
}

// Recurses through the parts, so that members of a copied group can be found by their own handles
// too.
void DrawingControl::Register(DrawingObject* object) {
    m_objects[object->Handle()] = object;
    for (DrawingObject* part : object->Parts())
        Register(part);
}

// An unknown kind also clears the current object. The new object goes to the top level even during
// group edit, and it holds a pointer to m_paint, through which Print later tells it about
// printing.
std::int32_t DrawingControl::AddObject(int kind, double x1, double y1, double x2, double y2) {
    if (!KnownKind(kind)) {
        m_current = kNoObject;
        return kNoObject;
    }
    auto* object = new DrawingObject(m_nextHandle++, static_cast<DrawingKind>(kind),
                                     QPointF(x1, y1), QPointF(x2, y2), &m_paint);
    object->selected = true;
    m_scene.addItem(object);
    m_topLevel.push_back(object);
    Register(object);
    MakeCurrent(object);
    Redraw();
    return object->Handle();
}

// The special values 0 and 5 find nothing, since handles are counted up from 1001.
DrawingObject* DrawingControl::Find(std::int32_t handle) const {
    auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : it->second;
}

void DrawingControl::MakeCurrent(DrawingObject* object) {
    m_current = object != nullptr ? object->Handle() : kNoObject;
}

// During group edit, choosing a group or a part also switches which group is edited; a top-level
// object that is no group leaves that as it was. MakeCurrent does no such switching, so HitTest
// and SetCurrentItem keep the edited group.
void DrawingControl::SetCurrentObject(std::int32_t handle) {
    if (handle == kPageObject) {
        m_current = kPageObject;
        return;
    }
    DrawingObject* object = Find(handle);
    MakeCurrent(object);
    if (m_groupEdit && object != nullptr) {
        if (object->IsGroup())
            m_editGroup = object->Handle();
        else if (object->Container() != nullptr)
            m_editGroup = object->Container()->Handle();
    }
}

// Switching on without a group at hand leaves the edited group empty, and SetCurrentItem then
// clears the current object whatever the position. Switching off falls back to the edited group
// only if it still exists.
void DrawingControl::SetGroupEdit(bool on) {
    if (on) {
        DrawingObject* object = Current();
        DrawingObject* group = nullptr;
        if (object != nullptr)
            group = object->IsGroup() ? object : object->Container();
        m_editGroup = group != nullptr ? group->Handle() : kNoObject;
        m_groupEdit = true;
        return;
    }
    if (m_groupEdit && Find(m_editGroup) != nullptr)
        m_current = m_editGroup;
    m_groupEdit = false;
    m_editGroup = kNoObject;
}

void DrawingControl::SetCurrentItem(std::int32_t position) {
    const std::vector<DrawingObject*>* list = &m_topLevel;
    // Static because list may still point at it after the branch below has ended.
    static const std::vector<DrawingObject*> kNone;
    if (m_groupEdit) {
        DrawingObject* group = Find(m_editGroup);
        list = group != nullptr ? &group->Parts() : &kNone;
    }
    // Position 1 is index 0. Testing for at least 1 first keeps zero and negative values out of
    // the unsigned conversion.
    if (position >= 1 && std::size_t(position) <= list->size())
        MakeCurrent((*list)[std::size_t(position) - 1]);
    else
        m_current = kNoObject;
}

// A copy of a part joins the same group; any other copy goes to the end of the top-level list,
// where ObjectAt tries it first. Clone works with the handle counter itself, and Register then
// enters the copy with its parts.
bool DrawingControl::DuplicateCurrent() {
    DrawingObject* source = Current();
    if (source == nullptr)
        return false;
    DrawingObject* copy = source->Clone(m_nextHandle);
    if (DrawingObject* group = source->Container()) {
        group->AddPart(copy);
    } else {
        m_scene.addItem(copy);
        m_topLevel.push_back(copy);
    }
    Register(copy);
    MakeCurrent(copy);
    Redraw();
    return true;
}

bool DrawingControl::MoveCurrent(double dx, double dy) {
    DrawingObject* object = Current();
    if (object == nullptr)
        return false;
    object->MoveBy(dx, dy);
    Redraw();
    return true;
}

bool DrawingControl::SetCurrentBounds(const QRectF& bounds) {
    DrawingObject* object = Current();
    if (object == nullptr)
        return false;
    object->SetBounds(bounds);
    Redraw();
    return true;
}

std::int32_t DrawingControl::CurrentContainer() const {
    const DrawingObject* object = Current();
    return object != nullptr && object->Container() != nullptr ? object->Container()->Handle()
                                                                : kNoObject;
}

bool DrawingControl::SetCurrentContainer(std::int32_t groupHandle) {
    DrawingObject* object = Current();
    if (object == nullptr)
        return false;
    if (groupHandle == kNoObject) {
        // The object goes to the end of the top-level list, not to the place it once had, so hit
        // tests now try it first.
        if (DrawingObject* old = object->Container()) {
            old->RemovePart(object);
            m_topLevel.push_back(object);
            Redraw();
        }
        return true;
    }
    DrawingObject* group = Find(groupHandle);
    if (group == nullptr || !group->IsGroup() || object->Contains(group))
        return false;
    if (object->Container() == group)
        return true;
    // An object is listed either at the top level or in a group. Left in both, it would be
    // hit-tested and counted by SetCurrentItem twice.
    if (object->Container() == nullptr)
        m_topLevel.erase(std::remove(m_topLevel.begin(), m_topLevel.end(), object),
                         m_topLevel.end());
    group->AddPart(object);
    Redraw();
    return true;
}

void DrawingControl::CurrentChanged() {
    if (DrawingObject* object = Current())
        object->Changed();
    Redraw();
}

// Gives pixels per drawing unit and the offset of the drawing's origin. For a 500 x 300 window on
// 1000 x 1000 units, mode 0 gives scales 0.5 and 0.3; mode 1 takes 0.3 for both and ox = (500 -
// 300) / 2 = 100. A widget of no size counts as one pixel, so the scales never become zero for the
// callers that divide by them.
DrawingControl::ViewMapping DrawingControl::Mapping() const {
    ViewMapping m;
    const double vw = std::max(width(), 1);
    const double vh = std::max(height(), 1);
    m.sx = vw / m_scaleWidth;
    m.sy = vh / m_scaleHeight;
    if (m_scaleMode == 1) {
        const double s = std::min(m.sx, m.sy);
        m.sx = m.sy = s;
        m.ox = std::floor((vw - m_scaleWidth * s) / 2);
        m.oy = std::floor((vh - m_scaleHeight * s) / 2);
    }
    return m;
}

// Aims at the middle of the pixel, not its corner: at 0.5 pixels per unit and no offset, pixel 10
// becomes 10.5 / 0.5 = 21.
QPointF DrawingControl::PixelCentreToWorld(QPointF pixel) const {
    const ViewMapping m = Mapping();
    return {(pixel.x() + 0.5 - m.ox) / m.sx, (pixel.y() + 0.5 - m.oy) / m.sy};
}

// A pixel converts to the first whole drawing unit that lies on it, and a
// drawing unit to the pixel it lies on, so that going there and back returns
// the same pixel whenever a pixel spans at least one unit.
std::int32_t DrawingControl::PixelToWorldX(int x) const {
    // At 0.3 pixels per unit and no offset, pixel 1 gives 3.33, rounded up to unit 4;
    // WorldToPixelX turns 4 into 1.2, rounded down to pixel 1 again.
    const ViewMapping m = Mapping();
    return ToI4(std::ceil((x - m.ox) / m.sx - kEpsilon));
}

std::int32_t DrawingControl::PixelToWorldY(int y) const {
    const ViewMapping m = Mapping();
    return ToI4(std::ceil((y - m.oy) / m.sy - kEpsilon));
}

std::int32_t DrawingControl::WorldToPixelX(double x) const {
    const ViewMapping m = Mapping();
    return ToI4(std::floor(m.ox + x * m.sx + kEpsilon));
}

std::int32_t DrawingControl::WorldToPixelY(double y) const {
    const ViewMapping m = Mapping();
    return ToI4(std::floor(m.oy + y * m.sy + kEpsilon));
}

DrawingObject* DrawingControl::ObjectAt(QPointF world, bool parts) const {
    const ViewMapping m = Mapping();
    // The tolerance stays the same on screen at any scale: at 0.5 pixels per unit, 3 pixels are 6
    // units.
    const double tolX = kHitTolerancePixels / m.sx;
    const double tolY = kHitTolerancePixels / m.sy;
    // Runs from the back, so of overlapping objects the one later in the list wins.
    for (auto it = m_topLevel.rbegin(); it != m_topLevel.rend(); ++it) {
        DrawingObject* object = *it;
        if (!object->HitsPoint(world, tolX, tolY))
            continue;
        // Goes down through nested groups to the innermost part hit. When a group is hit but none
        // of its parts is, the group itself is the answer.
        while (parts && object->IsGroup()) {
            const auto& list = object->Parts();
            auto hit = std::find_if(list.rbegin(), list.rend(), [&](const DrawingObject* p) {
                return p->HitsPoint(world, tolX, tolY);
            });
            if (hit == list.rend())
                break;
            object = *hit;
        }
        return object;
    }
    return nullptr;
}

// A miss clears the current object. With group edit on, parts of other groups than the edited one
// can be hit as well.
std::int32_t DrawingControl::HitTest(int x, int y) {
    DrawingObject* object = ObjectAt(PixelCentreToWorld(QPointF(x, y)), m_groupEdit);
    MakeCurrent(object);
    return m_current;
}

bool DrawingControl::Print(QPainter* painter) {
    // The print area starts out empty, so printing fails until a width and height have been set.
    if (painter == nullptr || !painter->isActive() || m_printArea.width() <= 0 ||
        m_printArea.height() <= 0)
        return false;
    const QPaintDevice* device = painter->device();
    // The objects share this context, so both values must be put back after rendering, or the
    // window would be painted as if printing. A 600 dpi device gives a pixel scale of 6.25.
    m_paint.printing = true;
    m_paint.pixelScale = device != nullptr ? device->logicalDpiY() / 96.0 : 1.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QRectF picture(0, 0, m_pictureWidth, m_pictureHeight);
    QRectF target(m_printArea);
    if (m_scaleMode == 1) {
        // Proportional: the limiting side fills the area, the other is centred.
        const double s = std::min(target.width() / picture.width(),
                                  target.height() / picture.height());
        // An area of 2000 x 3000 for a 1000 x 1000 picture gives s = 2, a target of 2000 x 2000
        // and 500 left free above and below.
        const QSizeF size(picture.width() * s, picture.height() * s);
        target = QRectF(target.left() + (target.width() - size.width()) / 2,
                        target.top() + (target.height() - size.height()) / 2, size.width(),
                        size.height());
    }
    m_scene.render(painter, target, picture, Qt::IgnoreAspectRatio);
    painter->restore();
    m_paint.printing = false;
    m_paint.pixelScale = 1.0;
    return true;
}

void DrawingControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Covers the margins too, which scale mode 1 leaves outside the drawing.
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ViewMapping m = Mapping();
    const QRectF target(m.ox, m.oy, m_scaleWidth * m.sx, m_scaleHeight * m.sy);
    // The target already carries the wanted proportions; having Qt keep the aspect ratio would
    // undo the stretching of mode 0.
    m_scene.render(&painter, target, QRectF(0, 0, m_scaleWidth, m_scaleHeight),
                   Qt::IgnoreAspectRatio);
}

void DrawingControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Redraw();
}

void DrawingControl::mousePressEvent(QMouseEvent* event) {
    const short button = ButtonBit(event->button());
    // Updated before the signal, so a handler asking InteractionState already sees the button as
    // held; the release likewise clears its bit first.
    m_buttonsDown |= button;
    const QPoint p = event->position().toPoint();
    emit mouseDown(button, ShiftBits(event->modifiers()), p.x(), p.y());
}

void DrawingControl::mouseReleaseEvent(QMouseEvent* event) {
    const short button = ButtonBit(event->button());
    m_buttonsDown &= ~button;
    const QPoint p = event->position().toPoint();
    emit mouseUp(button, ShiftBits(event->modifiers()), p.x(), p.y());
}

void DrawingControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    // Tested after mouseDown has been handled, so it sees any change made there. The object hit is
    // also current by the time objectActivated is emitted.
    const std::int32_t hit = HitTest(p.x(), p.y());
    if (hit != kNoObject)
        emit objectActivated(hit, 0);
}

void DrawingControl::mouseMoveEvent(QMouseEvent* event) {
    // Top-level objects only, even during group edit: a group is highlighted as a whole.
    Highlight(ObjectAt(PixelCentreToWorld(QPointF(event->position().toPoint())), false));
}

void DrawingControl::leaveEvent(QEvent*) {
    Highlight(nullptr);
}

void DrawingControl::Highlight(DrawingObject* object) {
    const std::int32_t next = object != nullptr ? object->Handle() : kNoObject;
    if (next == m_highlighted)
        return;
    const std::int32_t previous = m_highlighted;
    // Stored before the signals, so a handler that leads back here compares against the new state
    // and does not repeat the change.
    m_highlighted = next;
    // Handlers may rebuild the drawing: objects are looked up again each time.
    if (DrawingObject* left = Find(previous)) {
        // Each handler finds its object current. Afterwards the entered object stays current, or
        // the one left if the pointer is now over nothing.
        MakeCurrent(left);
        short state = 1;
        emit objectHighlight(previous, 0, &state);
    }
    if (DrawingObject* entered = Find(next)) {
        MakeCurrent(entered);
        short state = 0;
        emit objectHighlight(next, 0, &state);
    }
}

}  // namespace platform
