// The page base every editor page is built on: which sheet it announces to,
// that a change is never lost for want of a sheet, and that bound controls
// store the state shown and never store on a refresh.
#include <QCheckBox>
#include <QComboBox>

#include "app/EditorPage.h"
#include "tests/app/AppFixture.h"

namespace {

class CountingSheet : public RecordingSheet {
public:
    int notified = 0;
    bool stale = false;
    void NotifyModified() override { ++notified; }
    bool IsActivePageStale() const override { return stale; }
};

// A page with one bound box and one bound list over image fields.
class ProbeEditorPage : public CEditorPage {
public:
    QCheckBox* box;
    QComboBox* list;
    int loads = 0;
    bool refuse = false;

    ProbeEditorPage(SheetKind kind) : CEditorPage(kind, 2, 195) {
        box = new QCheckBox(this);
        BindCheck(box, [](const CConfigImage& i) { return i.GetIfbInterruptsTalks() != 0; },
                  [](CConfigImage& i, bool on) { i.SetIfbInterruptsTalks(on); });
        list = new QComboBox(this);
        for (int m : {10, 20, 30}) list->addItem(QString::number(m), m);
        BindList(list, [](const CConfigImage& i) { return i.GetFrameModel(); },
                 [this](CConfigImage& i, int m) {
                     if (refuse) return false;
                     i.SetFrameModel(m);
                     return true;
                 });
    }
    bool OnInitDialog() override {
        ++loads;
        RefreshBindings();
        MarkCurrent();
        return true;
    }
    void Announce() { NotifyModified(); }
    void Choose(int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

class EditorPageTest : public AppTest {
protected:
    CountingSheet setup, configure;
    void SetUp() override { ASSERT_TRUE(Start()); }
    void TearDown() override {
        app->SetSheet(true, nullptr);
        app->SetSheet(false, nullptr);
        AppTest::TearDown();
    }
};

}  // namespace

TEST_F(EditorPageTest, AChangeIsAnnouncedToThePagesOwnSheetOrMarkedModifiedWithoutOne) {
    struct Case {
        CEditorPage::SheetKind kind;
        bool setupOpen, configureOpen;
        int setupNotified, configureNotified;
        int modified;
    } cases[] = {
        {CEditorPage::SheetKind::Setup, true, true, 1, 0, 0},
        {CEditorPage::SheetKind::Configure, true, true, 0, 1, 0},
        // The other sheet being open does not stand in for the page's own.
        {CEditorPage::SheetKind::Setup, false, true, 0, 0, 1},
        {CEditorPage::SheetKind::Configure, true, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind) * 10 + c.setupOpen * 2 + c.configureOpen);
        setup.notified = configure.notified = 0;
        app->SetModified(false);
        app->SetSheet(true, c.setupOpen ? &setup : nullptr);
        app->SetSheet(false, c.configureOpen ? &configure : nullptr);
        ProbeEditorPage page(c.kind);
        page.Announce();
        EXPECT_EQ(setup.notified, c.setupNotified);
        EXPECT_EQ(configure.notified, c.configureNotified);
        EXPECT_EQ(app->IsModified(), c.modified);
    }
}

TEST_F(EditorPageTest, ABoundBoxStoresTheStateShownAndARefreshStoresNothing) {
    app->SetSheet(true, &setup);
    ProbeEditorPage page(CEditorPage::SheetKind::Setup);
    g_pConfig->SetIfbInterruptsTalks(true);
    page.OnInitDialog();
    EXPECT_TRUE(page.box->isChecked());
    EXPECT_EQ(setup.notified, 0) << "filling the page announces nothing";

    // The image changed behind the page: the click stores what the box now
    // shows, where flipping the stored bit would store the opposite.
    g_pConfig->SetIfbInterruptsTalks(false);
    page.box->click();
    EXPECT_FALSE(page.box->isChecked());
    EXPECT_EQ(g_pConfig->GetIfbInterruptsTalks(), 0);
    EXPECT_EQ(setup.notified, 1);

    page.box->click();
    EXPECT_NE(g_pConfig->GetIfbInterruptsTalks(), 0);
    EXPECT_EQ(setup.notified, 2);
}

TEST_F(EditorPageTest, ABoundListStoresTheChosenValueUnlessRefusedOrUnchanged) {
    app->SetSheet(false, &configure);
    ProbeEditorPage page(CEditorPage::SheetKind::Configure);
    g_pConfig->SetFrameModel(20);
    page.OnInitDialog();
    EXPECT_EQ(page.list->currentIndex(), 1);

    page.Choose(1);
    EXPECT_EQ(configure.notified, 0) << "choosing the value shown changes nothing";
    page.refuse = true;
    page.Choose(2);
    EXPECT_EQ(g_pConfig->GetFrameModel(), 20);
    EXPECT_EQ(configure.notified, 0) << "a refused value is not announced";
    page.refuse = false;
    page.Choose(0);
    EXPECT_EQ(g_pConfig->GetFrameModel(), 10);
    EXPECT_EQ(configure.notified, 1);

    // A value the list does not hold shows as no choice.
    g_pConfig->SetFrameModel(40);
    page.OnInitDialog();
    EXPECT_EQ(page.list->currentIndex(), -1);
    EXPECT_EQ(g_pConfig->GetFrameModel(), 40);
}

TEST_F(EditorPageTest, ActivationReloadsOnlyAPageItsSheetMarkedStale) {
    app->SetSheet(false, &configure);
    ProbeEditorPage page(CEditorPage::SheetKind::Configure);
    page.OnSetActive();
    EXPECT_EQ(page.loads, 0);
    configure.stale = true;
    page.OnSetActive();
    EXPECT_EQ(page.loads, 1);
    EXPECT_EQ(configure.current, std::vector<int>{2});
}
