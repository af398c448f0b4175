/*
 * Puts one Setup page, named by the template argument, into a real property sheet and lets a test
 * work it with mouse and key events. SetUp makes the application, Open builds the sheet with that
 * page in it, and Close or TearDown deletes the sheet before the application goes. The static
 * helpers take a grid and read its cells or send it clicks and keys, running the event loop after
 * the input so that the page has reacted by the time they return. Results are then read from the
 * grid, the global configuration image, the scripted message boxes and the modified state.
 */
#pragma once
// One Setup page in a real Setup sheet on an application object, and the
// user's hands on its grids: clicks, typing, keys.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/OrveditApp.h"
#include "app/PcSettings.h"
#include "controls/Datatbl.h"
#include "model/ConfigImage.h"
#include "platform/MessageBox.h"
#include "setup/SetSystemSheet.h"

namespace setuptest {

template <class Page>
class SetupPageTest : public ::testing::Test {
protected:
    // Declared ahead of app, so it exists before the application is made and outlives it.
    platform::ScriptedMessageBoxes boxes;
    std::unique_ptr<CORVEDITApp> app;
    // Owned by the fixture. The page is created in the sheet's factory and handed to the sheet, so
    // nothing here deletes it.
    CSetSystemSheet* sheet = nullptr;
    Page* page = nullptr;

    void SetUp() override { app = std::make_unique<CORVEDITApp>(); }
    // The sheet goes first, while the application it was given to still exists. After Close the
    // pointer is null and the delete does nothing.
    void TearDown() override {
        delete sheet;
        app.reset();
    }

    void Open() {
        // The factory answers null for every index but the page's own, so no other page is built.
        // A second Open needs a Close before it, because the pointer is overwritten here.
        sheet = new CSetSystemSheet("Setup", nullptr, Page::kPageIndex, [this](int i) -> CPropertyPage* {
            if (i != Page::kPageIndex) return nullptr;
            return page = new Page;
        });
        app->SetSheet(true, sheet);
        sheet->LayoutSheetButtons();
        sheet->MarkPageCurrent(Page::kPageIndex);
        // Qt gives keyboard focus only within the active window; tests that move focus between
        // controls depend on this.
        QApplication::setActiveWindow(sheet);
        QApplication::processEvents();
    }
    void Close() {
        delete sheet;
        sheet = nullptr;
        page = nullptr;
    }
    // The page reloads as the sheet reloads its stale active page.
    void Reload() {
        sheet->MarkPageStale(Page::kPageIndex);
        sheet->RefreshActivePageIfStale();
        QApplication::processEvents();
    }
    CConfigImage& Image() { return *g_pConfig; }
    // Needs both the application's flag and an enabled Apply button, so expecting false is met as
    // soon as one of them is off.
    bool Modified() const { return app->IsModified() && sheet->IsApplyEnabled(); }
    // Goes through the sheet and so needs an open one. Tests that have already called Close reset
    // the application's flag themselves.
    void ClearModified() { sheet->ClearModified(); }

    // ---- grids ------------------------------------------------------------------------------
    static int Rows(CDatatbl& g) { return g.GetRows().GetCount(); }
    static std::string Cell(CDatatbl& g, int row, int column) {
        return g.GetCells().GetCell(row, column).GetValue().ToText();
    }
    static int Number(CDatatbl& g, int row, int column) {
        return g.GetCells().GetCell(row, column).GetValue().ToInt16();
    }
    // Values come in the order shown, top to bottom; callers that care only about membership sort
    // them first.
    static std::vector<int> Column(CDatatbl& g, int column) {
        std::vector<int> v;
        for (int r = 0; r < Rows(g); ++r) v.push_back(Number(g, r, column));
        return v;
    }
    // The row whose key column holds value.
    static int RowWith(CDatatbl& g, int keyColumn, int value) {
        // The first match wins. Without one the test is marked failed but runs on with -1.
        for (int r = 0; r < Rows(g); ++r)
            if (Number(g, r, keyColumn) == value) return r;
        ADD_FAILURE() << value << " is not listed";
        return -1;
    }

    // ---- the user's hands --------------------------------------------------------------------
    static QWidget* Viewport(CDatatbl& g) { return g.Control()->View()->viewport(); }
    static void ClickCell(CDatatbl& g, int row, int column) {
        // Scrolled into view first, because the click is aimed at viewport coordinates.
        g.GetCells().GetCell(row, column).EnsureVisible();
        QTest::mouseClick(Viewport(g), Qt::LeftButton, {}, g.Control()->CellRect(row, column).center());
        QApplication::processEvents();
    }
    static void DoubleClickCell(CDatatbl& g, int row, int column) {
        g.GetCells().GetCell(row, column).EnsureVisible();
        QTest::mouseDClick(Viewport(g), Qt::LeftButton, {}, g.Control()->CellRect(row, column).center());
        QApplication::processEvents();
    }
    static void ClickHeading(CDatatbl& g, int column) {
        QHeaderView* h = g.Control()->View()->horizontalHeader();
        // Aims at the middle of the section, away from the edges where a press would start a
        // resize: a section at 40 that is 60 wide is clicked at 70.
        const int x = h->sectionViewportPosition(column) + h->sectionSize(column) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
        QApplication::processEvents();
    }
    static QWidget* KeyTarget(CDatatbl& g) {
        // An open cell editor takes the keys, otherwise the view does.
        QWidget* ed = g.GetPosition().GetEditHwnd();
        return ed ? ed : g.Control()->View();
    }
    static void Key(CDatatbl& g, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(KeyTarget(g), key, mods);
        QApplication::processEvents();
    }
    static void TypeChars(CDatatbl& g, const std::string& text) {
        for (char ch : text) {
            // The target is looked up for each character, since the first one may open an editor
            // that must receive the rest.
            QTest::keyClick(KeyTarget(g), ch);
            QApplication::processEvents();
        }
    }
    // Click the cell, type the text over it, press Enter; an empty text
    // clears the cell.
    static void TypeInto(CDatatbl& g, int row, int column, const std::string& text) {
        ClickCell(g, row, column);
        if (text.empty()) {
            // A click on the current cell has opened the editor already.
            if (!g.GetPosition().GetEditHwnd()) Key(g, Qt::Key_F2);
            QWidget* ed = g.GetPosition().GetEditHwnd();
            EXPECT_NE(ed, nullptr) << "no editor on column " << column;
            // Selected as a mouse would: a modifier key pressed in the cell
            // editor is not what this page is about.
            if (auto* line = qobject_cast<QLineEdit*>(ed)) {
                line->selectAll();
                QTest::keyClick(ed, Qt::Key_Delete);
            }
        } else {
            TypeChars(g, text);
        }
        // Sent through Key, so it reaches the editor if one is open and ends the edit there.
        Key(g, Qt::Key_Return);
    }
};

}  // namespace setuptest
