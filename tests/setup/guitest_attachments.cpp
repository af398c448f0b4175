// The Setup Attachments page driven through its radios, buttons and grids;
// outcomes read from the image, the message boxes and the sheet's modified
// state.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "controls/ColumnWidths.h"
#include "controls/ControlId.h"
#include "controls/GridNumbers.h"
#include "model/CodeTables.h"
#include "model/LabelIds.h"
#include "res/StringTable.h"
#include "setup/CtlDtmfSeq.h"
#include "setup/CtlDtmfSeqRows.h"
#include "tests/setup/guitest_attachments_harness.h"
#include "tests/support/CheckCellLook.h"
#include "tests/support/EventWait.h"

namespace {

using namespace ctldtmf;
namespace fn = model::portfn;

// Fills the image before a page exists, so a test can still change it and then call Open().
// Attachment ids run through one range: ports under their own number, frame relays from 201,
// sequences as 260 plus their index, routes as 280 plus theirs. Label ids are counted separately:
// 201 is a party line label as well as the first frame relay, and 265 a group label as well as
// sequence 5.
class Attachments : public setuptest::SetupPageTest<CCtlDtmfSeq> {
protected:
    void SetUp() override {
        SetupPageTest::SetUp();
        CConfigImage& img = Image();
        // The tests' expected lists rest on this table. Ports 1 and 9 are listed as stations, 2 to
        // 5 and 7 as interfaces. Port 6 has function 0 and port 10 is a trunk, and the label list
        // leaves both out although they have label texts.
        const struct {
            int port, function, interface;
            const char* label;
        } ports[] = {
            {1, fn::Vks720, 0, "DIR"},        {2, fn::FourWire, 8, "FOUR"},  {3, fn::FourWire, 1, "CMI"},
            {4, fn::Camera, 8, "CAM"},        {5, fn::TwoWirePartyLine, 8, "PL2W"},
            {6, 0, 8, "NONE"},                {7, fn::IfbOutPgmIn, 8, "IFB"}, {9, fn::Vks41, 0, "SM"},
            {10, fn::InterframeTrunk, 0, "TRK"},
        };
        for (const auto& p : ports) {
            img.SetPortFunction(p.port, p.function);
            img.SetInterfaceType(p.port, p.interface);
            img.SetLabelText(p.port, p.label, 1);
            img.SetLabelText(p.port, p.label, 2);
        }
        img.SetLabelText(7, "PGM", 2);  // split label: the source shows the listen label
        img.SetLabelText(201, "PLA", 1);
        img.SetLabelDefined(201);
        img.SetLabelText(265, "GRP", 1);
        img.SetLabelDefined(265);
        img.SetLabelText(297, "CTL", 1);
        img.SetLabelDefined(297);
        img.SetRelayModuleCount(1);
        // Taken last, so that the snapshot equals the whole set-up, the relay module included.
        g_pConfigSnapshot->CopyFrom(img);
    }

    QWidget* Control(int id) { return FindControl(page, id); }
    // A failed ASSERT leaves just this helper, not the test that called it: the test is marked
    // failed and runs on. Pending events are handled before returning, so callers can check the
    // page at once.
    void ClickRadio(int id) {
        auto* r = qobject_cast<QRadioButton*>(Control(id));
        ASSERT_NE(r, nullptr);
        r->click();
        QApplication::processEvents();
    }
    // click() works on a hidden button too, which no user could press, so the button has to be
    // visible first.
    void ClickButton(int id) {
        auto* b = qobject_cast<QPushButton*>(Control(id));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible());
        b->click();
        QApplication::processEvents();
    }
    // The grid the radio of that view shows.
    CDatatbl& GridOf(int radio) {
        // Any id other than the relays or routes radio ends at the sequences grid, so pass only
        // the three view radios, not a filter radio.
        return radio == CCtlDtmfSeq::kIdRelays   ? page->RelaysGrid()
               : radio == CCtlDtmfSeq::kIdRoutes ? page->RoutesGrid()
                                                 : page->SequencesGrid();
    }
    // The order matters: the edit button shows only in the routes view, and ClickButton refuses a
    // hidden button. The page must be open already.
    void EnterRouteEditing() {
        ClickRadio(CCtlDtmfSeq::kIdRoutes);
        ClickButton(CCtlDtmfSeq::kIdEditSourceDestination);
        ASSERT_TRUE(page->IsEditingRoutes());
    }
    // A label chosen as the user chooses it: a click on its row.
    void ChooseLabel(int id) {
        // The labels grid holds just what the current filter lets through, so select a filter that
        // includes the id before calling this. Route editing must be on, as the grid is hidden
        // otherwise.
        CDatatbl& labels = page->LabelsGrid();
        const int row = RowWith(labels, kLabId, id);
        ASSERT_GE(row, 0);
        ClickCell(labels, row, kLabTalk);
        ASSERT_EQ(page->ChosenLabel(), id);
    }
    // Takes the id the image uses and looks for the index the grid shows: route 283 is the row
    // with index 3.
    int RouteRow(int route) { return RowWith(page->RoutesGrid(), kRouIndex, route - 280); }
};

