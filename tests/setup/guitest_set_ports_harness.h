#pragma once
// The Hardware and Labels page in a Setup sheet of its own, on an
// application object with a known configuration, driven through its grids
// the way a user drives them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/EditorSheet.h"
#include "app/OrveditApp.h"
#include "app/PcSettings.h"
#include "controls/ControlId.h"
#include "controls/GridNumbers.h"
#include "controls/GridSorter.h"
#include "model/CodeTables.h"
#include "model/ConfigImage.h"
#include "platform/MessageBox.h"
#include "platform/gui/PropertySheet.h"
#include "setup/SetPortsPg.h"
#include "setup/SetPortsRules.h"
#include "tests/sheets/sheet_view_dump.h"
#include "tests/support/SteppedDropDownClock.h"

namespace setportstest {

using namespace setports;

// A sheet with only this page that keeps the page states and counts the
// change notices, as the Setup sheet does for its first page.
class OnePageSheet : public CPropertySheet, public CEditorSheet {
public:
    explicit OnePageSheet(CPropertyPage* page) : CPropertySheet(QStringLiteral("Setup"), nullptr, 0) {
        AddPage(page, QStringLiteral("Hardware and Labels"));
    }
    int state[4] = {};
    int notices = 0;
    void MarkPageStale(int p) override {
        if (state[p] == 2) state[p] = 1;
    }
    void MarkPageCurrent(int p) override { state[p] = 2; }
    int GetActiveIndex() const override { return CPropertySheet::GetActiveIndex(); }
    void SetActivePage(int p) override { CPropertySheet::SetActivePage(p); }
    void ClearModified() override { GetApp()->SetModified(false); }
    void RefreshAfterLoad() override {}
    void LayoutSheetButtons() override {}
    QWidget* Window() override { return this; }
    void NotifyModified() override {
        ++notices;
        GetApp()->SetModified(true);
        MarkPageCurrent(GetActiveIndex());
    }
    bool IsActivePageStale() const override { return state[GetActiveIndex()] == 1; }
    void RefreshActivePageIfStale() override {
        if (IsActivePageStale()) GetActivePage()->OnInitDialog();
    }
};

class PortsPage : public ::testing::Test {
protected:
    platform::ScriptedMessageBoxes boxes;
    testsupport::SteppedDropDownClock listClock;
    std::unique_ptr<CORVEDITApp> app;
    CSetPortsPg* page = nullptr;
    OnePageSheet* sheet = nullptr;

    void SetUp() override {
        // Both grids start sorted by number, ascending, whatever an earlier
        // test chose.
        for (int g : {gridno::kHardwarePorts, gridno::kHardwareLabels}) {
            GridSortStates()[std::size_t(g)] = GridSortState{};
            GridSortStates()[std::size_t(g)].direction = 1;
        }
        app = std::make_unique<CORVEDITApp>();
        CConfigImage& img = Image();
        img.SetFrameModel(0);
        // Slots 1-2 stations and interfaces, slot 3 the trunk card, slot 4 a
        // QMC-G6 (no interfaces), the rest empty.
        img.SetCardType(1, 8);
        img.SetCardType(9, 8);
        img.SetCardType(17, 10);
        img.SetCardType(25, 9);
        img.SetPortFunction(1, model::portfn::Vks720);
        img.SetPortFunction(2, model::portfn::Vks41);
        img.SetPortFunction(3, model::portfn::FourWire);
        img.SetInterfaceType(3, 8);  // FXR-31
        img.SetPortFunction(4, model::portfn::IfbOutPgmIn);
        img.SetPortFunction(6, model::portfn::Vks835);
        img.SetPortFunction(7, model::portfn::FourWire);
        img.SetPortFunction(17, model::portfn::InterframeTrunk);
        img.SetPortFunction(18, model::portfn::FourWire);
        img.SetPortFunction(25, model::portfn::Vks720);
        img.SetLabelText(1, "DIR", 1);
        img.SetLabelText(1, "DIR", 2);
        img.SetLabelDescription(1, "Director");
        img.SetLabelText(3, "CAM1", 1);
        img.SetLabelText(3, "CAM1", 2);
        g_pConfigSnapshot->CopyFrom(img);
    }
    void TearDown() override {
        if (app) app->SetSheet(true, nullptr);
        delete sheet;
        sheet = nullptr;
        app.reset();
    }

    CConfigImage& Image() { return *g_pConfig; }

    void Open() {
        page = new CSetPortsPg;
        sheet = new OnePageSheet(page);
        app->SetSheet(true, sheet);
        sheet->resize(900, 600);
        sheet->Create();
        sheet->show();
        QApplication::processEvents();
    }
    // The page is reloaded as the sheet reloads a stale page.
    void Reload() {
        sheet->state[0] = 1;
        page->OnSetActive();
        QApplication::processEvents();
    }

    CDatatbl& Ports() { return page->PortsGrid(); }
    CDatatbl& Labels() { return page->LabelsGrid(); }

