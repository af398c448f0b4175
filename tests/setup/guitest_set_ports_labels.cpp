// Hardware and Labels page: talk and listen labels typed in the ports grid,
// their duplicate check and the split-label question, descriptions, and the
// labels of party lines, fixed groups and controls.
#include "tests/setup/guitest_set_ports_harness.h"

namespace setportstest {
namespace {

const std::string kDuplicate = "This label name is already assigned to the following:";
const std::string kSplit = "Warning:  Split labels are primarily used for IFB Out / Pgm In port types. Continue?";

// Both labels of port 2 start as the same default, so copying the talk label to the listen side
// raises no split question. Two labels change, yet the sheet gets one notice.
TEST_F(PortsPage, TypedTalkLabelBecomesTheListenLabelToo) {
    Open();
    // Six characters are typed, PROD and two spaces. The slot keeps the first five, and the cell
    // shows the text without its padding.
    TypeInto(Ports(), RowOf(2), kColTalk, "PROD  ");
    EXPECT_EQ(Image().GetLabelSlot(2, 1), "PROD ");
    EXPECT_EQ(Image().GetLabelSlot(2, 2), "PROD ");
    EXPECT_EQ(PortCell(2, kColTalk), "PROD");
    EXPECT_EQ(PortCell(2, kColListen), "PROD");
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(app->IsModified());
    EXPECT_EQ(sheet->notices, 1);
    EXPECT_EQ(sheet->state[0], 2);
}

TEST_F(PortsPage, TalkLabelKeepsFiveCharactersAndAnEmptyOneIsTheDefault) {
    Open();
    TypeInto(Ports(), RowOf(2), kColTalk, "ABCDEFGH");
    EXPECT_EQ(Image().GetLabelText(2, 1), "ABCDE");
    // Typed after ABCDE was stored, so the default has to replace a real label. It is @ and the
    // port number in three digits, and a port's own default is no duplicate.
    TypeInto(Ports(), RowOf(2), kColTalk, "");
    EXPECT_EQ(Image().GetLabelText(2, 1), "@002");
    EXPECT_EQ(Image().GetLabelText(2, 2), "@002");
    EXPECT_EQ(PortCell(2, kColTalk), "@002");
    TypeInto(Ports(), RowOf(2), kColTalk, "   ");
    EXPECT_EQ(Image().GetLabelText(2, 1), "@002");
    EXPECT_TRUE(boxes.Shown().empty());
}

// A label another id already uses is refused with that id's kind and number.
TEST_F(PortsPage, DuplicateLabelsAreRefusedNamingTheOtherId) {
    Image().SetLabelText(4, "IFB", 1);
    Image().SetLabelText(4, "PGM", 2);
    Image().SetLabelText(203, "PL3", 1);
    Image().SetLabelText(270, "GRP", 1);
    Image().SetLabelText(300, "CTL", 1);
    Open();
    // PGM typed as a talk label meets port 4's listen label, so the search crosses sides. "CTL  "
    // still matches CTL, so padding does not hide a duplicate.
    const struct { const char* typed; int column; const char* named; } cases[] = {
        {"DIR", kColTalk, " Port 1"},
        {"PGM", kColTalk, " Port 4"},   // another port's listen label
        {"PL3", kColListen, " Party Line 3"},
        {"GRP", kColTalk, " Fixed Group 6"},
        {"CTL  ", kColListen, " Control 4"},
        {"@005", kColTalk, " Port 5"},  // an unused port's default text is taken too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.Clear();
        TypeInto(Ports(), RowOf(2), c.column, c.typed);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], kDuplicate + c.named);
        EXPECT_EQ(boxes.Shown()[0].title, "Error!");
        EXPECT_EQ(Image().GetLabelText(2, 1), "@002");
        EXPECT_EQ(Image().GetLabelText(2, 2), "@002");
        EXPECT_EQ(PortCell(2, kColTalk), "@002");
        EXPECT_EQ(PortCell(2, kColListen), "@002");
    }
    // A refused label changes nothing and announces nothing.
    EXPECT_EQ(sheet->notices, 0);
    EXPECT_FALSE(app->IsModified());
}

