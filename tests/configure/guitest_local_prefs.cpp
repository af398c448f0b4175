// The Local Preferences page driven through its grids, inside a real
// Configure sheet: what a choice stores in the port's settings record, what a
// stored value shows, the rows offered per port, and the modified state.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/OrveditApp.h"
#include "configure/CfgLocalPrefPg.h"
#include "configure/CfgLocalPrefPgRows.h"
#include "configure/ConfigSheet.h"
#include "controls/ColumnWidths.h"
#include "controls/GridNumbers.h"
#include "controls/ControlId.h"
#include "model/ConfigImage.h"
#include "model/ImageLayout.h"
#include "platform/MessageBox.h"
#include "tests/support/SteppedDropDownClock.h"

namespace {

// The four ports differ in function and card type, the two values that decide which setting and
// option rows a port is offered.
constexpr int kStation = 5;     // VKS-720 (6) on a card of type 11
constexpr int kPanelis = 9;     // function 18 on a card of type 8
constexpr int kRadio = 17;      // two-way radio (40), no card
constexpr int kPhone = 25;      // telephone (30) on a card of type 11

// Each test gets two stations and two interfaces with zeroed settings records. A test may alter
// bytes or functions before Open, or afterwards if it then makes the page fill again.
class LocalPrefsTest : public ::testing::Test {
protected:
    platform::ScriptedMessageBoxes boxes;
    // Lets a test move the drop-down's clock on with Later() instead of really waiting. A test
    // that leaves it alone stays inside the moment in which a just closed list refuses to open
    // again.
    testsupport::SteppedDropDownClock listClock;
    std::unique_ptr<CORVEDITApp> app;
    // Owned by the fixture: created in Open, deleted in TearDown, and null in between if a test
    // never opens it.
    CConfigSheet* sheet = nullptr;
    CCfgLocalPrefPg* page = nullptr;

    void SetUp() override {
        app = std::make_unique<CORVEDITApp>();
        CConfigImage& img = *g_pConfig;
        // Functions are reset for all 200 ports, so a grid lists just the ports configured below
        // or by the test.
        for (int p = 1; p <= 200; ++p) img.SetPortFunction(p, 0);
        img.SetPortFunction(kStation, 6);
        img.SetCardType(kStation, 11);
        img.SetPortFunction(kPanelis, 18);
        img.SetCardType(kPanelis, 8);
        img.SetPortFunction(kRadio, 40);
        img.SetCardType(kRadio, 0);
        img.SetPortFunction(kPhone, 30);
        img.SetCardType(kPhone, 11);
        // Zeroed records are the common starting point; several tests rely on what a stored 0
        // shows.
        for (int p : {kStation, kPanelis, kRadio, kPhone}) img.ClearPortSettings(p);
        // Taken after the setup, so that the image and its snapshot agree when the test begins.
        g_pConfigSnapshot->CopyFrom(img);
    }
    void TearDown() override {
        // Deleted while the application it was registered with still exists.
        delete sheet;
        app.reset();
    }

    void Open() {
        // Only the page under test is built; a null page stands for the others. The lambda stores
        // the pointer that the helpers use.
        sheet = new CConfigSheet("Configure", nullptr, CConfigSheet::kLocalPreferences, [this](int i) -> CPropertyPage* {
            if (i != CConfigSheet::kLocalPreferences) return nullptr;
            page = new CCfgLocalPrefPg;
            return page;
        });
        app->SetSheet(false, sheet);
        sheet->MarkPageCurrent(CConfigSheet::kLocalPreferences);
        sheet->LayoutSheetButtons();
        QApplication::processEvents();
    }

    // PortSettings gives the start of each port's record and k is the byte within it. The .at()
    // call throws for a port outside the table, but k is not checked, so callers must keep it
    // inside the record.
    std::uint8_t Byte(int port, int k) const {
        return g_pConfig->Byte(model::layout::PortSettings.at(static_cast<std::size_t>(port)) + k);
    }
    void SetByte(int port, int k, std::uint8_t v) {
        g_pConfig->SetByte(model::layout::PortSettings.at(static_cast<std::size_t>(port)) + k, v);
    }