    std::vector<int> ListedPorts() {
        std::vector<int> ports;
        for (int r = 0; r < Ports().GetRows().GetCount(); ++r)
            ports.push_back(Ports().GetCells().GetCell(r, kColPort).GetValue().ToInt16());
        return ports;
    }
    int RowOf(int port) {
        for (int r = 0; r < Ports().GetRows().GetCount(); ++r)
            if (Ports().GetCells().GetCell(r, kColPort).GetValue().ToInt16() == port) return r;
        ADD_FAILURE() << "port " << port << " is not listed";
        return -1;
    }
    // The row becomes current as the arrow keys make it.
    void SelectRow(int port) {
        Ports().GetPosition().SetRow(RowOf(port));
        QApplication::processEvents();
    }
    std::string PortCell(int port, int column) {
        return Ports().GetCells().GetCell(RowOf(port), column).GetValue().ToText();
    }
    int LabelRow(int index) {
        for (int r = 0; r < Labels().GetRows().GetCount(); ++r)
            if (Labels().GetCells().GetCell(r, kLblIndex).GetValue().ToInt16() == index) return r;
        ADD_FAILURE() << "index " << index << " is not listed";
        return -1;
    }
    std::string LabelCell(int index, int column) {
        return Labels().GetCells().GetCell(LabelRow(index), column).GetValue().ToText();
    }

    // ---- the user's hands ----------------------------------------------------------------
    static QWidget* Viewport(CDatatbl& g) { return g.Control()->View()->viewport(); }
    static void ClickCell(CDatatbl& g, int row, int column) {
        g.GetCells().GetCell(row, column).EnsureVisible();
        QTest::mouseClick(Viewport(g), Qt::LeftButton, {}, g.Control()->CellRect(row, column).center());
        QApplication::processEvents();
    }
    static void ClickHeading(CDatatbl& g, int column) {
        QHeaderView* h = g.Control()->View()->horizontalHeader();
        const int x = h->sectionViewportPosition(column) + h->sectionSize(column) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
        QApplication::processEvents();
    }
    static QWidget* KeyTarget(CDatatbl& g) {
        QWidget* ed = g.GetPosition().GetEditHwnd();
        return ed ? ed : g.Control()->View();
    }
    static void Key(CDatatbl& g, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(KeyTarget(g), key, mods);
        QApplication::processEvents();
    }
    // Click the cell, type the text over it, press Enter. An empty text
    // clears the cell.
    static void TypeInto(CDatatbl& g, int row, int column, const std::string& text) {
        ClickCell(g, row, column);
        if (text.empty()) {
            // A click on the current cell has opened its editor already.
            if (!g.GetPosition().GetEditHwnd()) Key(g, Qt::Key_F2);
            Key(g, Qt::Key_Backspace);
        } else {
            for (char ch : text) QTest::keyClick(KeyTarget(g), ch);
        }
        Key(g, Qt::Key_Return);
    }
    // Click a list cell and choose the item with the text; false when the
    // list did not open or has no such item.
    static bool Choose(CDatatbl& g, int row, int column, const std::string& item) {
        ClickCell(g, row, column);
        auto* list = qobject_cast<QListWidget*>(g.GetPosition().GetDropDownHwnd());
        if (!list) return false;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().toStdString() == item) {
                list->setCurrentRow(i);
                QTest::keyClick(list, Qt::Key_Return);
                QApplication::processEvents();
                return true;
            }
        }
        QTest::keyClick(list, Qt::Key_Escape);
        QApplication::processEvents();
        return false;
    }
    static std::vector<std::string> ListItems(CDatatbl& g, int column) {
        return g.Control()->Model().Column(column).listItems;
    }
    template <class W> W* Control(int id) { return qobject_cast<W*>(FindControl(page, id)); }

    // What the page shows against a page filled afresh from the image in the
    // same view (its boxes, its current row), control by control; empty when
    // they agree. The fresh page sees no sheet, so it marks nothing.
    std::string DifferencesFromAFreshPage() {
        CEditorSheet* live = app->SetupSheet();
        app->SetSheet(true, nullptr);
        CSetPortsPg fresh;
        fresh.resize(page->size());
        fresh.setAttribute(Qt::WA_DontShowOnScreen);
        fresh.show();
        fresh.OnInitDialog();
        for (int id : {CSetPortsPg::kIdHideUnused, CSetPortsPg::kIdHardwareOverride, CSetPortsPg::kIdPartyLines,
                       CSetPortsPg::kIdFixedGroups, CSetPortsPg::kIdControls}) {
            auto* box = qobject_cast<QAbstractButton*>(FindControl(&fresh, id));
            if (box->isChecked() != Control<QAbstractButton>(id)->isChecked()) box->click();
        }
        for (auto [live, shown] : {std::pair{&Ports(), &fresh.PortsGrid()}, std::pair{&Labels(), &fresh.LabelsGrid()}})
            if (shown->GetRows().GetCount() == live->GetRows().GetCount())
                shown->GetPosition().SetRow(live->GetPosition().GetRow());
        app->SetSheet(true, live);
        return sheetcheck::Differences(sheetcheck::DumpView(page), sheetcheck::DumpView(&fresh));
    }
    int CurrentPort() { return Ports().GetCells().GetCell(Ports().GetPosition().GetRow(), kColPort).GetValue().ToInt16(); }
    void ClickBox(int id) {
        QTest::mouseClick(Control<QAbstractButton>(id), Qt::LeftButton);
        QApplication::processEvents();
    }
};

}  // namespace setportstest