TEST_F(Attachments, RelaysAreStationsFxr31InterfacesAndSixPerModule) {
    const struct {
        int modules;
        int frameRelays;
    } cases[] = {{0, 0}, {1, 6}, {10, 60}, {200, 60}};  // a count beyond the frame's lists no more
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modules);
        // The count is set while no page is open and each round opens a new one, so the list is
        // built from that count.
        Image().SetRelayModuleCount(c.modules);
        Open();
        // Ports 1 and 9 have their station relays, and 2, 4 and 7 their interface relays. Port 3
        // has another interface type than those, and port 5 is a two-wire party line, so neither
        // is listed. Ten modules add 201 to 260, which ends right below the first sequence id,
        // 261.
        std::vector<int> expected = {1, 2, 4, 7, 9};
        for (int k = 0; k < c.frameRelays; ++k) expected.push_back(201 + k);
        std::vector<int> listed = Column(page->RelaysGrid(), kRelIndex);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected);
        Close();
    }
}

TEST_F(Attachments, RelayRowsShowWhatTheRelayIs) {
    Open();
    CDatatbl& g = page->RelaysGrid();
    EXPECT_EQ(Cell(g, RowWith(g, kRelIndex, 1), kRelFunction), "Station 1 AUX Relay");
    EXPECT_EQ(Cell(g, RowWith(g, kRelIndex, 2), kRelFunction), "Interface 2 FXR-31 Relay");
    // Module 1 holds relays 201 to 206, so 203 is its third.
    EXPECT_EQ(Cell(g, RowWith(g, kRelIndex, 203), kRelFunction), "RMX-6 Module 1, Relay 3");
    EXPECT_EQ(Cell(g, RowWith(g, kRelIndex, 1), kRelName), "Port Relay   1");
}

// Naming an attachment makes it available (relays and routes also activated
// with talk); emptying the name restores the default and clears those flags.
TEST_F(Attachments, NamingAndUnnamingSetsTheFlags) {
    // id is the image's number and indexValue what the grid shows for it: the same for relays, but
    // 50 for route 330 and 1 for sequence 261. Default names carry a number padded with blanks to
    // four places, and frame relays count from 1 there, so relay 206 is "Frame Relay   6".
    const struct {
        int radio;
        int id;
        int indexValue;
        const char* defaultName;
        int talkColumn;  // -1: sequences have none
        int availableColumn;
    } cases[] = {
        {CCtlDtmfSeq::kIdRelays, 4, 4, "Port Relay   4", kRelTalk, kRelAvailable},
        {CCtlDtmfSeq::kIdRelays, 206, 206, "Frame Relay   6", kRelTalk, kRelAvailable},
        {CCtlDtmfSeq::kIdRoutes, 330, 50, "Route  50", kRouTalk, kRouAvailable},
        {CCtlDtmfSeq::kIdSequences, 261, 1, "DTMF Sequence   1", -1, kSeqAvailable},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ClickRadio(c.radio);
        CDatatbl& g = GridOf(c.radio);
        // Columns 1 and 2 are the index and the name in all three grids, which is why plain
        // numbers serve here. The row is looked up once and used for both edits, so the rename
        // must not move it.
        const int row = RowWith(g, 1, c.indexValue);
        ClearModified();
        TypeInto(g, row, 2, "Door bell");
        EXPECT_EQ(Image().GetAttachmentName(c.id), "Door bell");
        EXPECT_EQ(Image().GetAttachmentAvailable(c.id), 1);
        EXPECT_EQ(Number(g, row, c.availableColumn), 1);
        if (c.talkColumn >= 0) {
            EXPECT_EQ(Image().GetActivateWithTalk(c.id), 1);
            EXPECT_EQ(Number(g, row, c.talkColumn), 1);
        }
        EXPECT_TRUE(Modified());

        // Reset between the two edits, so that the second has to mark the sheet as modified by
        // itself.
        ClearModified();
        TypeInto(g, row, 2, "");
        EXPECT_EQ(Image().GetAttachmentName(c.id), c.defaultName);
        EXPECT_EQ(Cell(g, row, 2), c.defaultName);
        EXPECT_EQ(Image().GetAttachmentAvailable(c.id), 0);
        EXPECT_EQ(Number(g, row, c.availableColumn), 0);
        if (c.talkColumn >= 0) {
            EXPECT_EQ(Image().GetActivateWithTalk(c.id), 0);
            EXPECT_EQ(Number(g, row, c.talkColumn), 0);
        }
        EXPECT_TRUE(Modified());
    }
}

