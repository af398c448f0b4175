// A page laid out by its table: the Groups page's divider, grids and
// pictures follow the page area; a page smaller than its sheet's page area is
// fitted to it; dialog units follow the font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "controls/ControlId.h"
#include "controls/Datatbl.h"
#include "controls/DialogUnits.h"
#include "controls/LayoutTables.h"
#include "platform/gui/PropertyPage.h"
#include "platform/gui/PropertySheet.h"

namespace {

// Runs the table-driven layout on real widgets. Controls get ids and rectangles,
// RecordControlRects stores those rectangles in the table, and ApplyControlLayout places the
// controls for a new page area from what was recorded, so recording has to follow the placing of
// the controls and precede the first layout. The later tests measure dialog units against live
// fonts, then let a property sheet fit a small page whose OnInitDialog does the recording.
class GroupsPageLayout : public ::testing::Test {
protected:
    void SetUp() override {
        page.resize(400, 300);
        Add(new QPushButton("Select New", &page), 1162, {150, 260, 100, 24});
        Add(new QLabel(&page), 1193, {220, 10, 16, 16});
        // The container gets no id, so no table entry can move it. It stays at x 230 while its
        // label moves, which is what makes page and parent coordinates differ.
        auto* box = new QWidget(&page);  // a control inside a container
        box->setGeometry(230, 0, 170, 50);
        Add(new QLabel("PL01", box), 1194, {10, 10, 150, 16});
        Add(new QLabel(&page), 1195, {240, 30, 150, 16});
        Add(new QLabel("Group Members:", &page), 1041, {210, 50, 100, 16});
        Add(new QLabel(&page), 1477, {200, 60, 2, 2});
        for (int id : {1037, 1039, 1033}) {
            grids.emplace_back(std::make_unique<CDatatbl>());
            grids.back()->Create(&page, id);
        }
        // The grids touch the divider, as the template draws them.
        Find(1037)->setGeometry(10, 60, 190, 190);
        Find(1039)->setGeometry(10, 60, 190, 190);
        Find(1033)->setGeometry(202, 70, 188, 180);
        table = PageLayoutTable(LayoutPage::Groups);
        RecordControlRects(&page, table);
    }
    void Add(QWidget* w, int id, QRect r) {
        SetControlId(w, id);
        w->setGeometry(r);
    }
    QWidget* Find(int id) { return FindControl(&page, id); }
    // geometry() is relative to the direct parent, so the corner is mapped to the page: label 1194
    // at x 10 in a box at x 230 gives 240.
    QRect InPage(int id) {
        QWidget* w = Find(id);
        return QRect(w->mapTo(&page, QPoint(0, 0)), w->size());
    }

    QWidget page;
    // Declared after page, so the grids are destroyed before the page widget they were created on.
    std::vector<std::unique_ptr<CDatatbl>> grids;
    std::vector<LayoutEntry> table;
    const QRect oldArea{0, 0, 400, 300};
    // 200 wider and 40 taller than oldArea; a centred control therefore moves by 100 across.
    const QRect newArea{0, 0, 600, 340};
};

// The divider goes from 200 to 300. The left grids keep x 10 and end at 300, so they are 290 wide.
// The right grid starts at 300 + 2 = 302 and its right edge moves from 390 to 590, which leaves
// 288. Heights grow by 40.
TEST_F(GroupsPageLayout, GrowingThePageMovesTheDividerToTheCentreAndTheGridsFollowIt) {
    ApplyControlLayout(oldArea, newArea, &page, table);
    EXPECT_EQ(InPage(1477), QRect(300, 60, 2, 2));
    EXPECT_EQ(InPage(1037), QRect(10, 60, 290, 230)) << "ends at the divider's left edge";
    EXPECT_EQ(InPage(1039), QRect(10, 60, 290, 230));
    EXPECT_EQ(InPage(1033), QRect(302, 70, 288, 220)) << "starts at its right edge, stretches right";
    EXPECT_EQ(InPage(1162), QRect(250, 260, 100, 24)) << "centred horizontally only";
}

// Label 1194 starts at 230 + 10 = 240 in the page and moves to 440; less the box's 230, its own x
// becomes 210.
TEST_F(GroupsPageLayout, MoveOnlyControlsKeepTheirSizeAndNestedOnesMoveInPageTerms) {
    ApplyControlLayout(oldArea, newArea, &page, table);
    EXPECT_EQ(InPage(1193), QRect(420, 10, 16, 16));
    EXPECT_EQ(InPage(1194), QRect(440, 10, 150, 16));
    EXPECT_EQ(Find(1194)->geometry(), QRect(210, 10, 150, 16)) << "placed in its container's terms";
}

// The second call can undo the first because positions are computed from the recorded rectangles,
// not from where the controls stand now.
TEST_F(GroupsPageLayout, EqualAreasPutEveryControlBackOnItsRecordedRectangle) {
    ApplyControlLayout(oldArea, newArea, &page, table);
    ApplyControlLayout(oldArea, oldArea, &page, table);
    for (const LayoutEntry& e : table) EXPECT_EQ(InPage(e.controlId), e.rect.ToQRect()) << e.controlId;
    EXPECT_EQ(InPage(1037), QRect(10, 60, 190, 190));
}

TEST_F(GroupsPageLayout, AControlThePageLacksIsSkipped) {
    auto extended = table;
    // Put first, so a layout that gave up at the unknown id would leave the divider at 200.
    extended.insert(extended.begin(), LayoutEntry{4242, 0x1, 0, 0, {}});
    RecordControlRects(&page, extended);
    ApplyControlLayout(oldArea, newArea, &page, extended);
    EXPECT_EQ(InPage(1477), QRect(300, 60, 2, 2));
}

}  // namespace

