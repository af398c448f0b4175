// A page laid out by its table: the Groups page's divider, grids and
// pictures follow the page area.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "controls/ControlId.h"
#include "controls/Datatbl.h"
#include "controls/LayoutTables.h"

namespace {

class GroupsPageLayout : public ::testing::Test {
protected:
    void SetUp() override {
        page.resize(400, 300);
        Add(new QPushButton("Select New", &page), 1162, {150, 260, 100, 24});
        Add(new QLabel(&page), 1193, {220, 10, 16, 16});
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
    QRect InPage(int id) {
        QWidget* w = Find(id);
        return QRect(w->mapTo(&page, QPoint(0, 0)), w->size());
    }

    QWidget page;
    std::vector<std::unique_ptr<CDatatbl>> grids;
    std::vector<LayoutEntry> table;
    const QRect oldArea{0, 0, 400, 300};
    const QRect newArea{0, 0, 600, 340};
};

TEST_F(GroupsPageLayout, GrowingThePageMovesTheDividerToTheCentreAndTheGridsFollowIt) {
    ApplyControlLayout(oldArea, newArea, &page, table);
    EXPECT_EQ(InPage(1477), QRect(300, 60, 2, 2));
    EXPECT_EQ(InPage(1037), QRect(10, 60, 290, 230)) << "ends at the divider's left edge";
    EXPECT_EQ(InPage(1039), QRect(10, 60, 290, 230));
    EXPECT_EQ(InPage(1033), QRect(302, 70, 288, 220)) << "starts at its right edge, stretches right";
    EXPECT_EQ(InPage(1162), QRect(250, 260, 100, 24)) << "centred horizontally only";
}

TEST_F(GroupsPageLayout, MoveOnlyControlsKeepTheirSizeAndNestedOnesMoveInPageTerms) {
    ApplyControlLayout(oldArea, newArea, &page, table);
    EXPECT_EQ(InPage(1193), QRect(420, 10, 16, 16));
    EXPECT_EQ(InPage(1194), QRect(440, 10, 150, 16));
    EXPECT_EQ(Find(1194)->geometry(), QRect(210, 10, 150, 16)) << "placed in its container's terms";
}

TEST_F(GroupsPageLayout, EqualAreasPutEveryControlBackOnItsRecordedRectangle) {
    ApplyControlLayout(oldArea, newArea, &page, table);
    ApplyControlLayout(oldArea, oldArea, &page, table);
    for (const LayoutEntry& e : table) EXPECT_EQ(InPage(e.controlId), e.rect.ToQRect()) << e.controlId;
    EXPECT_EQ(InPage(1037), QRect(10, 60, 190, 190));
}

TEST_F(GroupsPageLayout, AControlThePageLacksIsSkipped) {
    auto extended = table;
    extended.insert(extended.begin(), LayoutEntry{4242, 0x1, 0, 0, {}});
    RecordControlRects(&page, extended);
    ApplyControlLayout(oldArea, newArea, &page, extended);
    EXPECT_EQ(InPage(1477), QRect(300, 60, 2, 2));
}

}  // namespace
