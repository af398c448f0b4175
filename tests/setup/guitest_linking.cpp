// The Linking page driven through its frame controls, class radios and grid;
// outcomes read from the image, the message boxes and the sheet's modified
// state.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "controls/ControlId.h"
#include "model/CodeTables.h"
#include "res/StringTable.h"
#include "setup/SetLinkingPg.h"
#include "setup/SetLinkingPgRows.h"
#include "tests/setup/guitest_attachments_harness.h"

namespace {

using namespace setlinking;
namespace fn = model::portfn;
using Page = CSetLinkingPg;

// Each test starts from the same image: ports 1 and 2 are listed as stations, 3 and 4 as
// interfaces, port 5 is a trunk that is not listed, and 201, 265 and 297 stand for a party line, a
// fixed group and a control.
class Linking : public setuptest::SetupPageTest<CSetLinkingPg> {
protected:
    void SetUp() override {
        SetupPageTest::SetUp();
        app->SetLinking(true);
        CConfigImage& img = Image();
        const struct {
            int port, function;
            const char* label;
        } ports[] = {{1, fn::Vks720, "DIR"}, {2, fn::Vks41, "PROD"}, {3, fn::FourWire, "CAM1"},
                     {4, fn::IfbOutPgmIn, "IFB"}, {5, fn::InterframeTrunk, "TRK"}};
        for (const auto& p : ports) {
            img.SetPortFunction(p.port, p.function);
            img.SetLabelText(p.port, p.label, 1);
            img.SetLabelText(p.port, p.label, 2);
        }
        // In SetLabelText, 1 is the talk side and 2 the listen side. Port 4 gets different texts,
        // IFB and PGM, so that a test can hit a listen label that is no talk label.
        img.SetLabelText(4, "PGM", 2);
        img.SetLabelDescription(1, "Director");
        const struct {
            int id;
            const char* label;
        } others[] = {{201, "PLA"}, {265, "GRP"}, {297, "CTL"}};
        for (const auto& o : others) {
            img.SetLabelText(o.id, o.label, 1);
            img.SetLabelDefined(o.id);
        }
        // Any ID but 0 will do for most tests; with 0 the grid and the class radios are disabled.
        img.SetFrameId(1);
        // Copied after the last change, so the test starts with image and snapshot equal.
        g_pConfigSnapshot->CopyFrom(img);
    }