namespace {

TEST(DialogUnitsOfAFont, ABiggerFontGivesBiggerUnits) {
    QFont small = QApplication::font(), big = small;
    big.setPointSizeF(small.pointSizeF() * 2);
    const DialogUnits a(small), b(big);
    EXPECT_EQ(a.BaseY(), QFontMetrics(small).height());
    const int letters =
        QFontMetrics(small).horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The base width is the mean over the 52 letters; the tolerance of half a pixel leaves room
    // for rounding.
    EXPECT_NEAR(a.BaseX(), letters / 52.0, 0.5);
    EXPECT_GT(b.BaseX(), a.BaseX() + 2);
    EXPECT_GT(b.BaseY(), a.BaseY() + 4);
}

// A page made smaller than its sheet's page area, laid out by the Global
// Advanced table (grid 1018 widens and heightens; statics 1193-1195 move right).
class SmallPage : public CPropertyPage {
public:
    std::vector<LayoutEntry> table = PageLayoutTable(LayoutPage::GlobalAdvanced);
    CDatatbl grid;
    SmallPage() {
        resize(300, 200);
        // The grid ends at 295 and 195, leaving margins of 5 at the right and the bottom.
        grid.Create(this, 1018, QRect(5, 30, 290, 165));
        for (int id : {1193, 1194, 1195}) {
            auto* l = new QLabel("x", this);
            SetControlId(l, id);
            l->setGeometry(250 + (id - 1193) * 10, 5, 10, 16);
        }
    }
    bool OnInitDialog() override {
        RecordControlRects(this, table);
        return true;
    }
};

class BigPage : public CPropertyPage {
public:
    // Larger than SmallPage both ways, so the shared page area outgrows the small page.
    BigPage() { resize(500, 320); }
};

TEST(PageInALargerSheet, ItsTableFitsItToThePageAreaOnce) {
    CPropertySheet sheet(QStringLiteral("Sheet"), nullptr, 0);
    auto* small = new SmallPage;
    sheet.AddPage(small, QStringLiteral("Small"));
    sheet.AddPage(new BigPage, QStringLiteral("Big"));
    sheet.Create();
    const QSize area = sheet.PageLayoutRectangle().size();
    ASSERT_GE(area.width(), 500);
    const auto inPage = [&](int id) {
        QWidget* w = FindControl(small, id);
        return QRect(w->mapTo(small, QPoint(0, 0)), w->size());
    };
    // Margins of 5 left and 5 right take 10 from the width; 30 above and 5 below take 35 from the
    // height.
    const QRect grid(5, 30, area.width() - 10, area.height() - 35);
    EXPECT_EQ(inPage(1018), grid) << "fills the area as it filled its own page";
    EXPECT_EQ(inPage(1193).left(), 250 + area.width() - 300);
    EXPECT_EQ(small->table[0].rect.ToQRect().left(), 250 + area.width() - 300) << "the fitted rectangle is kept";
    // Recording reads the rectangles as they stand, so the growth already applied must not be
    // added again.
    small->OnInitDialog();  // recorded again: nothing moves twice
    EXPECT_EQ(inPage(1018), grid);
}

}  // namespace
