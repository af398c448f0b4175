// The DTMF Access page driven through its grids and boxes inside a real
// Configure sheet: which interfaces and destinations are offered, what a
// click on a code cell stores, the DTMF options of the interface, and the
// modified state of the sheet.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/OrveditApp.h"
#include "configure/CfgInwardPg.h"
#include "configure/ConfigSheet.h"
#include "controls/ControlId.h"
#include "model/ConfigImage.h"
#include "model/ImageLayout.h"
#include "platform/MessageBox.h"
#include "tests/configure/KatakanaTexts.h"
#include "tests/support/EventWait.h"
#include "tests/support/RelayoutWatch.h"

namespace {

// Numbers up to 200 are ports and 201 to 400 are the other labels, the split by which SetUp clears
// the image; kPartyLine therefore exists only through SetLabelDefined.
constexpr int kFourWire = 40;   // 4-wire, DTMF decoding on
constexpr int kPhone = 41;      // telephone, DTMF decoding on
constexpr int kCamera = 42;     // camera, DTMF decoding off
constexpr int kStation = 3;     // station with the same bit set: never listed
constexpr int kSplit = 4;       // station with talk "T4" and listen "L4"
constexpr int kHiddenAll = 5;   // hidden both ways globally
constexpr int kPreset = 6;      // the 4-wire has Preset Talk and Listen towards it
constexpr int kPartyLine = 201;

// Each test works on the image in g_pConfig: it may first add settings there, then calls Open,
// which makes the sheet and the page, and then Select (choose mode) or Edit (edit mode) before it
// touches codes. The helpers use page and so must come after Open. Results are read back from the
// image and not only from the grids.
class DtmfAccessTest : public ::testing::Test {
protected:
    // Declared before app, so it exists before the application is made and outlives it.
    platform::ScriptedMessageBoxes boxes;
    std::unique_ptr<CORVEDITApp> app;
    // A raw pointer that TearDown deletes; it stays null in a test that never calls Open, and
    // deleting null does nothing.
    CConfigSheet* sheet = nullptr;
    CCfgInwardPg* page = nullptr;

    void SetUp() override {
        app = std::make_unique<CORVEDITApp>();
        CConfigImage& img = *g_pConfig;
        // Wiping all ports and labels first makes the lists hold only what is defined below. Exact
        // comparisons such as {kFourWire, kPhone} depend on it.
        for (int p = 1; p <= 200; ++p) {
            img.SetPortFunction(p, 0);
            img.ClearPortSettings(p);
            img.ClearPortRelations(p);
        }
        for (int id = 201; id <= 400; ++id) img.ClearLabelDefined(id);
        const struct { int port, function; const char* talk; const char* listen; } ports[] = {
            {kFourWire, 21, "FW40", "FW40"}, {kPhone, 30, "PH41", "PH41"}, {kCamera, 23, "CA42", "CA42"},
            {kStation, 6, "ST3", "ST3"},     {kSplit, 6, "T4", "L4"},     {kHiddenAll, 6, "HID5", "HID5"},
            {kPreset, 6, "PRE6", "PRE6"},
        };
        for (const auto& p : ports) {
            img.SetPortFunction(p.port, p.function);
            // The last argument picks the text: 1 writes the talk label, 2 the listen label. Only
            // kSplit gets two different ones.
            img.SetLabelText(p.port, p.talk, 1);
            img.SetLabelText(p.port, p.listen, 2);
            img.SetGlobalLabelHideMode(p.port, 0);
        }
        img.SetDtmfDecoding(kFourWire);
        img.SetDtmfDecoding(kPhone);
        img.SetDtmfDecoding(kStation);
        img.SetGlobalLabelHideMode(kHiddenAll, 3);
        img.SetLocalLabelHideMode(kFourWire, kPreset, 3);
        img.SetLabelDefined(kPartyLine);
        img.SetLabelText(kPartyLine, "PL1", 1);
        // Index 2 is set apart from the other seven so that PasswordBoxNeedsItsSystemAccessCode
        // can tell its box from a neighbour's.
        for (int n = 0; n < 8; ++n) img.SetDtmfAccessCode(n, n == 2 ? "" : "1234");
        // Copied last, so the snapshot equals the finished fixture image. What a test writes to
        // g_pConfig before Open is not in it.
        g_pConfigSnapshot->CopyFrom(img);
    }
    void TearDown() override {
        // Open hands the sheet to app, so the sheet is destroyed while app still exists.
        delete sheet;
        app.reset();
    }