    // A missing control, or one of another type, records a failure and gives null.
    template <class T>
    T* Control(int id) {
        auto* w = qobject_cast<T*>(FindControl(page, id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    QComboBox* FrameId() { return Control<QComboBox>(Page::kIdFrameId); }
    QLineEdit* FrameName() { return Control<QLineEdit>(Page::kIdFrameName); }
    // A new class refills the grid, so row numbers taken before the click no longer apply.
    void ClickRadio(int id) {
        Control<QRadioButton>(id)->click();
        QApplication::processEvents();
    }
    CDatatbl& Grid() { return page->Grid(); }
    // Looked up on every use, because sorting, editing and refilling can move a label to another
    // row.
    int RowOf(int id) { return RowWith(Grid(), kColId, id); }
    std::string Cell(int id, int column) { return SetupPageTest::Cell(Grid(), RowOf(id), column); }
    void TypeAlias(int id, int column, const std::string& text) { TypeInto(Grid(), RowOf(id), column, text); }
    // Gives an empty text when no box was shown, as back() needs at least one entry.
    std::string LastBox() { return boxes.Shown().empty() ? "" : boxes.Shown().back().text; }
};

// Item 0 of the list is the disabled state. One step down selects ID 1 and enables the dependent
// controls, one step up disables them again, and both steps reach the image without leaving the
// box.
TEST_F(Linking, LinkingDisabledDisablesTheRestOfThePage) {
    Image().SetFrameId(0);
    Open();
    const int dependent[] = {Page::kIdFrameNameStatic, Page::kIdFrameName, Page::kIdHubFrame, Page::kIdClassGroup,
                             Page::kIdStation,         Page::kIdControls,  Page::kIdGrid,     Page::kIdTalkStatic};
    EXPECT_EQ(FrameId()->currentText(), "Linking Disabled");
    for (int id : dependent) EXPECT_FALSE(FindControl(page, id)->isEnabled()) << id;
    EXPECT_FALSE(Modified());

    FrameId()->setFocus();
    QTest::keyClick(FrameId(), Qt::Key_Down);
    EXPECT_EQ(Image().GetFrameId(), 1);
    EXPECT_TRUE(Modified());
    for (int id : dependent) EXPECT_TRUE(FindControl(page, id)->isEnabled()) << id;

    // Cleared between the steps, so that the next Modified check speaks for the Up key alone.
    ClearModified();
    QTest::keyClick(FrameId(), Qt::Key_Up);
    EXPECT_EQ(Image().GetFrameId(), 0);
    EXPECT_TRUE(Modified());
    EXPECT_FALSE(FindControl(page, Page::kIdGrid)->isEnabled());
}

// Text that matches no item, a letter or a number past the list, ends as item 0. IDs and item
// indexes coincide, so the same expected value serves for both.
TEST_F(Linking, TypedFrameIdIsAnItemOrFallsBackToDisabled) {
    const struct {
        int stored;
        const char* typed;
        int expected;
    } cases[] = {{1, "7", 7}, {3, "x", 0}, {2, "9", 0}, {0, "2", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Image().SetFrameId(c.stored);
        Open();
        QLineEdit* edit = FrameId()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(Image().GetFrameId(), c.expected);
        EXPECT_EQ(FrameId()->currentIndex(), c.expected);
        // True in each of the four cases, since the stored ID always differs from the expected
        // one.
        EXPECT_EQ(Modified(), c.stored != c.expected);
        Close();
        // The application lives on through all cases, so its flag has to be reset before the next
        // sheet opens.
        app->SetModified(false);
    }
}

// Showing the page stores nothing: an ID beyond the list shows as no
// choice, first shown or reloaded, until the user picks one.
TEST_F(Linking, FrameIdBeyondTheListShowsNoChoiceAndStaysStored) {
    const struct {
        const char* name;
        bool reload;
        int id;
    } cases[] = {{"first shown", false, 200}, {"reloaded", true, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two cases differ in timing: 200 is in the image before the page is first built, 9
        // arrives under an open page and is seen only through the reload.
        if (!c.reload) Image().SetFrameId(c.id);
        Open();
        if (c.reload) {
            Image().SetFrameId(c.id);
            Reload();
        }
        EXPECT_EQ(Image().GetFrameId(), c.id);
        // In Qt an index of -1 means that no item is selected.
        EXPECT_EQ(FrameId()->currentIndex(), -1);
        EXPECT_FALSE(Modified());
        FrameId()->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // the signal is sent by hand.
        emit FrameId()->activated(3);
        EXPECT_EQ(Image().GetFrameId(), 3);
        EXPECT_TRUE(Modified());
        ClearModified();
        Close();
        // Back to a listed ID, so the reloaded case opens on a valid choice before 9 is stored.
        Image().SetFrameId(1);
    }
}

TEST_F(Linking, FrameNameIsStoredOnLeavingOrEnter) {
    Image().SetFrameName("North");
    Open();
    EXPECT_EQ(FrameName()->text(), "North");
    // Leaving without a change announces nothing.
    FrameName()->setFocus();
    // Moving the focus to another control is what ends the edit of the name.
    FrameId()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(Modified());

    FrameName()->setFocus();
    FrameName()->selectAll();
    QTest::keyClicks(FrameName(), "South studio");
    EXPECT_EQ(Image().GetFrameName(), "North");  // typing alone stores nothing
    FrameId()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Image().GetFrameName(), "South studio");
    EXPECT_TRUE(Modified());

    ClearModified();
    FrameName()->setFocus();
    FrameName()->selectAll();
    // The text has 25 characters and the stored name ends after 20, at the "t" of "twenty".
    QTest::keyClicks(FrameName(), "A name longer than twenty");
    QTest::keyClick(FrameName(), Qt::Key_Return);
    EXPECT_EQ(Image().GetFrameName(), "A name longer than t");
    EXPECT_TRUE(Modified());
    EXPECT_TRUE(sheet->isVisible());  // Enter is no OK
}

// Characters as an input method hands them over: key events that carry text
// without a key of their own.
void TypeText(QWidget* w, const QString& text) {
    // Takes one QChar at a time, so a character beyond 16 bits would be split. sendEvent delivers
    // at once and does not take ownership, which is why the events can live on the stack.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

TEST_F(Linking, AFrameNameShowsWhatTheFrameCanHoldAsItIsTyped) {
    Image().SetFrameName("??");
    Open();
    FrameName()->setFocus();
    FrameName()->selectAll();
    // Two ideographs and the full-width U+30A2 have no byte and turn into three question marks;
    // the half-width U+FF71 is stored as the byte B1.
    TypeText(FrameName(), QString::fromUtf8("Nord\u65E5\u672C \u30A2\uFF71"));
    // A character with no byte shows as the '?' it is stored as; half-width
    // katakana is kept.
    EXPECT_EQ(FrameName()->text(), QString::fromUtf8("Nord?? ?\uFF71"));
    FrameId()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Image().GetFrameName(), "Nord?? ?\xB1");
    EXPECT_EQ(FrameName()->text(), QString::fromUtf8("Nord?? ?\uFF71"));

    // What the image holds already, typed with other characters it cannot
    // hold, shows as the image holds it.
    Image().SetFrameName("??");
    Reload();
    FrameName()->setFocus();
    FrameName()->selectAll();
    // Both characters turn into '?', which equals the name already stored, so the field has to be
    // corrected although the stored value does not change.
    TypeText(FrameName(), QString::fromUtf8("\u00C4\u65E5"));
    EXPECT_EQ(FrameName()->text(), "??");
}

TEST_F(Linking, HubFrameTogglesItsBit) {
    Open();
    auto* hub = Control<QCheckBox>(Page::kIdHubFrame);
    EXPECT_FALSE(hub->isChecked());
    hub->click();
    EXPECT_EQ(Image().GetHubFrame(), 1);
    EXPECT_TRUE(Modified());
    hub->click();
    EXPECT_EQ(Image().GetHubFrame(), 0);
    // Set behind the page: the click stores what the box then shows.
    Image().SetHubFrame(true);
    // The box is still unchecked while the image holds 1. Flipping the stored bit would give 0;
    // copying the new state of the box gives 1.
    hub->click();
    EXPECT_TRUE(hub->isChecked());
    EXPECT_EQ(Image().GetHubFrame(), 1);
}

// The station class is already shown after Open, so with its radio last in the table each click
// really changes the class.
TEST_F(Linking, EachClassRadioListsItsDefinedLabels) {
    const struct {
        int radio;
        std::vector<int> ids;
        bool aliasListenTyped;
    } cases[] = {
        {Page::kIdInterface, {3, 4}, true},  // the trunk port is not offered
        {Page::kIdPartyLines, {201}, false},
        {Page::kIdFixedGroups, {265}, false},
        {Page::kIdControls, {297}, false},
        {Page::kIdStation, {1, 2}, true},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        ClickRadio(c.radio);
        std::vector<int> ids = Column(Grid(), kColId);
        // Sorted because only the set of labels matters here, not the order in which the grid
        // shows them.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
        // Row numbers count within the class.
        EXPECT_EQ(Number(Grid(), RowOf(c.ids[0]), kColRow), c.ids[0] - ViewRange(View(c.radio - Page::kIdStation)).first + 1);
        // Alias Listen is typed only for stations and interfaces.
        ClickCell(Grid(), 0, kColAliasListen);
        // The first click makes the cell current, the second, on the current cell, opens the
        // editor where typing is allowed.
        ClickCell(Grid(), 0, kColAliasListen);
        EXPECT_EQ(Grid().GetPosition().GetEditHwnd() != nullptr, c.aliasListenTyped);
        // Escape leaves the cell without storing, which the check for an unmodified sheet after
        // the loop relies on.
        Key(Grid(), Qt::Key_Escape);
    }
    EXPECT_FALSE(Modified());
}

TEST_F(Linking, AliasTalkMakesTheLabelAvailableAndSetsAliasListen) {
    Open();
    // The trailing blanks are dropped. One entry has three effects: the alias is stored for talk,
    // copied to listen, and the label is marked available.
    TypeAlias(1, kColAliasTalk, "ALPHA  ");
    EXPECT_EQ(Image().GetAliasText(1, 1), "ALPHA");
    EXPECT_EQ(Image().GetAliasText(1, 2), "ALPHA");
    EXPECT_EQ(Image().GetLinkAvailable(1), 1);
    EXPECT_EQ(Cell(1, kColAliasListen), "ALPHA");
    EXPECT_EQ(Number(Grid(), RowOf(1), kColAvailable), 1);
    EXPECT_TRUE(Modified());

    ClearModified();
    // Clearing the talk alias takes back all three effects, the copied listen alias included.
    TypeAlias(1, kColAliasTalk, "");
    EXPECT_EQ(Image().GetAliasText(1, 1), "");
    EXPECT_EQ(Image().GetAliasText(1, 2), "");
    EXPECT_EQ(Image().GetLinkAvailable(1), 0);
    EXPECT_EQ(Cell(1, kColAliasListen), "");
    EXPECT_EQ(Number(Grid(), RowOf(1), kColAvailable), 0);
    EXPECT_TRUE(Modified());

    // Only the first five characters make the alias.
    TypeAlias(2, kColAliasTalk, "GAMMADELTA");
    EXPECT_EQ(Image().GetAliasText(2, 1), "GAMMA");
}

// An alias must differ from every other label's talk and listen texts and aliases, across classes.
// The label's own texts do not count, and the comparison is case sensitive.
TEST_F(Linking, AliasTakenByAnotherLabelIsRefused) {
    Image().SetAliasText(3, "XCAM", 1);
    Image().SetAliasText(3, "XCAM", 2);
    // Gives port 1 an alias of its own, so a refusal has a visible value to go back to.
    Image().SetAliasText(1, "OLD", 1);
    Image().SetAliasText(4, "XIFB", 2);
    const struct {
        const char* typed;
        const char* holder;  // empty: accepted
    } cases[] = {
        {"PROD", " Port 2"},         // another port's talk label
        {"XCAM", " Port 3"},         // another port's alias talk
        {"PGM", " Port 4"},          // another port's listen label
        {"XIFB", " Port 4"},         // another port's alias listen
        {"PLA", " Party Line 1"},    // a party line's label
        {"CTL", " Control 1"},
        {"DIR", ""},                 // its own talk label
        {"prod", ""},                // case matters
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Read anew for each case, because an accepted entry changes it: OLD stays through the
        // refusals and becomes DIR, then prod.
        const std::string before = Image().GetAliasText(1, 1);
        boxes.Clear();
        ClearModified();
        TypeAlias(1, kColAliasTalk, c.typed);
        if (*c.holder) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            // The box text is the string resource followed by the holder's name, whose leading
            // blank separates the two. PROD ends in " Port 2".
            EXPECT_EQ(LastBox(), res::LoadString(40183) + c.holder);
            EXPECT_EQ(Image().GetAliasText(1, 1), before);
            // The refused text must also leave the cell, not just stay out of the image.
            EXPECT_EQ(Cell(1, kColAliasTalk), before);
            EXPECT_FALSE(Modified());
        } else {
            EXPECT_TRUE(boxes.Shown().empty());
            EXPECT_EQ(Image().GetAliasText(1, 1), c.typed);
            EXPECT_TRUE(Modified());
        }
    }
}

// A listen alias that differs from the talk alias has to be confirmed. No puts the old text back
// and leaves the page unmodified, Yes stores the new one, and a port with the IFB function is not
// asked about.
TEST_F(Linking, DifferentAliasListenAsksOutsideIfbPorts) {
    const struct {
        int port;
        int answer;  // 0: no question expected
        const char* stored;
    } cases[] = {
        {1, platform::IDNO, "SAME"},
        {1, platform::IDYES, "OTHER"},
        {4, 0, "OTHER"},  // IFB Out / Pgm In: split aliases are its use
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.port) + "/" + std::to_string(c.answer));
        // The image outlives Close: without this, port 1 would still hold OTHER from the second
        // case when port 4 is given it in the third.
        for (int p : {1, 4}) Image().SetAliasText(p, "", 2);  // "OTHER" taken by no one
        Image().SetAliasText(c.port, "SAME", 1);
        Image().SetAliasText(c.port, "SAME", 2);
        Open();
        // Port 4 is listed under the interfaces, so its row exists only after this click.
        if (c.port == 4) ClickRadio(Page::kIdInterface);
        boxes.Clear();
        // Queued before the typing, because the question comes up while TypeAlias is still
        // running.
        if (c.answer) boxes.Answer(c.answer);
        TypeAlias(c.port, kColAliasListen, "OTHER");
        EXPECT_EQ(boxes.Shown().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(LastBox(), res::LoadString(40203));
        }
        EXPECT_EQ(Image().GetAliasText(c.port, 2), c.stored);
        EXPECT_EQ(Cell(c.port, kColAliasListen), c.stored);
        EXPECT_EQ(Image().GetAliasText(c.port, 1), "SAME");
        // Holds for the unasked case too: its answer of 0 is not IDNO, and its edit is stored.
        EXPECT_EQ(Modified(), c.answer != platform::IDNO);
        Close();
        app->SetModified(false);
    }
}

// The label is offered on the strength of its listen alias alone. Emptying that leaves it with no
// alias, so the offer ends, and no question is asked even though the listen text changes.
TEST_F(Linking, EmptyAliasListenWithoutAliasTalkWithdrawsTheLabel) {
    Image().SetAliasText(2, "SOLO", 2);
    Image().SetLinkAvailable(2);
    Open();
    TypeAlias(2, kColAliasListen, "");
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Image().GetAliasText(2, 2), "");
    EXPECT_EQ(Image().GetLinkAvailable(2), 0);
    EXPECT_EQ(Number(Grid(), RowOf(2), kColAvailable), 0);
    EXPECT_TRUE(Modified());
}

TEST_F(Linking, AvailableCellTogglesTheOffer) {
    Open();
    ClickRadio(Page::kIdFixedGroups);
    // A single click is enough here, unlike in the alias columns, where typing and Enter follow.
    ClickCell(Grid(), RowOf(265), kColAvailable);
    EXPECT_EQ(Image().GetLinkAvailable(265), 1);
    EXPECT_TRUE(Modified());
    ClickCell(Grid(), RowOf(265), kColAvailable);
    EXPECT_EQ(Image().GetLinkAvailable(265), 0);
    // Set behind the page: the click stores what the cell then shows.
    Image().SetLinkAvailable(265);
    // Cell and image disagree before this click, 0 against 1. Both end at 1 because the cell's new
    // value is stored, not the reverse of the image's.
    ClickCell(Grid(), RowOf(265), kColAvailable);
    EXPECT_EQ(Cell(265, kColAvailable), "1");
    EXPECT_EQ(Image().GetLinkAvailable(265), 1);
}

// An edit stores into the row it was made on, whichever row is current.
TEST_F(Linking, AnEditLandsOnTheRowItWasMadeOn) {
    Open();
    Grid().GetPosition().SetRow(RowOf(1));
    ASSERT_EQ(page->CurrentLabel(), 1);
    const int other = RowOf(2);
    // The value is set and the change event raised by hand, since a real click would first make
    // row 2 current and hide a mix-up of the two rows.
    Grid().GetCells().GetCell(other, kColAvailable).SetValue(GridValue::I2(1));
    Grid().Events().CellChanged(other, kColAvailable);
    EXPECT_EQ(Image().GetLinkAvailable(2), 1);
    // Label 1 is the current one; a handler that went by the current row would have stored here.
    EXPECT_EQ(Image().GetLinkAvailable(1), 0);

    Grid().GetCells().GetCell(RowOf(2), kColAliasTalk).SetValue(GridValue::Text("ALT2"));
    Grid().Events().CellChanged(RowOf(2), kColAliasTalk);
    EXPECT_EQ(Image().GetAliasText(2, 1), "ALT2");
    EXPECT_EQ(Image().GetAliasText(1, 1), "");
}

// Sorted on the alias or on Available, an edited row stands where a fill puts
// it, with the current cell and the label shown beside the grid.
TEST_F(Linking, AnEditedRowStandsWhereItsSortPutsIt) {
    // The two texts pull the row towards opposite ends of the sort order, so it has to move at
    // least once.
    const struct {
        int column;
        const char* alias;  // typed into Alias Talk; none: a click on Available
    } cases[] = {{kColAliasTalk, "AAAAA"}, {kColAliasTalk, "ZZZZZ"}, {kColAvailable, nullptr}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias ? c.alias : "Available");
        ClickHeading(Grid(), c.column);
        // The row is followed by its label ID, as its row number may change with the edit.
        const int id = Number(Grid(), 0, kColId);
        if (c.alias)
            TypeInto(Grid(), 0, c.column, c.alias);
        else
            ClickCell(Grid(), 0, c.column);
        EXPECT_EQ(Number(Grid(), Grid().GetPosition().GetRow(), kColId), id);
        EXPECT_EQ(Grid().GetPosition().GetColumn(), c.column);
        EXPECT_EQ(page->CurrentLabel(), id);
        // The order after the edit is kept and compared with the order after a reload, which fills
        // the grid again from the image.
        const std::vector<int> shown = Column(Grid(), kColId);
        Reload();
        EXPECT_EQ(Column(Grid(), kColId), shown) << "a fill lists the rows in another order";
    }
}