TEST_F(Attachments, FlagCellsToggleTheirOwnFlag) {
    using Get = int (CConfigImage::*)(int) const;
    // Each row brings its own getter as a member pointer, so one loop covers the four kinds of
    // flag. No id occurs twice, so every case starts from a flag no earlier case has touched. Ids
    // 280 and 281 are neighbours of different kinds: the sequence with index 20 and the route with
    // index 1.
    const struct {
        int radio;
        int id;
        int indexValue;
        int column;
        Get flag;
    } cases[] = {
        {CCtlDtmfSeq::kIdRelays, 1, 1, kRelTalk, &CConfigImage::GetActivateWithTalk},
        {CCtlDtmfSeq::kIdRelays, 201, 201, kRelListen, &CConfigImage::GetActivateWithListen},
        {CCtlDtmfSeq::kIdRelays, 9, 9, kRelAvailable, &CConfigImage::GetAttachmentAvailable},
        {CCtlDtmfSeq::kIdRoutes, 281, 1, kRouTalk, &CConfigImage::GetActivateWithTalk},
        {CCtlDtmfSeq::kIdRoutes, 282, 2, kRouListen, &CConfigImage::GetActivateWithListen},
        {CCtlDtmfSeq::kIdRoutes, 283, 3, kRouReverse, &CConfigImage::GetReverseListen},
        {CCtlDtmfSeq::kIdRoutes, 284, 4, kRouAvailable, &CConfigImage::GetAttachmentAvailable},
        {CCtlDtmfSeq::kIdSequences, 280, 20, kSeqAvailable, &CConfigImage::GetAttachmentAvailable},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.column));
        ClickRadio(c.radio);
        CDatatbl& g = GridOf(c.radio);
        const CConfigImage before = Image();
        ClearModified();
        ClickCell(g, RowWith(g, 1, c.indexValue), c.column);
        EXPECT_EQ((Image().*c.flag)(c.id), 1);
        EXPECT_TRUE(Modified());
        // Nothing else of the image moved.
        CConfigImage reverted = Image();
        // The click on the index cell moves the current cell away, so the next click enters the
        // flag cell anew. It turns the flag off again, and comparing whole images then shows that
        // neither click left a trace elsewhere.
        ClickCell(g, RowWith(g, 1, c.indexValue), 1);
        ClickCell(g, RowWith(g, 1, c.indexValue), c.column);
        EXPECT_TRUE(Image() == before);
        // Set behind the page: the click stores what the cell then shows.
        Image().CopyFrom(reverted);
        // The image now has the flag at 1 while the cell still shows 0. The click turns the cell
        // to 1 and stores that, so the flag stays 1; a page that inverted the image's own value
        // would store 0.
        ClickCell(g, RowWith(g, 1, c.indexValue), 1);
        ClickCell(g, RowWith(g, 1, c.indexValue), c.column);
        EXPECT_EQ((Image().*c.flag)(c.id), 1);
    }
}

TEST_F(Attachments, SequenceTextIsStoredUpToTwentyCharacters) {
    Open();
    ClickRadio(CCtlDtmfSeq::kIdSequences);
    CDatatbl& g = page->SequencesGrid();
    // The row with index 5 is attachment 265.
    const int row = RowWith(g, kSeqIndex, 5);
    TypeInto(g, row, kSeqText, "*12#,555");
    EXPECT_EQ(Image().GetAutoDialSequence(265), "*12#,555");
    EXPECT_TRUE(Modified());
    // 23 characters are typed and the first 20 kept. The capitals KLM are the part cut off, and
    // the cell has to show the shortened text as well.
    TypeInto(g, row, kSeqText, "0123456789abcdefghijKLM");
    EXPECT_EQ(Image().GetAutoDialSequence(265), "0123456789abcdefghij");
    EXPECT_EQ(Cell(g, row, kSeqText), "0123456789abcdefghij");
    // The sequence is no name: the flags stay as they were.
    EXPECT_EQ(Image().GetAttachmentAvailable(265), 0);
}