TEST_F(PortsPage, DuplicateCheckIsCaseSensitiveAndIgnoresThePortItself) {
    // Port 1 now has DIR to talk and DIRL to listen. Typing dir on port 2 must not match DIR, and
    // typing DIRL on port 1 meets its own listen label.
    Image().SetLabelText(1, "DIRL", 2);
    Open();
    TypeInto(Ports(), RowOf(2), kColTalk, "dir");
    EXPECT_EQ(Image().GetLabelText(2, 1), "dir");
    TypeInto(Ports(), RowOf(1), kColTalk, "DIRL");  // only the port itself uses it
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Image().GetLabelText(1, 1), "DIRL");
    EXPECT_EQ(Image().GetLabelText(1, 2), "DIRL");
}

// No to the warning keeps the listen label the port had before the edit,
// also on a port whose two labels already differed.
TEST_F(PortsPage, SplitListenLabelAsksOutsideIfbOut) {
    // An answer of 0 means no box is expected. The DIRX rows tell keeping the old listen label
    // apart from copying the talk label: after No the cell must hold DIRX, not DIR.
    const struct { int port; const char* before; int answer; bool asked; const char* listen; } cases[] = {
        {1, "DIR", platform::IDYES, true, "DIRL"},
        {1, "DIR", platform::IDNO, true, "DIR"},
        {1, "DIRX", platform::IDYES, true, "DIRL"},
        {1, "DIRX", platform::IDNO, true, "DIRX"},
        {4, "DIR", 0, false, "DIRL"},  // IFB Out / Pgm In: split labels are its purpose
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        SCOPED_TRACE(c.before);
        SCOPED_TRACE(c.answer);
        if (!page) Open();
        Image().SetLabelText(c.port, "DIR", 1);
        Image().SetLabelText(c.port, c.before, 2);
        // The other port of the pair, 4 for port 1 and 1 for port 4, is moved to XX so that a
        // label left on it cannot bring up the duplicate box in place of the split question.
        Image().SetLabelText(c.port == 1 ? 4 : 1, "XX", 1);
        Image().SetLabelText(c.port == 1 ? 4 : 1, "XX", 2);
        Reload();
        boxes.Clear();
        // The page stays open across the cases, so the modified flag is cleared and notices are
        // counted from their present value.
        app->SetModified(false);
        const int notices = sheet->notices;
        if (c.answer) boxes.Answer(c.answer);
        TypeInto(Ports(), RowOf(c.port), kColListen, "DIRL");
        EXPECT_EQ(boxes.Texts(), c.asked ? std::vector<std::string>{kSplit} : std::vector<std::string>{});
        EXPECT_EQ(Image().GetLabelText(c.port, 2), c.listen);
        EXPECT_EQ(Image().GetLabelText(c.port, 1), "DIR");
        EXPECT_EQ(PortCell(c.port, kColListen), c.listen);
        EXPECT_EQ(PortCell(c.port, kColTalk), "DIR");
        // Only a stored change is announced.
        const bool changed = std::string(c.listen) != c.before;
        // DIR before and Yes stores DIRL: modified, one more notice. DIRX before and No leaves
        // DIRX: neither.
        EXPECT_EQ(app->IsModified(), changed);
        EXPECT_EQ(sheet->notices - notices, changed ? 1 : 0);
    }
}

TEST_F(PortsPage, EmptyListenLabelTakesTheDefaultText) {
    Open();
    boxes.Answer(platform::IDYES);
    // The empty entry turns into @001, which differs from the talk label DIR, so it counts as a
    // split label and the question comes up.
    TypeInto(Ports(), RowOf(1), kColListen, "");
    EXPECT_EQ(Image().GetLabelText(1, 2), "@001");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kSplit});
}