TEST_F(Linking, CurrentRowIsShownBesideTheGrid) {
    Open();
    // Moved by a call rather than a click: the page has to follow the grid's current row however
    // it changes.
    Grid().GetPosition().SetRow(RowOf(1));
    EXPECT_EQ(page->CurrentLabel(), 1);
    EXPECT_EQ(Control<QLabel>(Page::kIdTalkStatic)->text(), "DIR");
    EXPECT_EQ(Control<QLabel>(Page::kIdDescriptionStatic)->text(), "Director");
    EXPECT_FALSE(Control<QLabel>(Page::kIdPicture)->pixmap().isNull());
    ClickRadio(Page::kIdPartyLines);
    // The new class has one label, so the current row and the texts beside the grid must move to
    // it without a further click.
    EXPECT_EQ(page->CurrentLabel(), 201);
    EXPECT_EQ(Control<QLabel>(Page::kIdTalkStatic)->text(), "PLA");
}

TEST_F(Linking, SelectedClassSurvivesAReload) {
    Open();
    ClickRadio(Page::kIdPartyLines);
    // Added to the image behind the page, so 202 can appear only through the reload. Had the class
    // fallen back to stations, the list would be 1 and 2.
    Image().SetLabelText(202, "PLB", 1);
    Image().SetLabelDefined(202);
    Reload();
    std::vector<int> ids = Column(Grid(), kColId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{201, 202}));
    // The refresh must also take the stale mark off the page.
    EXPECT_EQ(sheet->StateOfPage(Page::kPageIndex), PageState::Current);
}