TEST_F(Attachments, EditSourceDestinationOnlyFromTheRoutesView) {
    Open();
    QWidget* edit = Control(CCtlDtmfSeq::kIdEditSourceDestination);
    EXPECT_FALSE(edit->isVisible());  // relays view
    ClickRadio(CCtlDtmfSeq::kIdSequences);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(page->SequencesGrid().Widget()->isVisible());
    EXPECT_FALSE(page->RelaysGrid().Widget()->isVisible());
    ClickRadio(CCtlDtmfSeq::kIdRoutes);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(page->LabelsGrid().Widget()->isVisible());

    // Editing exchanges the edit button for the end button and brings up the labels grid with its
    // filter radios. The view radios are disabled meanwhile, so the view cannot change until
    // editing ends.
    ClickButton(CCtlDtmfSeq::kIdEditSourceDestination);
    EXPECT_TRUE(page->IsEditingRoutes());
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(Control(CCtlDtmfSeq::kIdEndEdits)->isVisible());
    EXPECT_TRUE(page->LabelsGrid().Widget()->isVisible());
    EXPECT_TRUE(Control(CCtlDtmfSeq::kIdFilterAll)->isVisible());
    for (int id : {CCtlDtmfSeq::kIdRelays, CCtlDtmfSeq::kIdRoutes, CCtlDtmfSeq::kIdSequences,
                   CCtlDtmfSeq::kIdViewGroup})
        EXPECT_FALSE(Control(id)->isEnabled()) << id;
    // The routes grid makes room for the labels grid.
    EXPECT_LE(page->RoutesGrid().Widget()->geometry().right(), page->LabelsGrid().Widget()->geometry().left());

    ClickButton(CCtlDtmfSeq::kIdEndEdits);
    EXPECT_FALSE(page->IsEditingRoutes());
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(page->LabelsGrid().Widget()->isVisible());
    EXPECT_FALSE(Control(CCtlDtmfSeq::kIdFilterAll)->isVisible());
    EXPECT_TRUE(Control(CCtlDtmfSeq::kIdRelays)->isEnabled());
    // Switching views and entering or leaving editing only change what is shown, so the sheet must
    // not count as modified.
    EXPECT_FALSE(Modified());
}

TEST_F(Attachments, LabelFilterListsItsClassesButNeverControlsOrTrunks) {
    // The last row is the union of the four above it. Port 6, trunk 10 and control label 297 are
    // missing even there, although the fixture gives each of them a text.
    const struct {
        int radio;
        std::vector<int> ids;
    } cases[] = {
        {CCtlDtmfSeq::kIdFilterStation, {1, 9}},
        {CCtlDtmfSeq::kIdFilterInterface, {2, 3, 4, 5, 7}},
        {CCtlDtmfSeq::kIdFilterPartyLines, {201}},
        {CCtlDtmfSeq::kIdFilterFixedGroups, {265}},
        {CCtlDtmfSeq::kIdFilterAll, {1, 2, 3, 4, 5, 7, 9, 201, 265}},
    };
    Open();
    EnterRouteEditing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        ClickRadio(c.radio);
        // The grid lists labels in its own sort order, so the ids are sorted before they are
        // compared.
        std::vector<int> ids = Column(page->LabelsGrid(), kLabId);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
    EXPECT_FALSE(Modified());
}