    // Makes the port current in the port grid, as a click on its row does.
    void PickPort(int port) {
        // Stops at the first row with this port number. A port that is not listed fails the
        // helper, though the calling test runs on.
        CDatatbl& g = page->PortGrid();
        for (int r = 0; r < g.GetRows().GetCount(); ++r)
            if (g.GetCells().GetCell(r, 0).GetValue().ToInt16() == port) {
                g.Control()->UserPress(1, r, 2);
                ASSERT_EQ(page->SelectedPort(), port);
                return;
            }
        FAIL() << "port " << port << " not listed";
    }
    std::vector<std::string> Captions(CDatatbl& g) {
        std::vector<std::string> out;
        for (int r = 0; r < g.GetRows().GetCount(); ++r) out.push_back(g.GetCells().GetCell(r, 0).GetValue().ToText());
        return out;
    }
    // Rows are found by caption because their positions vary with the port's function and card,
    // and change when the grid is sorted.
    int RowOf(CDatatbl& g, const std::string& caption) {
        for (int r = 0; r < g.GetRows().GetCount(); ++r)
            if (g.GetCells().GetCell(r, 0).GetValue().ToText() == caption) return r;
        return -1;
    }
    // "<absent>" tells a row that is not offered from one whose value has no matching choice,
    // which shows as an empty text.
    std::string Shown(CDatatbl& g, const std::string& caption) {
        const int r = RowOf(g, caption);
        return r < 0 ? "<absent>" : g.GetCells().GetCell(r, 1).GetValue().ToText();
    }
    // Opens the row's drop-down list and clicks the item with the text.
    void Choose(const std::string& caption, const std::string& item) {
        CDatatbl& g = page->SettingGrid();
        const int r = RowOf(g, caption);
        ASSERT_GE(r, 0) << caption;
        // A list that opens again on its cell right after closing is shut at
        // once (the close-click guard), so a user's next choice comes later.
        listClock.Later();
        // In the settings grid column 1 holds the value, and a press there opens the list of
        // choices for that row.
        g.Control()->UserPress(1, r, 1);
        auto* list = qobject_cast<QListWidget*>(g.Control()->DropDownWindow());
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        const auto found = list->findItems(QString::fromLatin1(item.c_str()), Qt::MatchExactly);
        // One exact match is demanded, so spacing within the item text counts: "  0 dB" with its
        // two leading spaces is not "0 dB".
        ASSERT_EQ(found.size(), 1) << item;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        QApplication::processEvents();
    }
    // An option changes on the press itself; there is no list to choose from.
    void Toggle(const std::string& caption) {
        CDatatbl& g = page->OptionGrid();
        const int r = RowOf(g, caption);
        ASSERT_GE(r, 0) << caption;
        g.Control()->UserPress(1, r, 1);
    }
    QRadioButton* Radio(int id) { return qobject_cast<QRadioButton*>(FindControl(page, id)); }
};

// ---- what a choice stores ------------------------------------------------------------

struct StoreCase {
    int port;
    const char* caption;
    const char* item;
    // Byte within the port's settings record. Two settings often share one byte, and the mask
    // picks out the half that belongs to the setting.
    int byte;
    std::uint8_t mask;
    std::uint8_t expected;  // the masked byte afterwards
};

TEST_F(LocalPrefsTest, ChoosingASettingStoresTheFramesEncoding) {
    // Stored numbers are often not the position in the list. Page Volume 0 is stored as 6 and 10
    // as 5, Front Panel Display Brightness runs backwards from 10 to 0, and Network Delay counts
    // in steps of 10 ms, so 1250 ms is 125.
    const StoreCase cases[] = {
        {kStation, "Speaker Mute Attenuation:", "  0 dB", 10, 0xF0, 0x40},
        {kStation, "Speaker Mute Attenuation:", "Speaker Off", 10, 0xF0, 0x60},
        {kStation, "Page Volume:", "0 (Min)", 10, 0x0F, 6},
        {kStation, "Page Volume:", "10 (Max)", 10, 0x0F, 5},
        {kStation, "Panel Light Auto-Shutoff Time:", "1 Minute", 1, 0xF0, 0x50},
        {kStation, "Panel Light Auto-Shutoff Time:", "5 Minutes", 1, 0xF0, 0x00},
        {kStation, "Accessory Panel Display Brightness:", "2 (Max)", 14, 0xF0, 0x20},
        {kStation, "Accessory Panel Display Brightness:", "0 (Min)", 14, 0xF0, 0x00},
        {kStation, "Logic Input #2:", "Studio Announce", 9, 0xF0, 0x50},
        {kStation, "Hot Key Function:", "View Party Lines", 8, 0xFF, 8},
        {kStation, "Audio Detection Threshold:", "  0 dB", 18, 0x0F, 4},
        {kStation, "Audio Detection Threshold:", "- 48 dB", 18, 0x0F, 5},
        {kStation, "Audio Detection Off-Delay:", "0 s", 18, 0xF0, 0xC0},
        {kStation, "Audio Detection Off-Delay:", "3.75 s", 18, 0xF0, 0xB0},
        {kStation, "Network Delay:", "1250 ms", 17, 0xFF, 125},
        {kStation, "Network Delay:", "None", 17, 0xFF, 0},
        {kPanelis, "Front Panel Display Brightness:", "0 (Min)", 14, 0x0F, 10},
        {kPanelis, "Front Panel Display Brightness:", "10 (Max)", 14, 0x0F, 0},
        {kPanelis, "Headset Mic Gain:", "- 8 dB", 15, 0xF0, 0x80},
        {kPanelis, "Headset Mic Gain:", "  0 dB", 15, 0xF0, 0x00},
        {kPanelis, "Sidetone Gain:", "+30 dB", 16, 0x0F, 7},
        {kPanelis, "Panel Mic Gain:", "+ 7 dB", 15, 0x0F, 15},
    };
    Open();
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.item);
        PickPort(c.port);
        // Start from another value so that the choice is a change.
        SetByte(c.port, c.byte, static_cast<std::uint8_t>(~c.expected & c.mask));
        // The byte was written behind the page, so the page is filled again before the choice is
        // made, and the port is picked again afterwards.
        page->OnStations();
        PickPort(c.port);
        Choose(c.caption, c.item);
        // Tests the stored form, and the next check the way back from it to text. An error made
        // equally in both directions would slip past the second check alone.
        EXPECT_EQ(Byte(c.port, c.byte) & c.mask, c.expected);
        EXPECT_EQ(Shown(page->SettingGrid(), c.caption), c.item);
    }
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(sheet->IsApplyEnabled());
}