TEST_F(PortsPage, DescriptionIsCutToTwentyCharacters) {
    Open();
    // 23 characters are typed, so the cut after 20 falls just behind the s of "side".
    TypeInto(Ports(), RowOf(2), kColDescription, "Producer desk left side");
    EXPECT_EQ(Image().GetLabelDescription(2), "Producer desk left s");
    EXPECT_EQ(PortCell(2, kColDescription), "Producer desk left s");
    EXPECT_EQ(sheet->notices, 1);
}

// ---- labels grid ------------------------------------------------------------------------

TEST_F(PortsPage, PartyLineLabelTypedMakesItAvailable) {
    Open();
    ClickBox(CSetPortsPg::kIdPartyLines);
    EXPECT_EQ(LabelCell(3, kLblTalk), "PL03");
    EXPECT_EQ(LabelCell(3, kLblAvailable), "0");
    // One typed label fills both sides of id 203, sets its defined flag and makes it the page's
    // current label.
    TypeInto(Labels(), LabelRow(3), kLblTalk, "CREW ");
    EXPECT_EQ(Image().GetLabelSlot(203, 1), "CREW ");
    EXPECT_EQ(Image().IsLabelDefined(203), 1);
    EXPECT_EQ(LabelCell(3, kLblTalk), "CREW");
    EXPECT_EQ(LabelCell(3, kLblListen), "CREW");
    EXPECT_EQ(LabelCell(3, kLblAvailable), "1");
    EXPECT_EQ(page->m_nLabel, 203);
    EXPECT_TRUE(app->IsModified());
}

TEST_F(PortsPage, EmptiedControlLabelResetsTheControl) {
    Image().SetLabelText(300, "DOOR", 1);
    Image().SetLabelDescription(300, "Stage door");
    Image().SetLabelDefined(300);
    Open();
    ClickBox(CSetPortsPg::kIdControls);
    // Emptying the talk cell resets the whole id, not just its text: the description and the
    // defined flag go too, under one notice.
    TypeInto(Labels(), LabelRow(4), kLblTalk, "");
    EXPECT_EQ(Image().GetLabelText(300, 1), "CTL04");
    EXPECT_EQ(Image().GetLabelDescription(300), "");
    EXPECT_EQ(Image().IsLabelDefined(300), 0);
    EXPECT_EQ(LabelCell(4, kLblTalk), "CTL04");
    EXPECT_EQ(LabelCell(4, kLblDescription), "");
    EXPECT_EQ(LabelCell(4, kLblAvailable), "0");
    EXPECT_EQ(sheet->notices, 1);
}

// Refused labels change nothing: not even an emptied label whose default
// text another id holds resets its id first.
TEST_F(PortsPage, LabelsGridRefusesADuplicateBeforeChangingAnything) {
    Image().SetLabelText(201, "PLA", 1);
    Image().SetLabelDescription(201, "Crew line");
    Image().SetLabelDefined(201);
    Image().AddPartyLineMember(201, 3);
    // PL01 is the default text of id 201. With port 2 holding it, emptying that label asks for a
    // text already taken.
    Image().SetLabelText(2, "PL01", 1);
    Image().SetLabelText(2, "PL01", 2);
    const struct {
        const char* name;
        int radio, index, id;
        const char* typed;
        const char* named;
        const char* kept;
    } cases[] = {
        {"another port's label", CSetPortsPg::kIdFixedGroups, 2, 266, "CAM1", " Port 3", "GRP02"},
        {"emptied, default held by a port", CSetPortsPg::kIdPartyLines, 1, 201, "", " Port 2", "PLA"},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied afresh for each case, so the comparison covers the whole image and catches a
        // partial write that the cell checks would miss.
        auto before = std::make_unique<CConfigImage>(1);
        before->CopyFrom(Image());
        boxes.Clear();
        ClickBox(c.radio);
        TypeInto(Labels(), LabelRow(c.index), kLblTalk, c.typed);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kDuplicate + c.named});
        EXPECT_TRUE(Image() == *before);
        EXPECT_EQ(LabelCell(c.index, kLblTalk), c.kept);
        EXPECT_EQ(LabelCell(c.index, kLblAvailable), Image().IsLabelDefined(c.id) ? "1" : "0");
    }
    EXPECT_EQ(Image().GetLabelDescription(201), "Crew line");
    EXPECT_EQ(Image().GetPresetTalk(3, 201), 1);
    EXPECT_EQ(Image().GetLabelText(2, 1), "PL01");
    EXPECT_EQ(sheet->notices, 0);
    EXPECT_FALSE(app->IsModified());
}

