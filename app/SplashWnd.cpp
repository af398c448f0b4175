/*
 * Shows at most one start-up window over the main window, tracked by g_pSplashWnd.
 * ShowSplashScreen does nothing until EnableSplashScreen(true) has been called; it then takes a
 * picture from the replaceable source and, unless told to keep the splash, starts a one-shot timer
 * whose tick hides it. Hiding and deleting are separate steps: an ended splash stays allocated
 * while it has child windows, and childEvent tests again when a child leaves.
 */
#include "app/SplashWnd.h"

#include <QChildEvent>
#include <QLinearGradient>
#include <QPainter>

#include "app/OrveditApp.h"
#include "model/VersionCode.h"
#include "res/StringTable.h"

namespace {

CSplashWnd* g_pSplashWnd = nullptr;
bool g_bSplashEnabled = false;

// A function-local static is built on first use, so the source is ready even for a call made
// during static initialisation elsewhere.
CSplashWnd::PictureSource& Source() {
    static CSplashWnd::PictureSource source = &CSplashWnd::DrawDefaultPicture;
    return source;
}

}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { g_bSplashEnabled = enable; }

CSplashWnd* CSplashWnd::Current() { return g_pSplashWnd; }

void CSplashWnd::SetPictureSource(PictureSource source) {
    Source() = source ? std::move(source) : PictureSource(&CSplashWnd::DrawDefaultPicture);
}

QPixmap CSplashWnd::DrawDefaultPicture() {
    QPixmap picture(576, 326);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(16, 40, 96));
    sky.setColorAt(1, QColor(4, 12, 32));
    p.fillRect(picture.rect(), sky);
    // A stylised matrix: rows of ports.
    p.setPen(QColor(80, 140, 220));
    // The last box starts at x = 40 + 24 * 20 = 520 and y = 190 + 7 * 12 = 274, so the grid ends
    // inside the 576 x 326 picture.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 25; ++col)
            p.drawRect(40 + col * 20, 190 + row * 12, 14, 8);
    p.setPen(Qt::white);
    QFont title("Sans", 40, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, 40, picture.width(), 80), Qt::AlignCenter,
               QString::fromStdString(res::LoadString(40087)));
    QFont small("Sans", 12);
    p.setFont(small);
    p.drawText(QRect(0, 120, picture.width(), 30), Qt::AlignCenter,
               QString("Version %1").arg(QString::fromStdString(FormatVersionCode(GetProgramVersionCode()))));
    return picture;
}

void CSplashWnd::ShowSplashScreen(QWidget* mainWnd) {
    CORVEDITApp* app = GetApp();
    ShowSplashScreen(mainWnd, app && app->KeepsSplash());
}

void CSplashWnd::ShowSplashScreen(QWidget* mainWnd, bool keepSplash) {
    if (!g_bSplashEnabled || g_pSplashWnd) return;
    QPixmap picture = Source()();
    // A missing picture: start-up goes on without the window.
    if (picture.isNull()) return;
    g_pSplashWnd = new CSplashWnd(mainWnd, std::move(picture));
    g_pSplashWnd->Create(keepSplash);
    // Paints at once instead of waiting for the event loop, which start-up has yet to reach.
    g_pSplashWnd->repaint();
}

CSplashWnd::CSplashWnd(QWidget* mainWnd, QPixmap picture)
    : QWidget(mainWnd, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(std::move(picture)) {
    setObjectName("SplashWnd");
    setCursor(Qt::ArrowCursor);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kShowMs);
    connect(&m_timer, &QTimer::timeout, this, &CSplashWnd::OnTimer);
}

void CSplashWnd::Create(bool keepSplash) {
    setFixedSize(m_picture.size());
    // Centred over the owner.
    if (QWidget* owner = parentWidget()) {
        QRect frame = owner->frameGeometry();
        move(frame.center() - rect().center());
    }
    show();
    if (!keepSplash) m_timer.start();
}

CSplashWnd::~CSplashWnd() {
    // Covers a splash deleted along with its owner. The test keeps an ended splash, still waiting
    // to be deleted, from clearing the pointer to a newer one.
    if (g_pSplashWnd == this) g_pSplashWnd = nullptr;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

void CSplashWnd::OnTimer() {
    m_timer.stop();
    HideSplashScreen();
}

void CSplashWnd::HideSplashScreen() {
    QWidget* owner = parentWidget();
    if (g_pSplashWnd == this) g_pSplashWnd = nullptr;
    m_picture = QPixmap();
    hide();  // the windows it holds stay up
    m_bEnded = true;
    DeleteOnceFree();
    if (owner) owner->repaint();
}

bool CSplashWnd::HoldsWindows() const {
    for (QObject* child : children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isWindow()) return true;
    return false;
}

// Deleting the splash would delete the windows it holds, a box on its
// caller's stack among them: it waits until the last of them is gone.
void CSplashWnd::DeleteOnceFree() {
    // Deferred because the caller may still be running inside this object's own timer or child
    // event handler.
    if (m_bEnded && !HoldsWindows()) deleteLater();
}

void CSplashWnd::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // Qt takes the child out of children() before it sends the removal event, so HoldsWindows no
    // longer counts it here.
    if (event->removed()) DeleteOnceFree();
}