TEST_F(LocalPrefsTest, SortingTheSettingsOffersTheChoicesOfTheSettingNowInTheCurrentRow) {
    Open();
    PickPort(kStation);
    CDatatbl& g = page->SettingGrid();
    // Makes the first row current, so the sort has a position to leave standing on another
    // setting.
    g.Control()->UserPress(1, 0, 0);
    const std::string before = g.GetCells().GetCell(0, 0).GetValue().ToText();
    g.Control()->UserHeadingClick(0);
    const int row = g.GetPosition().GetRow();
    // If the sort left the same setting here, the check on the choices would prove nothing.
    ASSERT_NE(g.GetCells().GetCell(row, 0).GetValue().ToText(), before) << "the sort moved another setting here";
    const std::string shown = g.GetCells().GetCell(row, 1).GetValue().ToText();
    // The choices belong to the whole column, not to a row, so they must be replaced whenever
    // another setting comes to stand in the current row.
    const auto& choices = g.Control()->Model().Column(1).listItems;
    EXPECT_NE(std::find(choices.begin(), choices.end(), shown), choices.end())
        << "\"" << shown << "\" is not among the choices offered";
}

// The ends of the scale are stored as 0 for "Full Cut" and 5 for "No Cut", while a value in
// between such as 3 reads "-18 dB".
TEST_F(LocalPrefsTest, IfbAttenuationExchangesFirstAndLastChoice) {
    Open();
    Radio(CCfgLocalPrefPg::IDC_INTERFACES)->click();
    PickPort(kPhone);
    SetByte(kPhone, 4, 3);
    // Fills the interface view again so that it picks up the byte set just before.
    page->OnInterfaces();
    PickPort(kPhone);
    EXPECT_EQ(Shown(page->SettingGrid(), "IFB Attenuation:"), "-18 dB");
    Choose("IFB Attenuation:", "Full Cut");
    EXPECT_EQ(Byte(kPhone, 4), 0);
    Choose("IFB Attenuation:", "No Cut");
    EXPECT_EQ(Byte(kPhone, 4), 5);
}