TEST_F(Attachments, PlacingLabelsSetsSourceAndDestination) {
    Open();
    EnterRouteEditing();
    CDatatbl& routes = page->RoutesGrid();
    ClickRadio(CCtlDtmfSeq::kIdFilterInterface);
    ChooseLabel(7);
    // Choosing a label is kept out of the check: only placing it on a route has to mark the sheet
    // as modified.
    ClearModified();
    ClickCell(routes, RouteRow(283), kRouSource);
    EXPECT_EQ(Image().GetRouteSource(283), 7);
    EXPECT_EQ(Cell(routes, RouteRow(283), kRouSource), "PGM");  // the listen label
    EXPECT_TRUE(Modified());

    ClickRadio(CCtlDtmfSeq::kIdFilterPartyLines);
    ChooseLabel(201);
    ClearModified();
    ClickCell(routes, RouteRow(283), kRouDestination);
    EXPECT_EQ(Image().GetRouteDestination(283), 201);
    EXPECT_EQ(Cell(routes, RouteRow(283), kRouDestination), "PLA");
    EXPECT_TRUE(Modified());

    // Enter on a cell places the chosen label as a click does.
    ClickRadio(CCtlDtmfSeq::kIdFilterStation);
    ChooseLabel(1);
    // The cell is reached by setting the position because a click would already place the label,
    // and Enter would then prove nothing. The grid needs the focus to receive the key.
    routes.GetPosition().SetRow(RouteRow(284));
    routes.GetPosition().SetColumn(kRouDestination);
    routes.Widget()->setFocus();
    Key(routes, Qt::Key_Return);
    EXPECT_EQ(Image().GetRouteDestination(284), 1);
    EXPECT_EQ(Cell(routes, RouteRow(284), kRouDestination), "DIR");
}

TEST_F(Attachments, OnlyStationsAndInterfacesMaySource) {
    const int refused[] = {201, 265};
    // The route starts with station 1 as its source, so a refused label that slipped in would show
    // as something other than "DIR".
    Image().SetRouteSource(285, 1);
    Open();
    EnterRouteEditing();
    CDatatbl& routes = page->RoutesGrid();
    ClickRadio(CCtlDtmfSeq::kIdFilterAll);
    for (int id : refused) {
        SCOPED_TRACE(id);
        ChooseLabel(id);
        ClearModified();
        // Boxes from the round before are dropped, so that exactly one box has to come from this
        // refusal.
        boxes.Clear();
        const CConfigImage before = Image();
        ClickCell(routes, RouteRow(285), kRouSource);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, res::LoadString(40060));
        EXPECT_TRUE(Image() == before);
        EXPECT_EQ(Cell(routes, RouteRow(285), kRouSource), "DIR");
        EXPECT_FALSE(Modified());
    }
}

TEST_F(Attachments, DoubleClickAndDeleteClearDuringEditing) {
    Image().SetRouteSource(290, 1);
    Image().SetRouteDestination(290, 201);
    Open();
    ClickRadio(CCtlDtmfSeq::kIdRoutes);
    CDatatbl& routes = page->RoutesGrid();
    // Outside editing a double click on Source starts editing and clears nothing.
    DoubleClickCell(routes, RouteRow(290), kRouSource);
    // The same double click has two meanings: outside editing it starts the mode and leaves source
    // 1 alone, and inside, as the next one shows, it clears the cell.
    ASSERT_TRUE(page->IsEditingRoutes());
    EXPECT_EQ(Image().GetRouteSource(290), 1);
    EXPECT_FALSE(Modified());

    DoubleClickCell(routes, RouteRow(290), kRouSource);
    EXPECT_EQ(Image().GetRouteSource(290), 0);
    EXPECT_EQ(Cell(routes, RouteRow(290), kRouSource), "");
    EXPECT_TRUE(Modified());

    ClearModified();
    ClickCell(routes, RouteRow(290), kRouDestination);  // places the chosen station first
    // Delete works on the current cell, so the column is set outright and does not depend on where
    // the click left it.
    routes.GetPosition().SetColumn(kRouDestination);
    Key(routes, Qt::Key_Delete);
    EXPECT_EQ(Image().GetRouteDestination(290), 0);
    EXPECT_EQ(Cell(routes, RouteRow(290), kRouDestination), "");
    EXPECT_TRUE(Modified());

    // A blank cell cleared changes and announces nothing.
    ClearModified();
    const CConfigImage before = Image();
    DoubleClickCell(routes, RouteRow(290), kRouSource);
    EXPECT_TRUE(Image() == before);
    EXPECT_FALSE(Modified());

    // After a reload a cleared source shows blanks.
    Reload();
    // A cell cleared by hand holds empty text, while one filled from an image without a source
    // holds five blanks. Both stand for source 0, so a test on the cell text has to know which way
    // the cell was emptied.
    EXPECT_EQ(Cell(routes, RouteRow(290), kRouSource), "     ");
}

