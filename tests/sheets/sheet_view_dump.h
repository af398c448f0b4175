#pragma once
// What a page shows, as a flat list of (where, value) pairs: grid cells with
// their colours, column set-up, check boxes, radio buttons, lists, edits and
// static texts. Two pages of the same class in the same view give lists that
// line up entry by entry, so a difference names the control, the row and
// column, and both values.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "controls/ControlId.h"
#include "platform/gui/GridControl.h"
#include "platform/gui/GridModel.h"

namespace sheetcheck {

struct Shown {
    std::string where;
    std::string value;
};
using ViewDump = std::vector<Shown>;

inline std::string Hex(std::int32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", unsigned(v) & 0xFFFFFFu);
    return v < 0 ? std::string("none") : std::string(text);
}

inline std::string Quoted(const QString& s) { return "\"" + s.toStdString() + "\""; }

// A control's name in a dump: its id when it has one, else its class and its
// place among the siblings of that class (the key strips carry no id).
inline std::string ControlName(const QWidget* w, int siblingIndex) {
    const int id = ControlIdOf(w);
    std::string kind = w->metaObject()->className();
    if (id) return kind + "#" + std::to_string(id);
    return kind + "[" + std::to_string(siblingIndex) + "]";
}

inline void DumpGrid(const platform::GridControl* g, const std::string& at, ViewDump& out) {
    const platform::GridModel& m = g->Model();
    out.push_back({at + " size", std::to_string(m.Rows()) + "x" + std::to_string(m.Columns())});
    for (int c = 0; c < m.Columns(); ++c) {
        const platform::GridColumnSpec& s = m.Column(c);
        std::string items;  // a grid without rows has no cell that could open the list
        if (m.Rows() > 0)
            for (const std::string& i : s.listItems) items += i + "|";
        out.push_back({at + " column " + std::to_string(c),
                       "heading \"" + s.heading + "\" hidden " + std::to_string(s.hidden) + " edit " +
                           std::to_string(s.editMode) + " kind " + std::to_string(int(s.kind)) + " colour " +
                           Hex(std::int32_t(s.color)) + " list " + items});
    }
    for (int r = 0; r < m.Rows(); ++r) {
        for (int c = 0; c < m.Columns(); ++c) {
            if (m.Column(c).hidden) continue;  // ids and sort keys the user never sees
            const platform::GridValue v = m.CellValue(r, c);
            // Trailing blanks of a label look like none at all.
            std::string text = v.ToText();
            text.erase(text.find_last_not_of(' ') + 1);
            std::string value = v.IsPicture() ? "picture " + std::to_string(v.PictureIndex()) : "\"" + text + "\"";
            value += " colour " + Hex(m.CellColor(r, c));
            out.push_back({at + " row " + std::to_string(r) + " column " + std::to_string(c), value});
        }
    }
}

inline void DumpWidget(const QWidget* w, const QWidget* page, const std::string& at, ViewDump& out) {
    const bool shown = w->isVisibleTo(page) || w == page;
    if (w != page) {
        out.push_back({at + " shown", shown ? "yes" : "no"});
        if (!shown) return;  // what a hidden control keeps is nobody's view
        out.push_back({at + " enabled", w->isEnabled() ? "yes" : "no"});
    }
    if (auto* g = qobject_cast<const platform::GridControl*>(w)) {
        DumpGrid(g, at, out);
        return;
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        out.push_back({at + " text", Quoted(b->text())});
        if (b->isCheckable()) out.push_back({at + " checked", b->isChecked() ? "yes" : "no"});
        return;
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        std::string items;
        for (int i = 0; i < c->count(); ++i) items += c->itemText(i).toStdString() + "|";
        out.push_back({at + " items", items});
        out.push_back({at + " chosen", std::to_string(c->currentIndex()) + " " + Quoted(c->currentText())});
        return;
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        out.push_back({at + " text", Quoted(e->text())});
        return;
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        out.push_back({at + " text", Quoted(l->text())});
        return;
    }
    if (qobject_cast<const QScrollBar*>(w)) return;
    std::map<std::string, int> seen;
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow()) continue;
        const int index = seen[child->metaObject()->className()]++;
        DumpWidget(child, page, at + "/" + ControlName(child, index), out);
    }
}

inline ViewDump DumpView(const QWidget* page) {
    ViewDump out;
    DumpWidget(page, page, "", out);
    return out;
}

// The first differences between what the page shows and what a fresh page
// shows, one per line; empty when they agree.
inline std::string Differences(const ViewDump& shown, const ViewDump& fresh, int most = 4) {
    std::string out;
    const std::size_t n = std::min(shown.size(), fresh.size());
    for (std::size_t i = 0; i < n && most > 0; ++i) {
        if (shown[i].where != fresh[i].where)
            return out + "control " + shown[i].where + " shown where a fresh page has " + fresh[i].where + "\n";
        if (shown[i].value != fresh[i].value) {
            out += shown[i].where + ": shows " + shown[i].value + ", the image gives " + fresh[i].value + "\n";
            --most;
        }
    }
    if (most > 0 && shown.size() != fresh.size())
        out += shown.size() > fresh.size() ? "extra control " + shown[n].where + "\n"
                                           : "missing control " + fresh[n].where + "\n";
    return out;
}

}  // namespace sheetcheck
