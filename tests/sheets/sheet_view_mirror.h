#pragma once
// A fresh page of the same class as a live one, filled from the working image
// and brought into the live page's view (which class of labels, which row,
// which mode) through the same controls a user would use, so that the two can
// be compared control by control.
#include <QCoreApplication>
#include <QRadioButton>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/OrveditApp.h"
#include "configure/CfgControlsPg.h"
#include "configure/CfgGroupsPg.h"
#include "configure/CfgInwardPg.h"
#include "configure/CfgKeyAsgnPg720.h"
#include "configure/ConfigPages.h"
#include "configure/SelectedStationDlg.h"
#include "model/ConfigImage.h"
#include "platform/gui/GridText.h"
#include "platform/gui/PropertyPage.h"
#include "setup/CtlDtmfSeq.h"
#include "setup/SetLinkingPg.h"
#include "setup/SetPortsPg.h"
#include "setup/SetupPages.h"
#include "tests/sheets/sheet_view_dump.h"

namespace sheetcheck {

// Every widget below the page with its path as the dump names it.
inline void CollectControls(QWidget* w, const std::string& at, std::vector<std::pair<std::string, QWidget*>>& out) {
    std::map<std::string, int> seen;
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow()) continue;
        const std::string path = at + "/" + ControlName(child, seen[child->metaObject()->className()]++);
        out.push_back({path, child});
        if (!qobject_cast<platform::GridControl*>(child)) CollectControls(child, path, out);
    }
}

class ViewMirror {
public:
    ViewMirror(QWidget* live, QWidget* fresh) : m_live(live), m_fresh(fresh) {}

    // The check boxes that only choose what is shown.
    void Checks(std::initializer_list<int> ids) {
        for (int id : ids) {
            auto* l = qobject_cast<QAbstractButton*>(FindControl(m_live, id));
            auto* f = qobject_cast<QAbstractButton*>(FindControl(m_fresh, id));
            if (l && f && l->isVisibleTo(m_live) && l->isChecked() != f->isChecked()) f->click();
        }
    }
    // Every shown radio button that is on in the live page is clicked in the
    // fresh one (radio buttons on these pages only choose a view). Before a
    // mode is entered, also those the mode has hidden.
    void Radios(bool hiddenToo = false) {
        auto fresh = Index(m_fresh);
        for (auto& [path, w] : Controls(m_live)) {
            auto* l = qobject_cast<QRadioButton*>(w);
            if (!l || (!hiddenToo && !l->isVisibleTo(m_live)) || !l->isChecked()) continue;
            auto* f = qobject_cast<QRadioButton*>(Find(fresh, path));
            if (!f || f->isChecked()) continue;
            // A view chosen while the radios were enabled stays when they
            // are disabled (Linking page with linking switched off).
            const bool enabled = f->isEnabled();
            f->setEnabled(true);
            f->click();
            f->setEnabled(enabled);
        }
    }
    // The current row of every grid, where both list as many rows.
    void Rows() {
        auto fresh = Index(m_fresh);
        for (auto& [path, w] : Controls(m_live)) {
            auto* l = qobject_cast<platform::GridControl*>(w);
            if (!l || !l->isVisibleTo(m_live)) continue;
            auto* f = qobject_cast<platform::GridControl*>(Find(fresh, path));
            if (f && f->RowCount() == l->RowCount() && l->RowCount() > 0 && f->CurrentRow() != l->CurrentRow())
                f->SetCurrentRow(l->CurrentRow());
        }
    }