TEST_F(PortsPage, LabelsGridEditsGoToTheRowsIdAfterSorting) {
    Open();
    ClickBox(CSetPortsPg::kIdFixedGroups);
    ClickHeading(Labels(), kLblIndex);
    // The direction of the first sort is not assumed: if row 0 does not hold 32, a second click
    // turns it round.
    if (Labels().GetCells().GetCell(0, kLblIndex).GetValue().ToInt16() != 32) ClickHeading(Labels(), kLblIndex);
    ASSERT_EQ(Labels().GetCells().GetCell(0, kLblIndex).GetValue().ToInt16(), 32);
    // In descending order fixed group 5 stands at row 27, counted from 0, but its id is still 264
    // + 5 = 269. An edit addressed by row number would hit another id.
    ClickCell(Labels(), LabelRow(5), kLblAvailable);
    EXPECT_EQ(Image().IsLabelDefined(269), 1);
    EXPECT_EQ(page->m_nLabel, 269);
    TypeInto(Labels(), LabelRow(5), kLblDescription, "Camera operators all");
    EXPECT_EQ(Image().GetLabelDescription(269), "Camera operators all");
    ClickCell(Labels(), LabelRow(5), kLblAvailable);
    EXPECT_EQ(Image().IsLabelDefined(269), 0);
    EXPECT_EQ(sheet->notices, 3);
}

}  // namespace
}  // namespace setportstest

namespace setportstest {
namespace {

// ---- katakana entry ----------------------------------------------------------------------

class KatakanaEntry : public PortsPage {
protected:
    // Sends real key presses one at a time, since the conversion works on keys as they arrive. The
    // target is looked up again for each key in case it changes once editing starts, and Return
    // commits the cell.
    void Type(CDatatbl& g, int row, int column, const char* keys) {
        ClickCell(g, row, column);
        for (const char* k = keys; *k; ++k) {
            QTest::keyClick(KeyTarget(g), *k);
            QApplication::processEvents();
        }
        Key(g, Qt::Key_Return);
    }
};

TEST_F(KatakanaEntry, RomajiBecomesHalfWidthKatakanaInLabelsAndDescriptions) {
    app->Settings()->m_bEnableKatakana = 1;
    Open();
    ClickBox(CSetPortsPg::kIdEnterKatakana);
    ASSERT_TRUE(page->Katakana().mode);
    Type(Ports(), RowOf(2), kColTalk, "KA1");
    // The literal is split because a hex escape takes in every hex digit that follows, so "\xB61"
    // would not be two characters.
    EXPECT_EQ(Image().GetLabelText(2, 1), "\xB6" "1");
    EXPECT_EQ(Image().GetLabelText(2, 2), "\xB6" "1");
    // Lower case gives the small forms: tU becomes small tsu (AF) and a small a (A7), while TU
    // becomes the full-size tsu (C2).
    Type(Ports(), RowOf(2), kColDescription, "tUTU a");
    EXPECT_EQ(Image().GetLabelDescription(2), "\xAF\xC2 \xA7");

    ClickBox(CSetPortsPg::kIdPartyLines);
    Type(Labels(), LabelRow(1), kLblTalk, "NN");
    EXPECT_EQ(Image().GetLabelText(201, 1), "\xDD");
    EXPECT_EQ(Image().IsLabelDefined(201), 1);

    // With the box off the keys are typed as they are.
    ClickBox(CSetPortsPg::kIdEnterKatakana);
    // The same keys that gave one katakana character above now stay two letters, so the mode must
    // have ended with the box.
    Type(Labels(), LabelRow(2), kLblTalk, "KA");
    EXPECT_EQ(Image().GetLabelText(202, 1), "KA");
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace setportstest
