/*
 * Paints the on-line state as a coloured, labelled field and lets the user change its two colours.
 * Text and colour are read from the application at each paint, so a change of state needs only an
 * update() of the widget. The right-click menu leads to OnChangeColors, which runs the dialog
 * installed in the main frame.
 */
#include "app/OnlineIndicatorWnd.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "app/MainFrame.h"
#include "app/OrveditApp.h"
#include "app/PcSettings.h"
#include "platform/gui/ColorRef.h"
#include "res/StringTable.h"

namespace {
constexpr unsigned kOffLineText = 59142;
constexpr unsigned kOnLineText = 59143;
}  // namespace

COnlineIndicatorWnd::COnlineIndicatorWnd(CORVEDITApp* app, QWidget* parent) : QWidget(parent), m_pApp(app) {
    setObjectName("OnlineIndicator");
    setAutoFillBackground(false);
}

QSize COnlineIndicatorWnd::sizeHint() const {
    // The blanks around the off-line text give the pane its width.
    QString widest = QString::fromStdString(res::LoadString(kOffLineText));
    // Measured on the off-line text in either state, so the pane keeps its size when the state
    // changes.
    return {fontMetrics().horizontalAdvance(widest) + 4, fontMetrics().height() + 4};
}

QString COnlineIndicatorWnd::Text() const {
    return QString::fromStdString(res::LoadString(m_pApp->IsOnLine() ? kOnLineText : kOffLineText));
}

QColor COnlineIndicatorWnd::Colour() const {
    const CPcSettings* s = m_pApp->Settings();
    return platform::FromColorRef(m_pApp->IsOnLine() ? s->m_crOnLineStatus : s->m_crOffLineStatus);
}

void COnlineIndicatorWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Colour());
    painter.setPen(Qt::black);
    // Trimmed because blanks on one side would push the label off centre.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, Text().trimmed());
}

void COnlineIndicatorWnd::contextMenuEvent(QContextMenuEvent* event) {
    CMainFrame* frame = m_pApp->MainFrame();
    if (!frame || !frame->ColorsDialog()) return;
    QMenu menu(this);
    menu.addAction("Change On-Line or Off-Line Colors...", this, [this] { OnChangeColors(); });
    menu.exec(event->globalPos());
}

bool COnlineIndicatorWnd::OnChangeColors() {
    CMainFrame* frame = m_pApp->MainFrame();
    if (!frame || !frame->ColorsDialog()) return false;
    CPcSettings* s = m_pApp->Settings();
    // The dialog works on copies, so cancelling it leaves the settings unchanged.
    std::uint32_t off = s->m_crOffLineStatus, on = s->m_crOnLineStatus;
    if (!frame->ColorsDialog()(off, on)) return false;
    s->m_crOffLineStatus = off;
    s->m_crOnLineStatus = on;
    frame->update();
    update();
    return true;
}
