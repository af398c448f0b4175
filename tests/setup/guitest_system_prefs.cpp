// System Preferences driven through its check boxes, edits and list in a
// real Setup sheet; outcomes read from the image, the message boxes and the
// sheet's modified state.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "app/OrveditApp.h"
#include "model/ConfigImage.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"
#include "setup/SetSystemSheet.h"
#include "setup/SystemSetup.h"

namespace {

// Runs the real page in a real sheet with a real application behind it. Tests prepare the image
// first and then call Open, because the page reads its initial values when it is built.
class SystemPrefs : public ::testing::Test {
protected:
    platform::ScriptedMessageBoxes boxes;
    std::unique_ptr<CORVEDITApp> app;
    // Owned by the fixture. A test that deletes it between cases must set it to null, or TearDown
    // would delete it a second time.
    CSetSystemSheet* sheet = nullptr;
    CSystemSetup* page = nullptr;

    void SetUp() override { app = std::make_unique<CORVEDITApp>(); }
    void TearDown() override {
        // The sheet goes first, while the application it is registered with still exists.
        delete sheet;
        app.reset();
    }

    void Open() {
        sheet = new CSetSystemSheet("Setup", nullptr, CSystemSetup::kPageIndex, [this](int i) -> CPropertyPage* {
            // The other pages get no real object, but the sheet still keeps their places: the
            // frame model test shows page 0 and sees it turn stale.
            if (i != CSystemSetup::kPageIndex) return nullptr;
            return page = new CSystemSetup;
        });
        app->SetSheet(true, sheet);
        sheet->LayoutSheetButtons();
        // A stale mark has no effect on a page that was never shown, so the reload test needs this
        // page to count as current.
        sheet->MarkPageCurrent(CSystemSetup::kPageIndex);
        // Focus moves only within an active window, and the access code edits store their text
        // when they lose focus.
        QApplication::setActiveWindow(sheet);
        QApplication::processEvents();
    }
    CConfigImage& Image() { return *g_pConfig; }
    // The application flag and the Apply button have to agree. If they differ, both this and
    // Unmodified are false, which is why the access code test checks the two separately.
    bool Modified() const { return app->IsModified() && sheet->IsApplyEnabled(); }
    bool Unmodified() const { return !app->IsModified() && !sheet->IsApplyEnabled(); }

    // Types into an edit and leaves it for the next one, as a user tabbing on.
    void TypeAndLeave(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        // Clears the field explicitly, because typing an empty text sends no keys and would leave
        // the old code in place.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // Any other edit will do, since leaving is what stores the code. The second DTMF edit
        // serves only when the first is the one being tested.
        QWidget* other = edit == page->DtmfEdit(0) ? page->DtmfEdit(1) : page->DtmfEdit(0);
        other->setFocus();
        QApplication::processEvents();
    }
};

// Packs the six options into bits 0 to 5, so one comparison shows both the bit that should change
// and the five that should not. Restored talk paths alone give 0x04.
std::uint8_t OptionBits(const CConfigImage& img) {
    return std::uint8_t(img.GetIfbInterruptsTalks() << 0 | img.GetIsoInterruptsListens() << 1 |
                        img.GetRestoreTalkPaths() << 2 | img.GetRestoreListenPaths() << 3 |
                        img.GetMultipleIfbSources() << 4 | img.GetPsychoacousticsDisabled() << 5);
}

// The inverse of OptionBits. It writes all six options, cleared ones included, so nothing from an
// earlier state remains.
void SetOptionBits(CConfigImage& img, std::uint8_t bits) {
    img.SetIfbInterruptsTalks((bits & 0x01) != 0);
    img.SetIsoInterruptsListens((bits & 0x02) != 0);
    img.SetRestoreTalkPaths((bits & 0x04) != 0);
    img.SetRestoreListenPaths((bits & 0x08) != 0);
    img.SetMultipleIfbSources((bits & 0x10) != 0);
    img.SetPsychoacousticsDisabled((bits & 0x20) != 0);
}

// Each box flips exactly its own bit; a second click flips it back.
TEST_F(SystemPrefs, EachOptionBoxTogglesExactlyItsBit) {
    // Boxes and bits run in different orders: box 2 stands for 0x10, and boxes 3 and 4 for 0x04
    // and 0x08.
    const struct {
        int box;
        std::uint8_t bit;
    } cases[] = {{0, 0x01}, {1, 0x02}, {2, 0x10}, {3, 0x04}, {4, 0x08}, {5, 0x20}};
    Image().SetRestoreTalkPaths();  // one bit already on, shown checked
    Open();
    EXPECT_TRUE(page->OptionBox(3)->isChecked());
    EXPECT_FALSE(page->OptionBox(0)->isChecked());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const std::uint8_t before = OptionBits(Image());
        // Starts each box unmodified, so Modified() below can only come from its own click.
        sheet->ClearModified();
        page->OptionBox(c.box)->click();
        // Each round starts from 0x04: box 0 gives 0x05 and then 0x04 again, while box 3 gives
        // 0x00 and then 0x04.
        EXPECT_EQ(OptionBits(Image()), before ^ c.bit);
        EXPECT_TRUE(Modified());
        page->OptionBox(c.box)->click();
        EXPECT_EQ(OptionBits(Image()), before);
        // Set behind the page: the click stores what the box then shows.
        SetOptionBits(Image(), before ^ c.bit);
        // For box 0 the image already holds 0x05 while the box is still clear. The click checks it
        // and stores a set bit, leaving 0x05; inverting the image bit instead would give 0x04.
        page->OptionBox(c.box)->click();
        EXPECT_EQ(OptionBits(Image()), before ^ c.bit);
        EXPECT_EQ(page->OptionBox(c.box)->isChecked(), (before & c.bit) == 0);
        SetOptionBits(Image(), before);
        // Loads the restored image into the boxes again, so the next round starts with page and
        // image in agreement.
        page->OnInitDialog();
    }
}

