/*
 * Wraps another style and changes two results: the icons of the toolbar extension buttons, and the
 * thumb of a scroll bar. For the icons it returns a QIcon whose engine holds the request and
 * passes it to the base style at the first use that needs the image. The thumb is painted over
 * what the base style has already drawn.
 */
#include "platform/gui/ProgramStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace platform {

namespace {

// Asks the style for the real icon the first time anything about it is
// wanted, with the layout direction the caller's option had.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option,
                         const QWidget* widget)
        : m_style(const_cast<QStyle*>(style)), m_which(which), m_widget(const_cast<QWidget*>(widget)) {
        if (option) {
            // Copied because the caller's option may be gone by the time the icon is drawn; only
            // the QStyleOption part is kept.
            m_option = *option;
            m_bHaveOption = true;
        }
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Real().availableSizes(mode, state);
    }
    // A standard icon is there; asking must not read it.
    bool isNull() override { return m_bResolved && m_real.isNull(); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine* clone() const override {
        auto* copy = new DeferredStandardIcon(m_style, m_which, m_bHaveOption ? &m_option : nullptr, m_widget);
        // A copy of a resolved icon shares the result; a copy made earlier asks the style for
        // itself.
        copy->m_real = m_real;
        copy->m_bResolved = m_bResolved;
        return copy;
    }

private:
    QIcon& Real() {
        if (!m_bResolved) {
            // Set even when the style is gone: the icon then stays empty and isNull() turns true.
            m_bResolved = true;
            if (m_style) m_real = m_style->standardIcon(m_which, m_bHaveOption ? &m_option : nullptr, m_widget);
        }
        return m_real;
    }

    // QPointer turns null when the style or widget is deleted before the icon is first used.
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QStyleOption m_option;
    bool m_bHaveOption = false;
    QPointer<QWidget> m_widget;
    QIcon m_real;
    bool m_bResolved = false;
};

}  // namespace

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    // Takes baseStyle(), not this: asking this style again would only return another deferred
    // icon, without end.
    return QIcon(new DeferredStandardIcon(baseStyle(), which, option, widget));
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ScrollBar) return;
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // With minimum equal to maximum there is nothing to scroll, so no thumb is marked.
    if (!bar || bar->minimum == bar->maximum || !(bar->state & State_Enabled)) return;
    const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    if (thumb.width() < 3 || thumb.height() < 3) return;
    // darker(140) divides the brightness by 1.4, to about 71%; a pressed thumb is divided by a
    // further 1.25, to about 57%.
    QColor fill = bar->palette.color(QPalette::Button).darker(140);
    if (bar->activeSubControls & SC_ScrollBarSlider) fill = fill.darker(bar->state & State_Sunken ? 125 : 110);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(bar->palette.color(QPalette::Dark));
    painter->setBrush(fill);
    // The one-pixel pen adds a pixel to the right and bottom: a 15 by 40 thumb gives a 12 by 37
    // rectangle that covers 13 by 38, one pixel inside the thumb all round.
    painter->drawRect(thumb.adjusted(1, 1, -2, -2));
    painter->restore();
}

// Wraps the style the application would have had, so a style chosen with
// -style or QT_STYLE_OVERRIDE still holds.
void InstallProgramStyle() {
    QStyle* chosen = QApplication::style();
    // Creates a new instance by name because setStyle() deletes the current style, which the
    // wrapper must not hold.
    QApplication::setStyle(new ProgramStyle(chosen ? QStyleFactory::create(chosen->name()) : nullptr));
}

}  // namespace platform