    void Open() {
        // The factory answers for the DTMF Access index alone and gives null for the others. It
        // also stores the page pointer, which is how page gets its value.
        sheet = new CConfigSheet("Configure", nullptr, CConfigSheet::kDtmfAccess, [this](int i) -> CPropertyPage* {
            if (i != CConfigSheet::kDtmfAccess) return nullptr;
            page = new CCfgInwardPg;
            return page;
        });
        app->SetSheet(false, sheet);
        sheet->MarkPageCurrent(CConfigSheet::kDtmfAccess);
        sheet->LayoutSheetButtons();
        // Delivers the events that opening queued, so a test starts from a settled page.
        QApplication::processEvents();
    }

    // Values come in the order shown, top to bottom. A test that cares only about membership has
    // to sort them.
    std::vector<int> Column(CDatatbl& g, int column) {
        std::vector<int> out;
        for (int r = 0; r < g.GetRows().GetCount(); ++r) out.push_back(g.GetCells().GetCell(r, column).GetValue().ToInt16());
        return out;
    }
    std::string Text(CDatatbl& g, int row, int column) { return g.GetCells().GetCell(row, column).GetValue().ToText(); }
    // Finds the first row with the value, or -1. Sorting and refilling move rows, so a row number
    // should be looked up again after either one.
    int RowWith(CDatatbl& g, int column, int value) {
        for (int r = 0; r < g.GetRows().GetCount(); ++r)
            if (g.GetCells().GetCell(r, column).GetValue().ToInt16() == value) return r;
        return -1;
    }
    // Double-clicks the interface's row: edit mode.
    void Edit(int port) {
        // Column 0 of the interface grid holds the port number. A failed ASSERT returns from this
        // helper only; the calling test runs on with the failure recorded.
        const int r = RowWith(page->InterfaceGrid(), 0, port);
        ASSERT_GE(r, 0);
        // A user's double-click starts with a press, so both are sent, in that order.
        page->InterfaceGrid().Control()->UserPress(1, r, 2);
        page->InterfaceGrid().Control()->UserDoubleClick(r, 2);
        ASSERT_TRUE(page->InEditMode());
        ASSERT_EQ(page->SelectedInterface(), port);
    }
    void ClickRadio(int id) {
        auto* radio = qobject_cast<QRadioButton*>(FindControl(page, id));
        ASSERT_NE(radio, nullptr);
        radio->click();
    }
    // Clicks the interface's row in choose mode.
    void Select(int port) {
        // One press without a double-click selects the interface and leaves the page in choose
        // mode.
        const int r = RowWith(page->InterfaceGrid(), 0, port);
        ASSERT_GE(r, 0);
        page->InterfaceGrid().Control()->UserPress(1, r, 2);
        ASSERT_EQ(page->SelectedInterface(), port);
    }
    // Shows every class in the picker and clicks the label's row.
    void Pick(int label, const std::string& text = {}) {
        // With all classes shown, the label is found whatever its class. Column 4 holds the label
        // number and column 2 the text; the text is needed for kSplit, which has two rows:
        // Pick(kSplit, "T4") passes over the "L4" one.
        ClickRadio(CCfgInwardPg::IDC_CLASS_ALL);
        CDatatbl& g = page->PickerGrid();
        for (int r = 0; r < g.GetRows().GetCount(); ++r)
            if (g.GetCells().GetCell(r, 4).GetValue().ToInt16() == label && (text.empty() || Text(g, r, 2) == text)) {
                g.Control()->UserPress(1, r, 2);
                ASSERT_EQ(page->DestinationLabel(), label);
                return;
            }
        // Reached only when no row matched, as a match returns from inside the loop.
        FAIL() << "label " << label << " not offered";
    }
    void ClickCode(int code, int column) {
        // Column 5 holds the code number as stored, while column 0 shows it as text. Columns 1 to
        // 3 are the Talk slots and column 4 is Listen.
        const int r = RowWith(page->CodeGrid(), 5, code);
        ASSERT_GE(r, 0) << code;
        page->CodeGrid().Control()->UserPress(1, r, column);
    }
    // The order is Talk 1, Talk 2, Talk 3, Listen, and 0 stands for an empty slot: {4, 0, 0, 4} is
    // a code with kSplit as Talk 1 and Listen.
    std::vector<int> Slots(int port, int code) {
        return {g_pConfig->GetInwardCodeTalkLabel(port, code, 1), g_pConfig->GetInwardCodeTalkLabel(port, code, 2),
                g_pConfig->GetInwardCodeTalkLabel(port, code, 3), g_pConfig->GetInwardCodeListenLabel(port, code)};
    }
    // Reads the raw byte k of the port's settings block, so a test can check single bits and their
    // neighbours without going through the getters.
    std::uint8_t Byte(int port, int k) const {
        return g_pConfig->Byte(model::layout::PortSettings.at(static_cast<std::size_t>(port)) + k);
    }
    // Gives null both when the id is not found and when the widget is of another type.
    template <class W> W* Control(int id) { return qobject_cast<W*>(FindControl(page, id)); }
    // The item is chosen with a mouse click in the open list, as a user does it. QComboBox emits
    // activated for a user's choice but not for setCurrentIndex, so setting the index would bypass
    // a handler of that signal.
    void ChooseQuickCode(int comboId, const QString& text) {
        auto* combo = Control<QComboBox>(comboId);
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(text, Qt::MatchExactly);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        const QModelIndex item = view->model()->index(index, 0);
        // A long list may show the item only after scrolling; without this its rectangle could lie
        // outside the viewport and the click would miss.
        view->scrollTo(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        QApplication::processEvents();
    }
};

// ---- what is offered ---------------------------------------------------------------------------

TEST_F(DtmfAccessTest, OnlyInterfacesWithDtmfDecodingAreListed) {
    Open();
    std::vector<int> ports = Column(page->InterfaceGrid(), 0);
    // Sorted because membership is under test, not the order shown. kCamera is out for lack of the
    // decoding bit, kStation although it has the bit, being a station.
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(ports, (std::vector<int>{kFourWire, kPhone}));
    EXPECT_FALSE(page->InEditMode());
}

TEST_F(DtmfAccessTest, KatakanaLabelOfTheSelectedInterfaceShowsAsKatakana) {
    // Written before Open, so the page's first fill already reads the Katakana bytes.
    g_pConfig->SetLabelText(kFourWire, katakana::kLabelBytes, 1);
    g_pConfig->SetLabelDescription(kFourWire, katakana::kDescriptionBytes);
    Open();
    Select(kFourWire);
    katakana::ExpectShown(page, CCfgInwardPg::IDC_LABEL, CCfgInwardPg::IDC_DESCRIPTION);
}

TEST_F(DtmfAccessTest, PickerLeavesOutHiddenAndPresetLabelsAndTheInterfaceItself) {
    Open();
    Edit(kFourWire);
    ClickRadio(CCfgInwardPg::IDC_CLASS_ALL);
    const std::vector<int> ids = Column(page->PickerGrid(), 4);
    // Occurrences are counted because a label can have more than one row: kSplit gives 2, a label
    // with equal talk and listen texts gives 1.
    auto count = [&](int id) { return std::count(ids.begin(), ids.end(), id); };
    EXPECT_EQ(count(kStation), 1);
    EXPECT_EQ(count(kSplit), 2) << "talk and listen texts differ: listed twice";
    EXPECT_EQ(count(kHiddenAll), 0);
    EXPECT_EQ(count(kPreset), 0);
    EXPECT_EQ(count(kFourWire), 0);
    EXPECT_EQ(count(kPhone), 1);
    EXPECT_EQ(count(kPartyLine), 1);

    // Narrowing the class leaves a single row, since SetUp defines no other label from 201 to 400.
    ClickRadio(CCfgInwardPg::IDC_CLASS_PARTY_LINE);
    EXPECT_EQ(Column(page->PickerGrid(), 4), (std::vector<int>{kPartyLine}));
}

// ---- assigning and clearing codes ----------------------------------------------------------------

TEST_F(DtmfAccessTest, TalkOneSetsTalkAndListenAndLaterSlotsFillOnlyInOrder) {
    Open();
    Edit(kFourWire);
    Pick(kSplit, "T4");
    ClickCode(23, 3);  // Talk 3 before Talk 2: nothing
    EXPECT_EQ(Slots(kFourWire, 23), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(app->IsModified());

    // One click on Talk 1 fills two slots, giving {4, 0, 0, 4}. The cells show the text for their
    // direction, so the same label reads "T4" under Talk and "L4" under Listen.
    ClickCode(23, 1);
    EXPECT_EQ(Slots(kFourWire, 23), (std::vector<int>{kSplit, 0, 0, kSplit}));
    const int r = RowWith(page->CodeGrid(), 5, 23);
    EXPECT_EQ(Text(page->CodeGrid(), r, 1), "T4");
    EXPECT_EQ(Text(page->CodeGrid(), r, 4), "L4");
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(sheet->IsApplyEnabled());

    // With Talk 1 filled, Talk 2 and then Talk 3 accept a label, and the same one may stand in
    // both. Listen can be replaced on its own, so the code ends as {4, 3, 3, 201}.
    Pick(kStation);
    ClickCode(23, 2);
    ClickCode(23, 3);
    Pick(kPartyLine);
    ClickCode(23, 4);
    EXPECT_EQ(Slots(kFourWire, 23), (std::vector<int>{kSplit, kStation, kStation, kPartyLine}));
    // Codes belong to one interface: code 23 of the telephone stays empty.
    EXPECT_EQ(Slots(kPhone, 23), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(DtmfAccessTest, DeletingTalkOneEmptiesListenButKeepsLaterTalks) {
    // All four slots start filled, with Listen equal to Talk 1, the state a click on Talk 1
    // leaves.
    g_pConfig->SetInwardCodeTalkLabel(kFourWire, 31, 1, kStation);
    g_pConfig->SetInwardCodeTalkLabel(kFourWire, 31, 2, kSplit);
    g_pConfig->SetInwardCodeTalkLabel(kFourWire, 31, 3, kPhone);
    g_pConfig->SetInwardCodeListenLabel(kFourWire, 31, kStation);
    Open();
    Edit(kFourWire);
    // With kPartyLine picked, a key that assigned instead of clearing would show up as 201.
    Pick(kPartyLine);
    const int r = RowWith(page->CodeGrid(), 5, 31);
    platform::GridControl* grid = page->CodeGrid().Control();
    grid->SetCurrentRow(r);
    grid->SetCurrentColumn(1);
    grid->HandleKey(Qt::Key_Delete, {}, {}, false);
    // Clearing Talk 1 takes Listen with it but does not move the later talks up, so {3, 4, 41, 3}
    // becomes {0, 4, 41, 0}.
    EXPECT_EQ(Slots(kFourWire, 31), (std::vector<int>{0, kSplit, kPhone, 0}));
    EXPECT_EQ(Text(page->CodeGrid(), r, 1), "");
    EXPECT_EQ(Text(page->CodeGrid(), r, 4), "");
    EXPECT_EQ(Text(page->CodeGrid(), r, 2), "T4");

    // A double-click clears a filled slot even with a label picked and Talk 1 empty: 41 in Talk 3
    // becomes 0.
    grid->UserDoubleClick(r, 3);
    EXPECT_EQ(Slots(kFourWire, 31), (std::vector<int>{0, kSplit, 0, 0}));
    EXPECT_TRUE(app->IsModified());
}

// Sorted on a label column, an assigned or cleared code stands where a fill
// puts it, with the current cell on it; clearing a blank cell changes and
// announces nothing.
TEST_F(DtmfAccessTest, AnEditedCodeStandsWhereItsSortPutsIt) {
    Open();
    Edit(kFourWire);
    Pick(kStation);
    CDatatbl& g = page->CodeGrid();
    platform::GridControl* grid = g.Control();
    // Sorting on Talk 1 means that each later change of that column can move the code's row.
    grid->UserHeadingClick(1);
    QApplication::processEvents();
    // Checks that code 40 is still current in column 1, then notes the order and refills the page.
    // The order must be read before OnInitDialog, since the refill is what it is compared with.
    const auto placeKept = [&] {
        EXPECT_EQ(g.GetCells().GetCell(g.GetPosition().GetRow(), 5).GetValue().ToInt16(), 40);
        EXPECT_EQ(g.GetPosition().GetColumn(), 1);
        const std::vector<int> shown = Column(g, 5);
        page->OnInitDialog();  // a fill
        EXPECT_EQ(Column(g, 5), shown) << "a fill lists the codes in another order";
    };
    ClickCode(40, 1);
    ASSERT_EQ(Slots(kFourWire, 40)[0], kStation);
    placeKept();

    // The refill in placeKept may have changed the current cell, so the row is looked up and set
    // again before the key.
    grid->SetCurrentRow(RowWith(g, 5, 40));
    grid->SetCurrentColumn(1);
    grid->HandleKey(Qt::Key_Delete, {}, {}, false);
    ASSERT_EQ(Slots(kFourWire, 40)[0], 0);
    placeKept();

    // The edits above have set the modified flag, so it is reset, and the image is copied, to
    // isolate what the next key does.
    app->SetModified(false);
    const CConfigImage before(*g_pConfig);
    // Talk 2 of code 41 was never filled, so Delete has nothing to remove here.
    grid->SetCurrentRow(RowWith(g, 5, 41));
    grid->SetCurrentColumn(2);
    grid->HandleKey(Qt::Key_Delete, {}, {}, false);
    EXPECT_FALSE(app->IsModified()) << "a blank cell cleared";
    // Comparing the whole image also catches a write that leaves the modified flag alone.
    EXPECT_TRUE(std::equal(before.Data(), before.Data() + CConfigImage::Size(), g_pConfig->Data()));
}

TEST_F(DtmfAccessTest, ChooseModeCodeGridIsReadOnly) {
    g_pConfig->SetInwardCodeTalkLabel(kFourWire, 12, 1, kStation);
    Open();
    Select(kFourWire);
    // A press, a double-click and Delete each change a code in edit mode. Here they hit a filled
    // cell, where an assignment or a clearing would both be seen.
    page->CodeGrid().Control()->UserPress(1, RowWith(page->CodeGrid(), 5, 12), 1);
    page->CodeGrid().Control()->UserDoubleClick(RowWith(page->CodeGrid(), 5, 12), 1);
    page->CodeGrid().Control()->HandleKey(Qt::Key_Delete, {}, {}, false);
    EXPECT_EQ(g_pConfig->GetInwardCodeTalkLabel(kFourWire, 12, 1), kStation);
    EXPECT_FALSE(app->IsModified());
    EXPECT_FALSE(sheet->IsApplyEnabled());
}

TEST_F(DtmfAccessTest, EnterInTheCodeGridAssignsAndSelectNewLeavesEditMode) {
    Open();
    Edit(kPhone);
    Pick(kStation);
    platform::GridControl* grid = page->CodeGrid().Control();
    grid->SetCurrentRow(RowWith(page->CodeGrid(), 5, 59));
    grid->SetCurrentColumn(1);
    // Enter on Talk 1 works like a click on it: Listen is filled as well.
    grid->HandleKey(Qt::Key_Return, {}, {}, false);
    EXPECT_EQ(Slots(kPhone, 59), (std::vector<int>{kStation, 0, 0, kStation}));

    // Leaving edit mode swaps the grids: the interface list comes back and the picker goes.
    Control<QPushButton>(CCfgInwardPg::IDC_SELECT_NEW)->click();
    EXPECT_FALSE(page->InEditMode());
    EXPECT_TRUE(page->InterfaceGrid().Widget()->isVisible());
    EXPECT_FALSE(page->PickerGrid().Widget()->isVisible());
    // Neither Enter nor a click may assign any more. The click lands on code 58, which was empty,
    // so a stored label would show.
    grid->HandleKey(Qt::Key_Return, {}, {}, false);
    ClickCode(58, 1);
    EXPECT_EQ(Slots(kPhone, 58), (std::vector<int>{0, 0, 0, 0}));
}

// ---- One Digit Codes, quick codes, Clear All ------------------------------------------------------

TEST_F(DtmfAccessTest, OneDigitCodesShowsTenCodesStoredFromTen) {
    // Code 25 lies outside the ten codes shown in one-digit mode and is there to prove that Clear
    // All spares it.
    g_pConfig->SetInwardCodeListenLabel(kFourWire, 25, kStation);
    Open();
    Select(kFourWire);
    Control<QCheckBox>(CCfgInwardPg::IDC_ONE_DIGIT)->click();
    EXPECT_EQ(Byte(kFourWire, 5) & 0x04, 0x04);
    ASSERT_EQ(page->CodeGrid().GetRows().GetCount(), 10);
    // In this mode the digits 0 to 9 stand for the stored codes 10 to 19, so stored code 10 reads
    // as 0 and 13 as 3.
    EXPECT_EQ(Text(page->CodeGrid(), RowWith(page->CodeGrid(), 5, 10), 0), "Code   0");
    EXPECT_FALSE(Control<QGroupBox>(CCfgInwardPg::IDC_CODES_GROUP)->isVisible());
    EXPECT_FALSE(Control<QCheckBox>(1284)->isVisible());

    Edit(kFourWire);
    Pick(kStation);
    const int r = RowWith(page->CodeGrid(), 5, 13);
    EXPECT_EQ(Text(page->CodeGrid(), r, 0), "Code   3");
    page->CodeGrid().Control()->UserPress(1, r, 1);
    EXPECT_EQ(Slots(kFourWire, 13), (std::vector<int>{kStation, 0, 0, kStation}));

    // The action is taken by position, so Clear All has to stay last in the menu.
    page->ContextMenu()->actions().back()->trigger();  // "&Clear All"
    EXPECT_EQ(Slots(kFourWire, 13), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(g_pConfig->GetInwardCodeListenLabel(kFourWire, 25), kStation) << "codes 20-59 are not shown";
}

TEST_F(DtmfAccessTest, QuickCodesStoreTheCodeNumber) {
    Open();
    Select(kFourWire);
    ChooseQuickCode(CCfgInwardPg::IDC_STAR_CODE, "37");
    // In two-digit mode the number is stored as chosen. The star code is in byte 9 of the port's
    // settings and the hash code in byte 8.
    EXPECT_EQ(Byte(kFourWire, 9), 37);
    ChooseQuickCode(CCfgInwardPg::IDC_HASH_CODE, "99");
    EXPECT_EQ(Byte(kFourWire, 8), 99);
    EXPECT_TRUE(app->IsModified());

    Control<QCheckBox>(CCfgInwardPg::IDC_ONE_DIGIT)->click();
    EXPECT_EQ(Control<QComboBox>(CCfgInwardPg::IDC_STAR_CODE)->count(), 14);
    // With One Digit Codes on, a single digit is stored with 10 added, so "7" becomes 17, while a
    // two-digit entry such as "92" is stored unchanged.
    ChooseQuickCode(CCfgInwardPg::IDC_STAR_CODE, "7");
    EXPECT_EQ(Byte(kFourWire, 9), 17);
    ChooseQuickCode(CCfgInwardPg::IDC_STAR_CODE, "92");
    EXPECT_EQ(Byte(kFourWire, 9), 92);
}

TEST_F(DtmfAccessTest, StoredQuickCodesAreShownAsTheirDigits) {
    g_pConfig->SetOneDigitCodes(kPhone);
    // The second argument is 1 for the star code and 0 for the hash code. A stored 15 is shown as
    // "5", the reverse of adding 10, and a stored 0 as a blank.
    g_pConfig->SetQuickCode(kPhone, 1, 15);
    g_pConfig->SetQuickCode(kPhone, 0, 0);
    Open();
    Select(kPhone);
    EXPECT_EQ(Control<QComboBox>(CCfgInwardPg::IDC_STAR_CODE)->currentText(), "5");
    EXPECT_EQ(Control<QComboBox>(CCfgInwardPg::IDC_HASH_CODE)->currentText(), "");
}

TEST_F(DtmfAccessTest, TheCodeGridMenuOpensOnlyInEditMode) {
    Open();
    Select(kFourWire);
    platform::GridControl* grid = page->CodeGrid().Control();
    // The same press is sent in both modes, so only the mode decides whether the menu opens.
    grid->UserPress(2, 0, 1);
    EXPECT_FALSE(page->ContextMenu()->isVisible());
    Edit(kFourWire);
    grid->UserPress(2, 0, 1);
    EXPECT_TRUE(page->ContextMenu()->isVisible());
    page->ContextMenu()->actions().front()->trigger();  // "&Select New"
    // Triggering an action from code does not close the open menu, so it is hidden by hand.
    page->ContextMenu()->hide();
    EXPECT_FALSE(page->InEditMode());
}

// ---- option boxes --------------------------------------------------------------------------------

TEST_F(DtmfAccessTest, OptionBoxesFlipTheirBits) {
    // Each case names a box, its byte in the port's settings and its bit. Where tickedWhenSet is
    // false the box is inverted and ticked while the bit is clear. The password boxes use one bit
    // each, from 0x01 for the first to 0x80 for the eighth.
    const struct { int id; int byte; std::uint8_t bit; bool tickedWhenSet; } cases[] = {
        {CCfgInwardPg::IDC_FIRST_ONLY, 5, 0x08, true}, {CCfgInwardPg::IDC_PROMPTS, 6, 0x02, true},
        {CCfgInwardPg::IDC_MULTIPLE, 6, 0x80, true},   {1284, 6, 0x04, false},
        {1317, 6, 0x40, false},                        {CCfgInwardPg::IDC_PASSWORD_FIRST, 7, 0x01, false},
        {CCfgInwardPg::IDC_PASSWORD_FIRST + 7, 7, 0x80, false},
    };
    Open();
    Select(kFourWire);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* box = Control<QCheckBox>(c.id);
        ASSERT_NE(box, nullptr);
        const bool before = box->isChecked();
        // On a reset port these bits are clear, so the normal boxes start unticked and the
        // inverted ones ticked.
        EXPECT_EQ(before, !c.tickedWhenSet) << "a reset port";
        box->click();
        // Starting from a clear bit, the first click sets it for either kind of box: the first
        // password box goes from ticked to unticked and 0x01 appears.
        EXPECT_EQ((Byte(kFourWire, c.byte) & c.bit) != 0, true);
        EXPECT_EQ(box->isChecked(), !before);
        // Cleared behind the page: the click stores what the box then shows
        // (the bit clear), never the flip of the image.
        const std::size_t at = model::layout::PortSettings.at(kFourWire) + std::size_t(c.byte);
        g_pConfig->SetByte(at, std::uint8_t(g_pConfig->Byte(at) & ~c.bit));
        box->click();
        EXPECT_EQ(box->isChecked(), before);
        EXPECT_EQ(Byte(kFourWire, c.byte) & c.bit, 0);
    }
    // None of the byte 6 bits clicked above (0x02, 0x04, 0x40, 0x80) may turn up at the telephone.
    EXPECT_EQ(Byte(kPhone, 6), 0x01) << "only the selected interface changes";
    EXPECT_TRUE(app->IsModified());
}

TEST_F(DtmfAccessTest, PasswordBoxNeedsItsSystemAccessCode) {
    Open();
    // No row is clicked: the boxes already have their enabled state after Open.
    EXPECT_FALSE(Control<QCheckBox>(CCfgInwardPg::IDC_PASSWORD_FIRST + 2)->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(CCfgInwardPg::IDC_PASSWORD_FIRST + 1)->isEnabled());
}

// ---- layout ------------------------------------------------------------------------------------

TEST_F(DtmfAccessTest, ResizingTheSheetWidensTheCodeGridAndMovesTheRightColumn) {
    Open();
    // From the size the page was laid out for (a small screen opens it smaller).
    // (A sheet that has that size already gets no resize to follow.)
    if (const QSize laidOut = sheet->MinimumSheetSize().shrunkBy(sheet->FrameMargins()); sheet->size() != laidOut) {
        // The watch is set up before the resize so that it cannot miss the layout pass that
        // follows.
        testsupport::RelayoutWatch relayout(sheet, page);
        sheet->resize(laidOut);
        ASSERT_TRUE(QTest::qWaitFor([&] { return relayout.Done(); }, testsupport::kEventWaitMs));
    }
    QWidget* codes = page->CodeGrid().Widget();
    QWidget* quick = FindControl(page, CCfgInwardPg::IDC_QUICK_GROUP);
    QWidget* list = page->InterfaceGrid().Widget();
    // Taken only after the first relayout is done, since the differences below are measured from
    // here.
    const QRect codesBefore = codes->geometry(), quickBefore = quick->geometry(), listBefore = list->geometry();
    sheet->resize(sheet->width() + 150, sheet->height() + 80);
    // The page moves all its controls in one pass, the right column with them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return quick->x() != quickBefore.x(); }, testsupport::kEventWaitMs));
    // The shift is measured rather than assumed to be the full 150, and the right edge of the code
    // grid must move by exactly the same amount.
    const int dx = quick->x() - quickBefore.x();
    EXPECT_GT(dx, 100);
    EXPECT_EQ(codes->geometry().right() - codesBefore.right(), dx);
    EXPECT_GT(codes->height(), codesBefore.height());
    EXPECT_GT(list->width(), listBefore.width()) << "the list reaches the moved reference";
    // The list grows towards the code grid but must not overlap it.
    EXPECT_LE(list->geometry().right(), codes->x());
}

// ---- reloads and empty lists ---------------------------------------------------------------------

TEST_F(DtmfAccessTest, AReloadKeepsEditModeOnlyWhileTheInterfaceDecodesDtmf) {
    Open();
    Edit(kPhone);
    // A direct reload: the page is marked stale and then activated, without leaving it first.
    sheet->MarkPageStale(CConfigSheet::kDtmfAccess);
    page->OnSetActive();
    EXPECT_TRUE(page->InEditMode());
    EXPECT_EQ(page->SelectedInterface(), kPhone);

    // Once the bit is gone the telephone no longer qualifies for the list, so the reload has to
    // drop edit mode as well.
    g_pConfig->ClearDtmfDecoding(kPhone);
    sheet->MarkPageStale(CConfigSheet::kDtmfAccess);
    page->OnSetActive();
    EXPECT_FALSE(page->InEditMode());
    EXPECT_EQ(Column(page->InterfaceGrid(), 0), (std::vector<int>{kFourWire}));
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kDtmfAccess), PageState::Current);
}

TEST_F(DtmfAccessTest, WithoutInterfacesNothingCanBeEdited) {
    // These two are the only interfaces with decoding on, so the list is empty; kStation keeps its
    // bit but is not listed.
    g_pConfig->ClearDtmfDecoding(kFourWire);
    g_pConfig->ClearDtmfDecoding(kPhone);
    Open();
    EXPECT_EQ(page->InterfaceGrid().GetRows().GetCount(), 0);
    EXPECT_EQ(page->CodeGrid().GetRows().GetCount(), 0);
    EXPECT_EQ(page->SelectedInterface(), 0);
    EXPECT_FALSE(Control<QCheckBox>(CCfgInwardPg::IDC_MULTIPLE)->isEnabled());
    // Not even a password whose access code the system defines.
    for (int n = 0; n < 8; ++n)
        EXPECT_FALSE(Control<QCheckBox>(CCfgInwardPg::IDC_PASSWORD_FIRST + n)->isEnabled()) << "password " << n + 1;
    // Called directly, since there is no row to double-click and no way into the menu. Both must
    // cope with no interface selected.
    page->EditCodes();
    EXPECT_FALSE(page->InEditMode());
    page->OnClearAll();
    EXPECT_FALSE(app->IsModified());
}

}  // namespace