TEST_F(Attachments, RouteColumnsFollowTheMode) {
    Open();
    ClickRadio(CCtlDtmfSeq::kIdRoutes);
    CDatatbl& routes = page->RoutesGrid();
    const int row = RouteRow(281);
    // Outside editing Source takes no label and Description is typed.
    ClickCell(routes, row, kRouSource);
    EXPECT_EQ(Image().GetRouteSource(281), 0);
    // Enter has two meanings as well: here it starts editing, and during editing it places the
    // chosen label.
    Key(routes, Qt::Key_Return);  // Enter on Source starts editing instead
    ASSERT_TRUE(page->IsEditingRoutes());
    // During editing the name and the flags are read-only.
    ClearModified();
    // Two clicks that each flipped the flag would also end at 0. The Modified() check below tells
    // that from a cell that took neither.
    ClickCell(routes, row, kRouAvailable);
    ClickCell(routes, row, kRouAvailable);
    EXPECT_EQ(Image().GetAttachmentAvailable(281), 0);
    ClickCell(routes, row, kRouName);
    ClickCell(routes, row, kRouName);
    // No edit window means that the clicks on the name opened no editor.
    EXPECT_EQ(routes.GetPosition().GetEditHwnd(), nullptr);
    EXPECT_FALSE(Modified());

    ClickButton(CCtlDtmfSeq::kIdEndEdits);
    // One click is enough once editing has ended, which shows that the flags were locked by the
    // mode and not by the row.
    ClickCell(routes, row, kRouAvailable);
    EXPECT_EQ(Image().GetAttachmentAvailable(281), 1);
}

// The flag columns show check boxes the user can flip; while routes are
// edited their flags are read-only and look it.
TEST_F(Attachments, FlagCellsLookEnabledOnlyWhileTheyCanChange) {
    // One flag of relay 1 and one of route 282 are set before the page opens, so the look is
    // checked on ticked boxes as well as empty ones.
    Image().SetActivateWithTalk(1, true);
    Image().SetAttachmentAvailable(282, true);
    Open();
    const auto expectLook = [](CDatatbl& g, int row, int column, bool enabled) {
        testsupport::ExpectCheckCellLook(*g.Control(), row, column, enabled);
    };
    const struct {
        int radio;
        int indexValue;
        std::vector<int> columns;
    } views[] = {
        {CCtlDtmfSeq::kIdRelays, 1, {kRelTalk, kRelListen, kRelAvailable}},
        {CCtlDtmfSeq::kIdRelays, 9, {kRelTalk, kRelListen, kRelAvailable}},
        {CCtlDtmfSeq::kIdRoutes, 2, {kRouTalk, kRouListen, kRouReverse, kRouAvailable}},
        {CCtlDtmfSeq::kIdSequences, 20, {kSeqAvailable}},
    };
    for (const auto& v : views) {
        ClickRadio(v.radio);
        CDatatbl& g = GridOf(v.radio);
        for (int column : v.columns) {
            SCOPED_TRACE("index " + std::to_string(v.indexValue) + " column " + std::to_string(column));
            expectLook(g, RowWith(g, 1, v.indexValue), column, true);
        }
    }
    EnterRouteEditing();
    // Route 282 has a ticked box under Available and empty ones in the other three columns, and
    // all four must look disabled.
    for (int column : {kRouTalk, kRouListen, kRouReverse, kRouAvailable}) {
        SCOPED_TRACE("editing, column " + std::to_string(column));
        expectLook(page->RoutesGrid(), RouteRow(282), column, false);
    }
}

TEST_F(Attachments, RouteEditingAndViewSurviveAReload) {
    Open();
    EnterRouteEditing();
    ClickRadio(CCtlDtmfSeq::kIdFilterPartyLines);
    // The new party line is written to the image behind the page's back. After the reload it has
    // to be listed beside 201 and nothing else may be, which shows that the filter was kept as
    // well as the mode.
    Image().SetLabelText(202, "PLB", 1);
    Image().SetLabelDefined(202);
    Reload();
    EXPECT_TRUE(page->IsEditingRoutes());
    EXPECT_TRUE(page->RoutesGrid().Widget()->isVisible());
    EXPECT_TRUE(page->LabelsGrid().Widget()->isVisible());
    std::vector<int> ids = Column(page->LabelsGrid(), kLabId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{201, 202}));
    EXPECT_EQ(sheet->StateOfPage(CCtlDtmfSeq::kPageIndex), PageState::Current);
}

