#pragma once
// Checks a shown window the way a reader sees it: every visible text fits its
// control, no two visible sibling controls lie over each other, and every tab
// of a tab strip lies inside the strip. Each fault names the window, the
// control and the widths.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QWidget>

#include <string>
#include <vector>

#include "controls/ControlId.h"

namespace layoutcheck {

inline std::string Name(const QWidget* w) {
    std::string name = w->metaObject()->className();
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    if (!text.isEmpty()) name += " \"" + text.toStdString() + "\"";
    if (const int id = ControlIdOf(w)) name += " #" + std::to_string(id);
    return name;
}

// Qt's own composite widgets are checked as one control, not by their parts.
inline bool IsLeaf(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLabel*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QScrollBar*>(w) || qobject_cast<const QToolBar*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w);
}

inline QString PlainText(const QLabel* l) {
    if (Qt::mightBeRichText(l->text()) || l->textFormat() == Qt::RichText) {
        QTextDocument doc;
        doc.setHtml(l->text());
        return doc.toPlainText();
    }
    return l->text();
}

// Width the control's text needs, and the width it has; {0, 0} when the
// control shows no text of its own or wraps it.
struct Fit {
    int needed = 0, available = 0;
};

inline Fit TextFit(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull()) return {};
        int widest = 0;
        for (const QString& line : PlainText(l).split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
        const int frame = l->frameWidth();
        return {widest + 2 * (frame + l->margin()) + std::max(0, l->indent()), l->width()};
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return {w->sizeHint().width(), w->width()};
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty()) return {};
        QString text = b->text();
        text.remove(QRegularExpression("&(?!&)"));
        return {fm.horizontalAdvance(text) + 8, b->width()};
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty()) return {};
        QString text = g->title();
        text.remove(QRegularExpression("&(?!&)"));
        return {fm.horizontalAdvance(text) + 16, g->width()};
    }
    return {};
}

// A group box or frame drawn around controls may hold them; an empty static
// draws nothing.
inline bool Encloses(const QWidget* outer, const QWidget* inner) {
    return (qobject_cast<const QGroupBox*>(outer) ||
            (qobject_cast<const QFrame*>(outer) && !qobject_cast<const QLabel*>(outer) && !IsLeaf(outer)) ||
            (qobject_cast<const QLabel*>(outer) && PlainText(static_cast<const QLabel*>(outer)).isEmpty() &&
             static_cast<const QLabel*>(outer)->pixmap().isNull())) &&
           outer->geometry().contains(inner->geometry());
}

// An empty static draws nothing; a rule (a line frame) is drawn over others
// on purpose, as the key strips' row dividers are.
inline bool IgnoredForOverlap(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text().isEmpty() && l->pixmap().isNull() && l->frameShape() == QFrame::NoFrame;
    if (auto* f = qobject_cast<const QFrame*>(w); f && !IsLeaf(w))
        return f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine;
    return false;
}

inline void CheckChildren(const std::string& window, const QWidget* parent, std::vector<std::string>& faults) {
    std::vector<const QWidget*> shown;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible()) continue;
        shown.push_back(w);
        const Fit fit = TextFit(w);
        if (fit.needed > fit.available)
            faults.push_back(window + ": " + Name(w) + " needs " + std::to_string(fit.needed) + " px, has " +
                             std::to_string(fit.available));
        if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect r = tabs->tabRect(i);
                if (r.left() < 0 || r.right() >= tabs->width())
                    faults.push_back(window + ": tab \"" + tabs->tabText(i).toStdString() + "\" spans " +
                                     std::to_string(r.left()) + ".." + std::to_string(r.right()) +
                                     " of a strip " + std::to_string(tabs->width()) + " px wide");
            }
        }
        if (!IsLeaf(w)) CheckChildren(window, w, faults);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const QWidget *a = shown[i], *b = shown[j];
            if (IgnoredForOverlap(a) || IgnoredForOverlap(b)) continue;
            if (!a->geometry().intersects(b->geometry()) || Encloses(a, b) || Encloses(b, a)) continue;
            const QRect both = a->geometry() & b->geometry();
            faults.push_back(window + ": " + Name(a) + " and " + Name(b) + " overlap by " +
                             std::to_string(both.width()) + " x " + std::to_string(both.height()) + " px");
        }
}

// Every fault of a shown window.
inline std::vector<std::string> CheckWindow(const std::string& name, const QWidget* window) {
    std::vector<std::string> faults;
    CheckChildren(name, window, faults);
    return faults;
}

}  // namespace layoutcheck