TEST_F(SystemPrefs, AccessCodesAreStoredBlankOrWithFourDigits) {
    // The code in the image at opening, the keys typed, the code expected after leaving the edit,
    // whether one error box appears, and whether the sheet counts as modified.
    const struct {
        const char* stored;
        const char* typed;
        const char* expected;
        bool refused;
        bool modified;
    } cases[] = {
        {"", "1234", "1234", false, true},
        {"1234", "", "", false, true},
        {"", "123", "", true, false},        // too short: refused, nothing stored
        {"9876", "12", "9876", true, false}, // the old code stays
        {"5678", "5678", "5678", false, false},  // unchanged: nothing announced
        {"", "12a34", "1234", false, true},  // only digits are typed
        {"", "123456", "1234", false, true}, // at most four
    };
    for (bool menu : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(menu ? "menu " : "dtmf ") + c.typed);
            // Last slot of each table, so an off-by-one shows.
            const int index = menu ? 3 : 7;
            if (menu)
                Image().SetMenuAccessCode(index, c.stored);
            else
                Image().SetDtmfAccessCode(index, c.stored);
            Open();
            // The message log outlives the sheet, so a refusal in an earlier case would be counted
            // again without this.
            boxes.Clear();
            QLineEdit* edit = menu ? page->MenuEdit(index) : page->DtmfEdit(index);
            EXPECT_EQ(edit->text().toStdString(), c.stored);
            // Even the unchanged 5678 is deleted and typed anew, so the page must compare the text
            // on leaving and not count keystrokes.
            TypeAndLeave(edit, c.typed);
            EXPECT_EQ(menu ? Image().GetMenuAccessCode(index) : Image().GetDtmfAccessCode(index), c.expected);
            ASSERT_EQ(boxes.Shown().size(), c.refused ? 1u : 0u);
            if (c.refused) {
                EXPECT_EQ(boxes.Shown()[0].text, res::LoadString(40180));
                EXPECT_EQ(boxes.Shown()[0].icon, platform::BoxIcon::Error);
                EXPECT_EQ(edit->text().toStdString(), c.typed);  // the edit keeps the text
            }
            EXPECT_EQ(Modified(), c.modified);
            EXPECT_EQ(Unmodified(), !c.modified);
            delete sheet;
            sheet = nullptr;
            // The application lives on through all cases, and its flag would make the next
            // unmodified case fail.
            app->SetModified(false);
        }
    }
}