TEST_F(Attachments, HeadingClickSortsAndTheChosenLabelFollows) {
    Open();
    EnterRouteEditing();
    ClickRadio(CCtlDtmfSeq::kIdFilterAll);
    CDatatbl& labels = page->LabelsGrid();
    // Sorted on the talk label (a fresh sort order starts descending).
    EXPECT_EQ(Cell(labels, 0, kLabTalk), "SM");
    // In descending order SM comes before PLA and PL2W, so port 9 stands in the first row, and its
    // label is the chosen one without any click.
    EXPECT_EQ(page->ChosenLabel(), 9);
    ClickHeading(labels, kLabNumber);  // sorts on the id, ascending first
    EXPECT_EQ(Column(labels, kLabId), (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 201, 265}));
    // Which row is current after the sort is left open; the chosen label only has to be the one in
    // that row.
    EXPECT_EQ(page->ChosenLabel(), Number(labels, labels.GetPosition().GetRow(), kLabId));
    // Arrow keys move the chosen label.
    labels.Widget()->setFocus();
    labels.GetPosition().SetRow(0);
    Key(labels, Qt::Key_Down);
    EXPECT_EQ(page->ChosenLabel(), Number(labels, 1, kLabId));
}

// Sorted on the name, a renamed row stands where a fill puts it, and the
// current cell goes with it.
TEST_F(Attachments, ARenamedRowStandsWhereItsSortPutsIt) {
    const struct {
        int radio;
        int indexColumn;
    } cases[] = {
        {CCtlDtmfSeq::kIdRelays, kRelIndex},
        {CCtlDtmfSeq::kIdRoutes, kRouIndex},
        {CCtlDtmfSeq::kIdSequences, kSeqIndex},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        ClickRadio(c.radio);
        CDatatbl& g = GridOf(c.radio);
        ClickHeading(g, 2);
        ASSERT_GE(Rows(g), 2);
        // The direction is read from the first two rows instead of being assumed. "ZZZZ" sorts
        // after default names such as "Port Relay" and "AAAA" before them, so in either direction
        // the renamed row belongs at the very end.
        const bool ascending = Cell(g, 0, 2) < Cell(g, 1, 2);
        const int index = Number(g, 0, c.indexColumn);
        // A name that sorts to the other end.
        TypeInto(g, 0, 2, ascending ? "ZZZZ" : "AAAA");
        EXPECT_EQ(Number(g, Rows(g) - 1, c.indexColumn), index);
        // The row moves from the top to the bottom, so it is recognised by its index, and the
        // current cell must have moved along with it.
        EXPECT_EQ(Number(g, g.GetPosition().GetRow(), c.indexColumn), index);
        EXPECT_EQ(g.GetPosition().GetColumn(), 2);
        const std::vector<int> shown = Column(g, c.indexColumn);
        Reload();
        EXPECT_EQ(Column(g, c.indexColumn), shown) << "a fill lists the rows in another order";
    }
}

// Sorted on the destination, a route given one stands where a fill puts it,
// with the current cell on it.
TEST_F(Attachments, ARouteGivenALabelStandsWhereItsSortPutsIt) {
    Open();
    EnterRouteEditing();
    ClickRadio(CCtlDtmfSeq::kIdFilterAll);
    CDatatbl& routes = page->RoutesGrid();
    ClickHeading(routes, kRouDestination);
    ChooseLabel(1);
    // No route has a destination yet, so the one that gets a label sorts to one end of the grid,
    // whichever way the order runs. A row from the middle has to move in both cases, while one at
    // an end might already be in place.
    const int row = Rows(routes) / 2;  // a route whose place the label changes
    const int index = Number(routes, row, kRouIndex);
    ClickCell(routes, row, kRouDestination);
    ASSERT_EQ(Image().GetRouteDestination(index + 280), 1);
    EXPECT_EQ(Number(routes, routes.GetPosition().GetRow(), kRouIndex), index);
    EXPECT_EQ(routes.GetPosition().GetColumn(), kRouDestination);
    const std::vector<int> shown = Column(routes, kRouIndex);
    // The remaining routes tie on their blank destination, so this also requires that moving one
    // row keeps the others in the order a fill gives them.
    Reload();
    EXPECT_EQ(Column(routes, kRouIndex), shown) << "a fill lists the rows in another order";
}

