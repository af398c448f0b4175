/*
 * Shows transfer progress in windows that work without an event loop. The hook keeps a stack of
 * them: Begin pushes a window, Step moves the newest, End destroys it and uncovers the one before.
 * A window's position is counted on every step, while painting is limited by time, so the bar may
 * lag behind the count.
 */
#include "app/CommProgressDlg.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/gui/DialogOwner.h"
#include "res/StringTable.h"

namespace {
enum : unsigned { kCaption = 62301, kDataTransfer = 62302 };
// The template's size in dialog units.
constexpr int kWidthDlu = 342;
constexpr int kHeightDlu = 79;
}  // namespace

CCommProgressDlg::CCommProgressDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CommProgressDlg");
    setWindowTitle(QString::fromStdString(res::LoadString(kCaption)));
    setModal(false);
    // A box raised during the transfer belongs to the window it was started from.
    platform::PassOverAsOwner(this);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromStdString(res::LoadString(kDataTransfer)), this);
    layout->addWidget(text);
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QString::number(kProgressBarId));
    m_pBar->setTextVisible(false);
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    layout->addWidget(m_pBar);

    const QFontMetrics metrics(font());
    // A horizontal dialog unit is a quarter of the average character width, a vertical one an
    // eighth of the font height. With a 6 by 16 pixel font this gives 342*6/4 = 513 by 79*16/8 =
    // 158.
    resize(kWidthDlu * metrics.averageCharWidth() / 4, kHeightDlu * metrics.height() / 8);
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    show();
    // show alone only schedules painting; this draws the window before the caller goes on with the
    // transfer.
    repaint();
}

void CCommProgressDlg::SetRange(int lower, int upper) {
    m_pBar->setRange(lower, upper);
    m_pBar->setValue(lower);
    m_nValue = lower;
    // Makes the first step after a new range paint at once, whatever the time since the last
    // painting.
    m_bShown = false;
}

void CCommProgressDlg::StepIt() {
    // Like the standard control: past the upper end the bar starts again.
    const int lower = m_pBar->minimum(), upper = m_pBar->maximum();
    int next = m_nValue + m_nStep;
    // The overshoot is carried over: in a range of 0 to 100 with step 1, a step from 100 gives 101
    // and so lands on 1.
    if (next > upper) next = lower + (next - upper);
    m_nValue = next;
    const auto now = std::chrono::steady_clock::now();
    if (m_bShown && next != lower && next != upper && now - m_lastShown < std::chrono::milliseconds(kShowEveryMs))
        return;
    m_pBar->setValue(next);
    m_bShown = true;
    m_lastShown = now;
}

// The window goes away only when its owner deletes it, not through its close button.
void CCommProgressDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

CCommProgressHook::~CCommProgressHook() = default;

void CCommProgressHook::Begin(int steps) {
    auto window = std::make_unique<CCommProgressDlg>();
    window->SetRange(0, steps);
    window->SetStep(1);
    m_windows.push_back(std::move(window));
}

void CCommProgressHook::Step() {
    // A step with no window open is ignored, as is an End without a Begin.
    if (CCommProgressDlg* window = Current()) window->StepIt();
}

void CCommProgressHook::End() {
    if (!m_windows.empty()) m_windows.pop_back();
}