// ---- what a stored value shows -----------------------------------------------------------

TEST_F(LocalPrefsTest, StoredValuesShowTheirChoice) {
    SetByte(kStation, 17, 25);    // no such item in the list
    SetByte(kStation, 18, 0x00);  // threshold 0, off-delay 0
    // One byte carries two settings: the high half 9 has no speaker mute choice and must show
    // empty, while the low half 10 must still show page volume 4.
    SetByte(kStation, 10, 0x9A);  // speaker mute 9 (no choice stands for it), page volume 10
    SetByte(kStation, 7, 0x50);   // both push-to-talk bits
    Open();
    PickPort(kStation);
    CDatatbl& g = page->SettingGrid();
    // The text is worked out from the number, 25 * 10 ms, so a value that is not in the list is
    // still shown instead of left blank.
    EXPECT_EQ(Shown(g, "Network Delay:"), "250 ms");
    EXPECT_EQ(Shown(g, "Audio Detection Threshold:"), "- 24 dB");
    EXPECT_EQ(Shown(g, "Audio Detection Off-Delay:"), "1.00 s");
    EXPECT_EQ(Shown(g, "Speaker Mute Attenuation:"), "");
    EXPECT_EQ(Shown(g, "Page Volume:"), "4");
    EXPECT_EQ(Shown(g, "Headset Push-To-Talk:"), "Activate Two-Way Radio Talk Keys");

    // The setting is spread over two bits that are not adjacent, 0x40 and 0x10. Moving from both
    // bits to "Activate All Talk Keys" has to clear 0x10 as well as keep 0x40.
    Choose("Headset Push-To-Talk:", "Activate All Talk Keys");
    EXPECT_EQ(Byte(kStation, 7) & 0x50, 0x40);
    Choose("Headset Push-To-Talk:", "No Function");
    EXPECT_EQ(Byte(kStation, 7) & 0x50, 0x00);
    EXPECT_EQ(Byte(kStation, 7) & ~0x50 & 0xFF, 0) << "other bits of byte 7 untouched";
}

// Options whose bit means "off" show 1 over a zeroed record, while the connected tally, stored
// directly, shows 0. Sidetone Gain shows that a stored 0 need not read as 0 dB: it stands for +16
// dB.
TEST_F(LocalPrefsTest, AResetPortShowsInvertedOptionsOnAndGainsAtZeroDb) {
    Open();
    PickPort(kPanelis);
    CDatatbl& o = page->OptionGrid();
    EXPECT_EQ(Shown(o, "Monitoring Tones:"), "1");
    EXPECT_EQ(Shown(o, "Maintenance Menu Access:"), "1");
    EXPECT_EQ(Shown(o, "Use only expansion panel for assignment:"), "1");
    EXPECT_EQ(Shown(o, "Station Connected Tally:"), "0");
    EXPECT_EQ(Shown(page->SettingGrid(), "Headset Mic Gain:"), "  0 dB");
    EXPECT_EQ(Shown(page->SettingGrid(), "Sidetone Gain:"), "+16 dB");
    EXPECT_EQ(Shown(page->SettingGrid(), "Network Delay:"), "None");
}

// ---- on/off options ----------------------------------------------------------------------

TEST_F(LocalPrefsTest, StationMenuAccessAndInformationMenuAccessShareOneBit) {
    // Function 11 is offered the station menu row and function 6 the information menu row, so the
    // test turns the same port from one into the other.
    g_pConfig->SetPortFunction(kPanelis, 11);
    Open();
    PickPort(kPanelis);
    EXPECT_EQ(RowOf(page->OptionGrid(), "Information Menu Access:"), -1);
    Toggle("Station Menu Access:");
    EXPECT_EQ(Byte(kPanelis, 5), 0x40);
    EXPECT_TRUE(app->IsModified());

    g_pConfig->SetPortFunction(kPanelis, 6);
    // The function changed behind the page, so the rows must be built again before the other
    // caption can be found.
    page->OnStations();
    PickPort(kPanelis);
    // Bit 0x40 is still set from the first toggle and reads as access off; toggling it on
    // therefore clears the bit.
    EXPECT_EQ(Shown(page->OptionGrid(), "Information Menu Access:"), "0");
    Toggle("Information Menu Access:");
    EXPECT_EQ(Byte(kPanelis, 5), 0x00);
}