    // A page that does not sort at a fill shows its rows in fill order until
    // a heading is clicked, and one that does not sort after an edit keeps
    // an edited row where the sort put it. Where the live grid was sorted and
    // the fresh one was not, the fresh rows are put in the live order,
    // provided both hold the same rows.
    void SortedRows() {
        auto fresh = Index(m_fresh);
        for (auto& [path, w] : Controls(m_live)) {
            auto* l = qobject_cast<platform::GridControl*>(w);
            if (!l || !l->isVisibleTo(m_live) || l->SortKey(0).column < 0) continue;
            auto* f = qobject_cast<platform::GridControl*>(Find(fresh, path));
            if (!f || f->RowCount() != l->RowCount() || f->ColumnCount() != l->ColumnCount()) continue;
            if (f->SortKey(0).column >= 0) continue;  // the page sorted at its fill: compare as it stands
            std::vector<std::vector<platform::GridValue>> rows(std::size_t(f->RowCount()));
            std::vector<bool> taken(rows.size());
            for (int r = 0; r < f->RowCount(); ++r)
                for (int c = 0; c < f->ColumnCount(); ++c) rows[std::size_t(r)].push_back(f->CellValue(r, c));
            std::vector<std::size_t> order;
            for (int r = 0; r < l->RowCount(); ++r) {
                std::vector<platform::GridValue> row;
                for (int c = 0; c < l->ColumnCount(); ++c) row.push_back(l->CellValue(r, c));
                for (std::size_t i = 0; i < rows.size(); ++i)
                    if (!taken[i] && rows[i] == row) {
                        taken[i] = true;
                        order.push_back(i);
                        break;
                    }
            }
            if (order.size() != rows.size()) continue;  // other rows: the comparison shows them
            bool same = true;
            for (std::size_t i = 0; i < order.size(); ++i) same = same && order[i] == i;
            if (same) continue;
            const int current = f->CurrentRow();
            f->SetRedraw(false);
            f->RemoveAll();
            for (std::size_t i : order) f->AddRow(-2, rows[i]);
            f->SetRedraw(true);
            // The row now under the position is told to the page, as the
            // live page is told after its sort.
            f->SetCurrentRow(current == 0 ? 1 : 0);
            f->SetCurrentRow(current);
        }
    }

private:
    static std::vector<std::pair<std::string, QWidget*>> Controls(QWidget* page) {
        std::vector<std::pair<std::string, QWidget*>> out;
        CollectControls(page, "", out);
        return out;
    }
    static std::vector<std::pair<std::string, QWidget*>> Index(QWidget* page) { return Controls(page); }
    static QWidget* Find(const std::vector<std::pair<std::string, QWidget*>>& all, const std::string& path) {
        for (auto& [p, w] : all)
            if (p == path) return w;
        return nullptr;
    }
    QWidget* m_live;
    QWidget* m_fresh;
};

// The row of the fresh grid that holds the id (and, for split labels, the
// text the live page shows); -1 when none does.
inline int RowWithId(CDatatbl& grid, int idColumn, int id, int textColumn, const QString& text) {
    int first = -1;
    for (int r = 0; r < grid.GetRows().GetCount(); ++r) {
        if (static_cast<std::uint16_t>(grid.GetCells().GetCell(r, idColumn).GetValue().ToInt16()) != id) continue;
        if (platform::GridTextToDisplay(grid.GetCells().GetCell(r, textColumn).GetValue().ToText()) == text) return r;
        if (first < 0) first = r;
    }
    return first;
}

inline QString StaticText(QWidget* page, int id) {
    auto* l = qobject_cast<QLabel*>(FindControl(page, id));
    return l ? l->text() : QString();
}

inline void SelectRow(CDatatbl& grid, int row) {
    if (row >= 0 && grid.GetPosition().GetRow() != row) grid.GetPosition().SetRow(row);
}