TEST_F(Attachments, KatakanaIsTypedIntoNamesOutsideRouteEditing) {
    // Set before Open(), because the page shows the katakana box only when this setting is on.
    app->Settings()->m_bEnableKatakana = 1;
    Open();
    auto* box = qobject_cast<QCheckBox*>(Control(CCtlDtmfSeq::kIdEnterKatakana));
    ASSERT_TRUE(box->isVisible());
    box->click();
    ASSERT_TRUE(page->KatakanaMode());
    CDatatbl& relays = page->RelaysGrid();
    const int row = RowWith(relays, kRelIndex, 2);
    ClickCell(relays, row, kRelName);
    TypeChars(relays, "KA");
    Key(relays, Qt::Key_Return);
    // Two typed letters become one byte: KA is 0xB6, the half-width katakana of JIS X 0201.
    EXPECT_EQ(Image().GetAttachmentName(2), std::string(1, char(0xB6)));

    ClickRadio(CCtlDtmfSeq::kIdRoutes);
    ClickButton(CCtlDtmfSeq::kIdEditSourceDestination);
    EXPECT_FALSE(box->isVisible());
    // Names are read-only while routes are edited, so the box is hidden and also unchecked, which
    // ends the katakana mode with it.
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(page->KatakanaMode());
    ClickButton(CCtlDtmfSeq::kIdEndEdits);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(Attachments, KatakanaBoxIsHiddenWithoutTheSetting) {
    Open();
    EXPECT_FALSE(Control(CCtlDtmfSeq::kIdEnterKatakana)->isVisible());
    ClickRadio(CCtlDtmfSeq::kIdRoutes);
    // Ending the editing brings the box back when the setting is on, so this round trip checks
    // that it does not do so when the setting is off.
    ClickButton(CCtlDtmfSeq::kIdEditSourceDestination);
    ClickButton(CCtlDtmfSeq::kIdEndEdits);
    EXPECT_FALSE(Control(CCtlDtmfSeq::kIdEnterKatakana)->isVisible());
}

}  // namespace

namespace {

// Each grid keeps its widths under its own grid number when the sheet goes.
TEST_F(Attachments, ColumnWidthsAreStoredPerGrid) {
    Open();
    // Each grid gets a width of its own, so one stored under another grid's number would show up
    // as a wrong value.
    const struct {
        CDatatbl* grid;
        int number;
        float width;
    } grids[] = {
        {&page->RelaysGrid(), gridno::kSetupRelays, 111},
        {&page->RoutesGrid(), gridno::kSetupRoutes, 122},
        {&page->SequencesGrid(), gridno::kSetupSequences, 133},
        {&page->LabelsGrid(), gridno::kSetupAttachLabels, 144},
    };
    for (const auto& g : grids) g.grid->GetColumns().GetColumn(kRelName).SetChosenWidth(g.width);
    // Destroying the sheet is what stores the widths. The grid pointers must not be used after it,
    // so the loop below reads only the numbers and widths kept in the table.
    sheet->DestroySheet();
    for (const auto& g : grids) EXPECT_EQ(ColumnWidths()[std::size_t(g.number)][kRelName], int(g.width)) << g.number;
}

TEST_F(Attachments, GridsFollowTheSheetSize) {
    Open();
    ClickRadio(CCtlDtmfSeq::kIdRoutes);
    // Measured before the resize, as the later checks are relative to it: the routes grid alone
    // takes up all 200 added pixels.
    const int routesWidth = page->RoutesGrid().Widget()->width();
    sheet->resize(sheet->width() + 200, sheet->height() + 100);
    // The re-layout runs from the event loop, after the window's resize.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->RoutesGrid().Widget()->width() == routesWidth + 200; }, testsupport::kEventWaitMs));
    ClickButton(CCtlDtmfSeq::kIdEditSourceDestination);
    // While editing both grids share the width, side by side.
    QRect routes = page->RoutesGrid().Widget()->geometry(), labels = page->LabelsGrid().Widget()->geometry();
    EXPECT_LT(routes.width(), routesWidth + 200);
    EXPECT_LE(routes.right(), labels.left());
    EXPECT_GT(labels.width(), 252);
    ClickButton(CCtlDtmfSeq::kIdEndEdits);
    // With the labels grid gone, the routes grid gets back the full width it had before editing.
    EXPECT_EQ(page->RoutesGrid().Widget()->width(), routesWidth + 200);
}

}  // namespace