TEST_F(Linking, KatakanaEntryTypesIntoAliases) {
    // Set before Open, because the page decides on showing the box when it loads.
    app->Settings()->m_bEnableKatakana = 1;
    Open();
    auto* box = Control<QCheckBox>(Page::kIdEnterKatakana);
    ASSERT_TRUE(box->isVisible());
    box->click();
    ClickCell(Grid(), RowOf(1), kColAliasTalk);
    // NN gives the byte DD and ka gives B6, so capitals and small letters both convert and the
    // alias is two bytes long.
    TypeChars(Grid(), "NNka");
    Key(Grid(), Qt::Key_Return);
    const std::string expected = {char(0xDD), char(0xB6)};
    EXPECT_EQ(Image().GetAliasText(1, 1), expected);
    EXPECT_EQ(Image().GetLinkAvailable(1), 1);
}

TEST_F(Linking, KatakanaBoxIsHiddenAndClearedWithoutTheSetting) {
    app->Settings()->m_bEnableKatakana = 1;
    Open();
    Control<QCheckBox>(Page::kIdEnterKatakana)->click();
    ASSERT_TRUE(page->KatakanaMode());
    app->Settings()->m_bEnableKatakana = 0;
    // The setting is picked up on a reload as well, not just when the page is first built.
    Reload();
    EXPECT_FALSE(Control<QCheckBox>(Page::kIdEnterKatakana)->isVisible());
    EXPECT_FALSE(page->KatakanaMode());
    ClickCell(Grid(), RowOf(2), kColAliasTalk);
    // With the mode off the same two keys stay plain letters. A box that was hidden but still
    // checked would have turned them into one kana.
    TypeChars(Grid(), "KA");
    Key(Grid(), Qt::Key_Return);
    EXPECT_EQ(Image().GetAliasText(2, 1), "KA");
}

}  // namespace