TEST_F(LocalPrefsTest, TogglingAnOptionFlipsItsBitAndMarksDependentPages) {
    Open();
    // These pages are marked current first, so that finding them stale afterwards can be put down
    // to the toggles.
    sheet->MarkPageCurrent(CConfigSheet::kApplications);
    sheet->MarkPageCurrent(CConfigSheet::kKeyAssignments);
    sheet->MarkPageCurrent(CConfigSheet::kDtmfAccess);
    PickPort(kStation);
    Toggle("Enable Station Eavesdropping:");
    EXPECT_EQ(Byte(kStation, 5), 0x80);
    Toggle("IFB Assignment from AP Panel:");
    // An inverted option: it starts out shown as on with the bit clear, so switching it off sets
    // 0x01.
    EXPECT_EQ(Byte(kStation, 12), 0x01);
    EXPECT_EQ(Shown(page->OptionGrid(), "IFB Assignment from AP Panel:"), "0");
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kApplications), PageState::Stale);
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kKeyAssignments), PageState::Stale);
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kDtmfAccess), PageState::Stale);
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kLocalPreferences), PageState::Current);

    // Set behind the page: the click stores what the cell then shows.
    SetByte(kStation, 5, 0x00);
    // The cell still shows 1 while the byte is already 0. The click must bring both to 0; flipping
    // the stored bit would have written 0x80 again.
    Toggle("Enable Station Eavesdropping:");
    EXPECT_EQ(Shown(page->OptionGrid(), "Enable Station Eavesdropping:"), "0");
    EXPECT_EQ(Byte(kStation, 5), 0x00);
}

// ---- rows per port -------------------------------------------------------------------------

TEST_F(LocalPrefsTest, InterfacesShowTheRowsOfTheirFunctionAndCard) {
    Open();
    Radio(CCfgLocalPrefPg::IDC_INTERFACES)->click();
    EXPECT_EQ(page->Mode(), 1);
    // With no card the radio gets the four settings common to interfaces and a single option. The
    // telephone below, on a card of type 11, gets two more settings and the two audio options.
    PickPort(kRadio);
    EXPECT_EQ(Captions(page->SettingGrid()),
              (std::vector<std::string>{"Audio Input Level:", "Audio Output Level:", "IFB Attenuation:",
                                        "Talk and Listen Activation:"}));
    EXPECT_EQ(Captions(page->OptionGrid()), (std::vector<std::string>{"Receiver Active Tally:"}));
    PickPort(kPhone);
    EXPECT_EQ(Captions(page->OptionGrid()),
              (std::vector<std::string>{"Enable Telephone Off-Hook Tally:", "Prevent Stations From Calling Out:",
                                        "Disconnect by Remote Hangup Only:", "Enable Audio Gating:",
                                        "Enable Audio Presence Tally:"}));
    EXPECT_EQ(page->SettingGrid().GetRows().GetCount(), 6);
    // The radio's tally is the telephone's off-hook tally bit.
    Toggle("Enable Telephone Off-Hook Tally:");
    EXPECT_EQ(Byte(kPhone, 1), 0x20);
}

struct RowsCase {
    // The lists hold the numbers of the rows within the tables for that mode, not positions in the
    // grid. Mode 0 is stations and mode 1 is interfaces.
    int mode, function, card;
    std::vector<int> settings, options;
};

