/*
 * Starts a program object with an emptied image, lets a test define ports and labels, and then
 * opens the sheet on one page. The order matters: definitions made before Open are copied into the
 * snapshot and count as applied, while later ones are changes the pages must be told about. The
 * grid helpers find a row by the value in one of its columns, send the user's action to the grid
 * control and let pending events run, so a test can check page, image and sheet state straight
 * afterwards.
 */
#pragma once
// A real Configure sheet holding the Applications, Groups, Attachments and
// Global Advanced pages over an image the test lays out, and the grid actions
// of a user.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/OrveditApp.h"
#include "configure/CfgApplicationPg.h"
#include "configure/CfgControlsPg.h"
#include "configure/CfgGroupsPg.h"
#include "configure/ConfigSheet.h"
#include "configure/GlobalAdvPg.h"
#include "controls/ControlId.h"
#include "model/ConfigImage.h"
#include "model/LabelIds.h"
#include "platform/MessageBox.h"

namespace cfgtest {

class PagesTest : public ::testing::Test {
protected:
    // Declared before the program object, so it is destroyed after it.
    platform::ScriptedMessageBoxes boxes;
    std::unique_ptr<CORVEDITApp> app;
    // A raw pointer that TearDown deletes. A test that closes or deletes the sheet itself must set
    // it to null, or it would be deleted twice.
    CConfigSheet* sheet = nullptr;

    void SetUp() override {
        app = std::make_unique<CORVEDITApp>();
        // Nothing defined: each test defines the labels it needs.
        CConfigImage& img = *g_pConfig;
        // Ports 1 to 200 are cleared by giving them function 0, the other labels from 201 to 400
        // by their defined flag.
        for (int p = 1; p <= 200; ++p) img.SetPortFunction(p, 0);
        for (int id = 201; id <= 400; ++id) img.ClearLabelDefined(id);
        g_pConfigSnapshot->CopyFrom(img);
    }
    void TearDown() override {
        // The sheet goes before the program object it was registered with; deleting a null pointer
        // does nothing.
        delete sheet;
        app.reset();
    }

    // Label text is stored twice, as text 1 and text 2, while DefineLabel stores text 1 only.
    void DefinePort(int port, int function, const char* label, const char* description = "") {
        g_pConfig->SetPortFunction(port, function);
        g_pConfig->SetLabelText(port, label, 1);
        g_pConfig->SetLabelText(port, label, 2);
        g_pConfig->SetLabelDescription(port, description);
    }
    void DefineLabel(int id, const char* label, const char* description = "") {
        g_pConfig->SetLabelDefined(id);
        g_pConfig->SetLabelText(id, label, 1);
        g_pConfig->SetLabelDescription(id, description);
    }

    // Opens the sheet on a page as the Configure menu does; the image as it
    // stands counts as applied.
    void Open(int first) {
        g_pConfigSnapshot->CopyFrom(*g_pConfig);
        // The sheet asks this function for a page by its index. Indexes outside the four cases get
        // null, so a test can use no other page.
        sheet = new CConfigSheet("Configure", nullptr, first, [](int i) -> CPropertyPage* {
            switch (i) {
            case CConfigSheet::kApplications: return new CCfgApplicationPg;
            case CConfigSheet::kGroups: return new CCfgGroupsPg;
            case CConfigSheet::kAttachments: return new CCfgControlsPg;
            case CConfigSheet::kGlobalAdvanced: return new CGlobalAdvPg;
            default: return nullptr;
            }
        });
        app->SetSheet(false, sheet);
        sheet->LayoutSheetButtons();
        sheet->MarkPageCurrent(first);
        QApplication::processEvents();
    }
    // A click on the page's tab.
    void Activate(int index) {
        sheet->SetActivePage(index);
        QApplication::processEvents();
    }
    // The cast is unchecked: Page must be the type that the function in Open creates for this
    // index.
    template <class Page> Page* PageAt(int index) { return static_cast<Page*>(sheet->GetPage(index)); }

    // ---- grids ------------------------------------------------------------------------------
    static int Rows(CDatatbl& g) { return g.GetRows().GetCount(); }
    static int Id(CDatatbl& g, int row, int column) { return g.GetCells().GetCell(row, column).GetValue().ToInt16(); }
    static std::string Text(CDatatbl& g, int row, int column) {
        return g.GetCells().GetCell(row, column).GetValue().ToText();
    }
    static std::vector<int> Column(CDatatbl& g, int column) {
        std::vector<int> out;
        for (int r = 0; r < Rows(g); ++r) out.push_back(Id(g, r, column));
        return out;
    }
    // Gives the first matching row, or -1 when the value is not listed.
    static int RowOf(CDatatbl& g, int column, int value) {
        for (int r = 0; r < Rows(g); ++r)
            if (Id(g, r, column) == value) return r;
        return -1;
    }
    // A user's click on the row holding value in column (the click lands on
    // the visible cell clickColumn).
    static void ClickRow(CDatatbl& g, int column, int value, int clickColumn = 2) {
        const int r = RowOf(g, column, value);
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_GE(r, 0) << value << " not listed";
        g.Control()->UserPress(1, r, clickColumn);
        QApplication::processEvents();
    }
    static void DoubleClickRow(CDatatbl& g, int column, int value) {
        const int r = RowOf(g, column, value);
        ASSERT_GE(r, 0) << value << " not listed";
        // A user's double click begins with a press on the same cell, so the press is sent first.
        g.Control()->UserPress(1, r, 2);
        g.Control()->UserDoubleClick(r, 2);
        QApplication::processEvents();
    }
    static void ClickHeading(CDatatbl& g, int column) {
        g.Control()->UserHeadingClick(column);
        QApplication::processEvents();
    }
    static void Key(CDatatbl& g, Qt::Key key) {
        // Key events are meant for the grid's view, so it gets the focus before the key is sent.
        g.Control()->View()->setFocus();
        QTest::keyClick(g.Control()->View(), key);
        QApplication::processEvents();
    }
    static bool Hidden(CDatatbl& g, int column) { return g.Control()->View()->isColumnHidden(column); }
    static std::string LabelText(QWidget* page, int id) {
        auto* label = qobject_cast<QLabel*>(FindControl(page, id));
        // A missing control gives a text of its own, so it cannot be mistaken for an empty label.
        return label ? label->text().toStdString() : "<missing>";
    }
    static bool HasPicture(QWidget* page, int id) {
        auto* label = qobject_cast<QLabel*>(FindControl(page, id));
        return label && !label->pixmap().isNull();
    }
};

}  // namespace cfgtest