// The refusal does not hold the focus in the edit, so the short text can be left, entered and left
// again.
TEST_F(SystemPrefs, ShortCodeIsRefusedAgainOnEveryLeave) {
    Open();
    TypeAndLeave(page->DtmfEdit(2), "12");
    page->DtmfEdit(2)->setFocus();
    // Leaves without typing: the check depends on the text being short, not on its having been
    // edited.
    page->DtmfEdit(3)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(boxes.Shown().size(), 2u);
    TypeAndLeave(page->DtmfEdit(2), "1299");
    EXPECT_EQ(Image().GetDtmfAccessCode(2), "1299");
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(SystemPrefs, FrameModelChangeIsStoredAndMarksHardwarePageStale) {
    Open();
    QComboBox* list = page->FrameModelList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), "Mini Frame");
    EXPECT_TRUE(list->isEnabled());
    // Show Hardware and Labels once so it can become stale.
    sheet->SetActivePage(0);
    sheet->SetActivePage(CSystemSetup::kPageIndex);
    ASSERT_EQ(sheet->StateOfPage(0), PageState::Current);

    list->setFocus();
    // Off-line, all three models are offered and a new image starts on the first, so one step down
    // stores model 1.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Image().GetFrameModel(), 1);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(sheet->StateOfPage(0), PageState::Stale);
    // The page that made the change stays current; only the page that depends on the frame model
    // has to reload.
    EXPECT_EQ(sheet->StateOfPage(CSystemSetup::kPageIndex), PageState::Current);
}

TEST_F(SystemPrefs, ChoosingTheSameModelStoresNothing) {
    Image().SetFrameModel(1);
    Open();
    QComboBox* list = page->FrameModelList();
    EXPECT_EQ(list->currentText(), "Slim 48");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(Image().GetFrameModel(), 1);
    // The first key did change it, the second back: still one model stored.
    EXPECT_TRUE(Modified());
    sheet->ClearModified();
    // A combo box also emits this signal when the entry already shown is picked again, so the page
    // has to compare the model before announcing a change.
    emit list->activated(list->currentIndex());
    EXPECT_TRUE(Unmodified());
}

TEST_F(SystemPrefs, OnLineTheListFollowsTheFrame) {
    // On-line, a Mini Frame offers only itself and the list is locked. The other two models can be
    // exchanged for each other, but Mini Frame is left out.
    const struct {
        int model;
        std::vector<std::string> entries;
        bool enabled;
        std::string shown;
    } cases[] = {
        {2, {"Mini Frame"}, false, "Mini Frame"},
        {0, {"Series 460", "Slim 48"}, true, "Series 460"},
        {1, {"Series 460", "Slim 48"}, true, "Slim 48"},
    };
    app->SetOnLine(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // Set for each case, because the one before may have stored another model through the
        // list.
        Image().SetFrameModel(c.model);
        Open();
        QComboBox* list = page->FrameModelList();
        std::vector<std::string> entries;
        for (int i = 0; i < list->count(); ++i) entries.push_back(list->itemText(i).toStdString());
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(list->isEnabled(), c.enabled);
        EXPECT_EQ(list->currentText().toStdString(), c.shown);
        if (c.enabled) {
            // Choosing among what is left stores the model of the entry.
            list->setFocus();
            QTest::keyClick(list, c.model == 0 ? Qt::Key_Down : Qt::Key_Up);
            // With two entries left, the other model is one minus the current: 0 becomes 1 and 1
            // becomes 0.
            EXPECT_EQ(Image().GetFrameModel(), 1 - c.model);
        }
        delete sheet;
        sheet = nullptr;
    }
}

TEST_F(SystemPrefs, StalePageReloadsFromTheImage) {
    Open();
    Image().SetDtmfAccessCode(0, "4321");
    Image().SetPsychoacousticsDisabled();
    Image().SetFrameModel(2);
    sheet->MarkPageStale(CSystemSetup::kPageIndex);
    // The page is active, so it reloads at once instead of waiting to be shown again.
    sheet->RefreshActivePageIfStale();
    EXPECT_EQ(page->DtmfEdit(0)->text(), "4321");
    EXPECT_TRUE(page->OptionBox(5)->isChecked());
    EXPECT_EQ(page->FrameModelList()->currentText(), "Mini Frame");
    EXPECT_EQ(sheet->StateOfPage(CSystemSetup::kPageIndex), PageState::Current);
    // Filling the edits, boxes and list from the image must not pass for user input, or every
    // reload would switch Apply on.
    EXPECT_TRUE(Unmodified());
}

}  // namespace