TEST(LocalPrefsRows, RowsOfferedFollowFunctionAndCard) {
    // Pairs of cases isolate one influence each. Function 1 gains option 11 when the card goes
    // from 0 to 8, and function 21 gains settings 4 and 5 and options 4 and 5 with card 13.
    // Function 21 without a card has no options at all, so an empty list is a proper answer.
    const RowsCase cases[] = {
        {0, 1, 0, {2, 3}, {0, 1, 2}},
        {0, 1, 8, {2, 3}, {0, 1, 2, 11}},
        {0, 17, 0, {2, 3, 4, 13, 14, 15, 17}, {0, 1, 2, 3, 4, 5, 10}},
        {0, 11, 11, {0, 1, 2, 3, 4, 5, 9, 13, 16, 17, 18, 19},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 21, 22, 24, 25}},
        {0, 3, 12, {2, 3}, {0, 1, 2, 26}},
        {1, 40, 0, {0, 1, 2, 3}, {2}},
        {1, 30, 0, {0, 1, 2, 3}, {0, 1, 3}},
        {1, 21, 0, {0, 1, 2, 3}, {}},
        {1, 21, 13, {0, 1, 2, 3, 4, 5}, {4, 5}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " function " << c.function << " card " << c.card);
        EXPECT_EQ(localpref::SettingRowsFor(c.mode, c.function, c.card), c.settings);
        EXPECT_EQ(localpref::OptionRowsFor(c.mode, c.function, c.card), c.options);
    }
}

// Runs the row functions on an image of its own, without a page or application, so it can go
// through every choice, where the grid tests try a selection.
TEST(LocalPrefsRows, EveryChoiceOfEveryRowReadsBackAsChosen) {
    CConfigImage image(0);
    const int port = 3;
    for (int mode : {0, 1}) {
        // Stations have 20 setting rows and interfaces 6. A row added to either table needs its
        // count raised here to be covered.
        for (int row = 0; row < (mode ? 6 : 20); ++row) {
            const std::vector<std::string> items = localpref::SettingChoices(mode, row);
            ASSERT_FALSE(items.empty());
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " row " << row << " item " << i);
                // Storing takes both the position and the text of the choice. Reading back at once
                // catches two choices that share one stored value, since the later one would come
                // back with the earlier one's text.
                ASSERT_TRUE(localpref::StoreSettingChoice(image, mode, row, port, i, items[i]));
                EXPECT_EQ(localpref::SettingText(image, mode, row, port), items[i]);
            }
            // The index one past the last choice must be refused, not stored as some value.
            EXPECT_FALSE(localpref::StoreSettingChoice(image, mode, row, port, static_cast<int>(items.size()), ""));
        }
    }
}

// A number with no choice maps to -1 in either direction, so callers have to test for it before
// using the result as an index or storing it. Speaker mute 7, for instance, lies just past the 6
// that stands for "Speaker Off".
TEST(LocalPrefsRows, MapSettingChoiceRefusesValuesWithoutAChoice) {
    using localpref::MapDirection;
    using localpref::SettingKind;
    EXPECT_EQ(localpref::MapSettingChoice(SettingKind::SpeakerMute, 7, MapDirection::ToShown), -1);
    EXPECT_EQ(localpref::MapSettingChoice(SettingKind::DetectThreshold, 9, MapDirection::ToShown), -1);
    EXPECT_EQ(localpref::MapSettingChoice(SettingKind::IfbAttenuation, 6, MapDirection::ToShown), -1);
    EXPECT_EQ(localpref::MapSettingChoice(SettingKind::TenMinus, 11, MapDirection::ToShown), -1);
    EXPECT_EQ(localpref::MapSettingChoice(SettingKind::PageVolume, -1, MapDirection::ToStored), -1);
}

// ---- Restore Defaults, empty lists, reload -----------------------------------------------------

TEST_F(LocalPrefsTest, RestoreDefaultsZeroesTheRecordOnlyWhenConfirmed) {
    // Every byte starts out non-zero, so each of the 30 must really be written by the restore for
    // the loop below to pass.
    for (int k = 0; k < 30; ++k) SetByte(kStation, k, 0x5A);
    Open();
    PickPort(kStation);
    QPushButton* restore = qobject_cast<QPushButton*>(FindControl(page, CCfgLocalPrefPg::IDC_RESTORE_DEFAULTS));
    ASSERT_NE(restore, nullptr);

    // The answer is given before the click, because the box is asked and answered while the click
    // is being handled.
    boxes.Answer(platform::IDNO);
    restore->click();
    // Checked with ASSERT because the next statement reads the first box.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              "Warning:  This operation will reset all parameters for this Port type to their default setting.  "
              "Continue?");
    // After a "No", neither the record nor the modified state may have moved.
    EXPECT_EQ(Byte(kStation, 4), 0x5A);
    EXPECT_FALSE(app->IsModified());
    EXPECT_FALSE(sheet->IsApplyEnabled());

    boxes.Answer(platform::IDYES);
    restore->click();
    for (int k = 0; k < 30; ++k) EXPECT_EQ(Byte(kStation, k), 0) << "byte " << k;
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(sheet->IsApplyEnabled());
    // The page has to show the new values without being reopened; this option is inverted, so its
    // zeroed bit reads as on.
    EXPECT_EQ(Shown(page->OptionGrid(), "Monitoring Tones:"), "1");
}

