/*
 * Shows four path lists in a small window, an upper and a lower pair under two titles. PlaceAround
 * measures the texts and stores the heights that paintEvent draws with, so the texts must be set
 * before it and it must run before the first paint.
 */
#include "diagnostics/PortPathWnd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "platform/gui/ColorRef.h"

namespace {
constexpr platform::ColorRef kLightYellow = 0x80FFFF;
const QString kArrow = QStringLiteral("    ->    ");

// The large rectangle leaves room for the text to keep its own line breaks, so a list is measured
// over all its lines.
QSize Extent(const QFontMetrics& fm, const QString& text) {
    return fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text).size();
}
}  // namespace

CPortPathWnd::CPortPathWnd(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PortPathWnd"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The status bar's font: the application's default.
    setFont(QApplication::font());
}

void CPortPathWnd::PlaceAround(const QPoint& point) {
    const QFontMetrics fm(font());
    m_lineHeight = Extent(fm, QStringLiteral(" ")).height();
    const QSize arrow = Extent(fm, kArrow);
    const int t = arrow.height();
    QSize lists[4];
    // Relies on the four list slots following each other from UpperLeft, the upper pair first.
    for (int i = 0; i < 4; ++i) lists[i] = Extent(fm, m_text[UpperLeft + i]);
    m_titleHeight = 2 * t;
    m_upperHeight = std::max(lists[0].height(), lists[1].height()) + t;
    const int height = m_titleHeight + m_upperHeight + std::max(lists[2].height(), lists[3].height()) + t;
    int widest = 0;
    for (const QSize& s : lists) widest = std::max(widest, s.width());
    // Both columns get the widest list's width, which keeps the arrow centred. With an arrow of 50
    // and a widest list of 90 the width is 230, and a point at x = 300 puts the left edge at 185.
    const int width = arrow.width() + 2 * widest;
    setGeometry(point.x() - width / 2, point.y() - height / 2, width, height);
}

void CPortPathWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), platform::FromColorRef(kLightYellow));
    p.setPen(Qt::black);
    // A one-pixel outline falls one pixel beyond the rectangle's size; without the cut the right
    // and bottom edges would be lost.
    const QRect all = rect().adjusted(0, 0, -1, -1);
    p.drawRect(all);
    p.drawRect(QRect(0, 0, width() - 1, m_titleHeight));
    QPen dotted(Qt::black);
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    const int middle = m_titleHeight + m_upperHeight;
    p.drawLine(0, middle, width(), middle);
    p.setPen(Qt::black);
    const int half = width() / 2;
    p.drawText(QRect(0, 0, half, m_titleHeight), Qt::AlignCenter, m_text[LeftTitle]);
    p.drawText(QRect(half, 0, width() - half, m_titleHeight), Qt::AlignCenter, m_text[RightTitle]);
    const int inset = 2 * m_lineHeight;
    const int quarter = m_titleHeight / 4;
    // The arrow stands at the top centre and the lists start a quarter of the title height below
    // it: 8 pixels for a title of 32.
    auto band = [&](int top, int bottom, const QString& arrow, const QString& left, const QString& right) {
        const QRect area(inset, top, width() - 2 * inset, bottom - top);
        p.drawText(area, Qt::AlignHCenter | Qt::AlignTop, arrow);
        const QRect lists = area.adjusted(0, quarter, 0, 0);
        p.drawText(lists, Qt::AlignLeft | Qt::AlignTop, left);
        p.drawText(lists, Qt::AlignRight | Qt::AlignTop, right);
    };
    band(m_titleHeight, middle, QStringLiteral("->"), m_text[UpperLeft], m_text[UpperRight]);
    band(middle, height(), QStringLiteral("<-"), m_text[LowerLeft], m_text[LowerRight]);
}