// The page-specific part: the view choices before a mode, the row the mode
// was entered from (by id: the live grid may list other rows by now),
// entering the mode, and the choices inside it.
inline void MirrorView(CPropertyPage& live, CPropertyPage& fresh) {
    ViewMirror m(&live, &fresh);
    if (auto* l = dynamic_cast<CCfgKeyAsgnPg720*>(&live)) {
        auto& f = dynamic_cast<CCfgKeyAsgnPg720&>(fresh);
        if (l->KeyEditMode() == 1) {
            const int row = RowWithId(f.List(), 0, l->ShownStation(), 2, l->StationPanel().LabelText());
            SelectRow(f.List(), row);
            bool cancel = false;
            f.OnListDoubleClick(1, row, 0, platform::kGridAreaCell, cancel);
        }
        if (l->KeyEditMode() == 0 && l->List().GetRows().GetCount() == 0 && f.List().GetRows().GetCount() == 0 &&
            f.m_nStation != l->ShownStation()) {
            // With no station listed the page goes on showing the number of
            // the last one it showed.
            f.m_nStation = l->ShownStation();
            f.StationPanel().ShowStation(f.m_nStation, -1, "", "");
            f.RebuildStrips();
        }
        m.Radios();
        m.Rows();
        return;
    }
    if (dynamic_cast<CSetPortsPg*>(&live))
        m.Checks({CSetPortsPg::kIdHideUnused, CSetPortsPg::kIdHardwareOverride, CSetPortsPg::kIdEnterKatakana});
    if (dynamic_cast<CCtlDtmfSeq*>(&live)) m.Checks({CCtlDtmfSeq::kIdEnterKatakana});
    if (dynamic_cast<CSetLinkingPg*>(&live)) m.Checks({CSetLinkingPg::kIdEnterKatakana});
    if (auto* l = dynamic_cast<CCfgGroupsPg*>(&live); l && l->GetMode() == CCfgGroupsPg::kMemberMode) {
        auto& f = dynamic_cast<CCfgGroupsPg&>(fresh);
        m.Radios(true);
        SelectRow(f.GroupGrid(), RowWithId(f.GroupGrid(), 4, l->ChosenGroup(), 2, StaticText(l, CCfgGroupsPg::kLabelId)));
        f.OnGroupGridDoubleClick(platform::kGridAreaCell);
    } else if (auto* l = dynamic_cast<CCfgControlsPg*>(&live)) {
        auto& f = dynamic_cast<CCfgControlsPg&>(fresh);
        if (l->GetMode() == CCfgControlsPg::kAssignMode) {
            m.Radios(true);
            const int row = RowWithId(f.LabelGrid(), 4, l->ChosenLabel(), 2, StaticText(l, CCfgControlsPg::kLabelId));
            SelectRow(f.LabelGrid(), row);
            f.EnterAssignMode(platform::kGridAreaCell, row);
        }
        m.Checks({CCfgControlsPg::kHideId});
    } else if (auto* l = dynamic_cast<CCfgInwardPg*>(&live); l && l->InEditMode()) {
        auto& f = dynamic_cast<CCfgInwardPg&>(fresh);
        SelectRow(f.InterfaceGrid(), RowWithId(f.InterfaceGrid(), 0, l->SelectedInterface(), 2,
                                               StaticText(l, CCfgInwardPg::IDC_LABEL)));
        f.EditCodes();
    } else if (auto* l = dynamic_cast<CCtlDtmfSeq*>(&live); l && l->IsEditingRoutes()) {
        m.Radios();
        dynamic_cast<CCtlDtmfSeq&>(fresh).OnEditSourceDestination();
    }
    m.Radios();
    // Twice: a grid's rows may follow the current row of another (the
    // settings of the port chosen), which the first pass puts in place.
    for (int pass = 0; pass < 2; ++pass) {
        m.Rows();
        m.SortedRows();
    }
    m.Rows();
}

// Builds the page as its sheet would at its first showing, with neither
// sheet visible to it, so it marks and announces nothing. `wrote` tells
// whether building or mirroring it changed the working image (which is then
// put back).
inline std::unique_ptr<CPropertyPage> FreshPage(bool setup, int index, CPropertyPage& live, bool& wrote) {
    CORVEDITApp* app = GetApp();
    std::pair<CEditorSheet*, CEditorSheet*> sheets{app->SetupSheet(), app->ConfigSheet()};
    const int modified = app->IsModified();
    const CConfigImage before = *g_pConfig;
    app->SetSheet(true, nullptr);
    app->SetSheet(false, nullptr);
    std::unique_ptr<CPropertyPage> page(setup ? CreateSetupPage(index) : CreateConfigurePage(index));
    page->resize(live.size());
    // Shown first, as the sheet shows a page before its first initialisation,
    // so that its controls are shown or hidden as on the live page.
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->show();
    page->OnInitDialog();
    page->OnSetActive();
    MirrorView(live, *page);
    // Key strips replaced while mirroring go at the next turn of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    wrote = !(before == *g_pConfig) || modified != app->IsModified();
    g_pConfig->CopyFrom(before);
    app->SetModified(modified);
    app->SetSheet(true, sheets.first);
    app->SetSheet(false, sheets.second);
    return page;
}

}  // namespace sheetcheck