TEST_F(LocalPrefsTest, NoInterfacesEmptiesEveryGridAndRestoreAsksNothing) {
    g_pConfig->SetPortFunction(kRadio, 0);
    g_pConfig->SetPortFunction(kPhone, 0);
    Open();
    // A station is selected first, so the switch to interfaces has an old selection and filled
    // grids to clear away.
    PickPort(kStation);
    Radio(CCfgLocalPrefPg::IDC_INTERFACES)->click();
    EXPECT_EQ(page->PortGrid().GetRows().GetCount(), 0);
    EXPECT_EQ(page->OptionGrid().GetRows().GetCount(), 0);
    EXPECT_EQ(page->SettingGrid().GetRows().GetCount(), 0);
    EXPECT_EQ(page->SelectedPort(), 0);
    // Called directly so that the handler itself is tested with no port selected. It must return
    // before it asks the question, and no answer has been prepared for one.
    page->OnRestoreDefaults();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(app->IsModified());
}

TEST_F(LocalPrefsTest, TrunksAreNeverListedAndAReloadKeepsTheRadio) {
    // Function 50 marks a trunk, which the interface list leaves out even though the port is
    // configured.
    g_pConfig->SetPortFunction(30, 50);
    Open();
    Radio(CCfgLocalPrefPg::IDC_INTERFACES)->click();
    for (int r = 0; r < page->PortGrid().GetRows().GetCount(); ++r)
        EXPECT_NE(page->PortGrid().GetCells().GetCell(r, 0).GetValue().ToInt16(), 30);
    // The same port becomes an ordinary interface, so the reload has a visible effect: ports 17,
    // 25 and 30 make three rows.
    g_pConfig->SetPortFunction(30, 21);
    sheet->MarkPageStale(CConfigSheet::kLocalPreferences);
    page->OnSetActive();
    EXPECT_EQ(page->Mode(), 1);
    EXPECT_TRUE(Radio(CCfgLocalPrefPg::IDC_INTERFACES)->isChecked());
    EXPECT_EQ(page->PortGrid().GetRows().GetCount(), 3);
    EXPECT_EQ(sheet->StateOfPage(CConfigSheet::kLocalPreferences), PageState::Current);
}

TEST_F(LocalPrefsTest, ColumnWidthsAreKeptWhenTheSheetGoes) {
    Open();
    page->OptionGrid().GetColumns().GetColumn(0).SetChosenWidth(222);
    // The widths are handed over while the sheet is being destroyed, so they are read afterwards
    // from ColumnWidths(), by grid number and column, and no longer through the page.
    sheet->DestroySheet();
    EXPECT_EQ(ColumnWidths()[gridno::kLocalPrefOptions][0], 222);
}

// Presses the cell itself instead of using Choose, which would move the clock on and so step past
// the guard being tested.
TEST_F(LocalPrefsTest, ASecondClickOnAJustClosedListClosesItAgain) {
    Open();
    PickPort(kStation);
    CDatatbl& g = page->SettingGrid();
    const int r = RowOf(g, "Page Volume:");
    g.Control()->UserPress(1, r, 1);
    QWidget* list = g.Control()->DropDownWindow();
    ASSERT_TRUE(list && list->isVisible());
    // Escape closes the list without choosing, so the page must stay unmodified.
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_FALSE(list->isVisible());
    g.Control()->UserPress(1, r, 1);
    // Both outcomes count as closed: no drop-down window at all, or one that exists but is hidden.
    EXPECT_FALSE(g.Control()->DropDownWindow() && g.Control()->DropDownWindow()->isVisible());
    EXPECT_FALSE(app->IsModified());
}

}  // namespace
