// The label strips of a station as drawn on screen and on paper: rows by port
// function, cell texts and their fitting, white on black, the station that
// follows the page, and File > Print.
#include <QImage>
#include <QPainter>

#include "app/Commands.h"
#include "app/OrveditView.h"
#include "diagnostics/LabelStripView.h"
#include "diagnostics/MapsInstall.h"
#include "model/ConfigImage.h"
#include "platform/gui/PrinterChooser.h"
#include "tests/diagnostics/guitest_link_map_support.h"
#include "tests/support/PrintSetupMoves.h"
#include "tests/support/ShownDialogs.h"

using maptest::ReadPdf;

namespace {

constexpr int kStation = 3;

// Tests set stations, labels and keys in g_pConfig, call Open(), then Draw(), and check what the
// view recorded about its texts and boxes. Pixels are looked at only where colour matters.
class LabelStrip : public AppTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
    // The view must go before the application does, because closing it clears the pointers the
    // application holds to it.
    void TearDown() override {
        delete view;
        AppTest::TearDown();
    }
    void Station(int function, int panels = 0, int port = kStation) {
        g_pConfig->SetPortFunction(port, function);
        g_pConfig->SetExpansionPanelCount(port, panels);
    }
    // Text 1 of a label is its talk text and text 2 its listen text.
    void Label(int id, const std::string& talk, const std::string& listen) {
        g_pConfig->SetLabelText(id, talk, 1);
        g_pConfig->SetLabelText(id, listen, 2);
    }
    void Open(int station = kStation) {
        view = new CLabelStripView;
        // The source reads pageStation each time it is asked, so a test can turn the page later
        // just by changing that member.
        view->SetStationSource([this] { return pageStation; });
        pageStation = station;
        ASSERT_TRUE(view->CreatePreviewWindow(QRect(100, 100, 600, 700)));
        view->OnInitialUpdate();
    }
    // Draws as on the screen (printing false) or on a 300-dpi sheet (true).
    QImage Draw(bool printing, QColor before = Qt::green) {
        // 2550 by 3300 pixels is 8.5 by 11 inches at 300 dpi, and 11811 dots per metre is that
        // same resolution (300 / 0.0254). The positions expected below are therefore inches times
        // 300.
        QImage image(printing ? 2550 : 700, printing ? 3300 : 900, QImage::Format_RGB32);
        if (printing) {
            image.setDotsPerMeterX(11811);
            image.setDotsPerMeterY(11811);
        }
        // The fill is a colour the strips do not use, so a pixel that still has it was not
        // painted.
        image.fill(before);
        QPainter p(&image);
        view->OnDraw(&p, printing, image.rect());
        return image;
    }
    std::vector<QString> Texts() const {
        std::vector<QString> out;
        for (const auto& t : view->LastTexts()) out.push_back(t.text);
        return out;
    }
    // Keeps the drawing order and any repeats, so comparing with a list checks the order of the
    // titles as well as their presence.
    std::vector<QString> TitlesAmong(const std::vector<QString>& wanted) const {
        std::vector<QString> out;
        for (const QString& t : Texts())
            if (std::find(wanted.begin(), wanted.end(), t) != wanted.end()) out.push_back(t);
        return out;
    }
    // nth counts from 0 and goes down only when a text matches, so 1 finds the second match. The
    // result is null when there are too few matches, so tests check it before use.
    const CLabelStripView::DrawnText* Find(const QString& text, int nth = 0) const {
        for (const auto& t : view->LastTexts())
            if (t.text == text && nth-- == 0) return &t;
        return nullptr;
    }

    // Owned by the fixture. A test that deletes the view itself must set this back to null, or
    // TearDown would delete it a second time.
    CLabelStripView* view = nullptr;
    int pageStation = kStation;
};

TEST_F(LabelStrip, AStationOfFunction8HasMainAndSwapRowsInTwoStripsThenOnePerPanel) {
    Station(8, 2);
    Label(5, "TLK05", "LST05");
    Label(6, "TLK06", "LST06");
    // Key 1 gets different labels for listening and talking, so LST05 and TLK06 can each come from
    // one place only.
    g_pConfig->SetKeyListenLabel(kStation, 1, 5);
    g_pConfig->SetKeyTalkLabel(kStation, 1, 1, 6);
    g_pConfig->SetKeyListenLabel(kStation, 28, 6);
    Open();
    Draw(true);
    const std::vector<QString> titles = {"Main Window Selector Keys:", "Swap Window Selector Keys:",
                                         "Expansion Key Panel Set  1:", "Expansion Key Panel Set  2:"};
    EXPECT_EQ(TitlesAmong(titles), titles);
    // Main and swap: two six-key strips of listen and talk boxes each; panels one ten-key strip.
    EXPECT_EQ(view->BoxesDrawn(), 4 + 4 + 2 + 2);
    EXPECT_EQ(Texts()[0].left(8), "Station:");
    EXPECT_EQ(Texts()[1].left(10), "File Name:");
    // Key 1: its listen label with the listen text, its talk label with the talk text.
    const auto* listen = Find("LST05");
    const auto* talk = Find("TLK06");
    ASSERT_TRUE(listen && talk);
    // Both texts of a key share one column, with the listen box above the talk box.
    EXPECT_NEAR(listen->box.center().x(), talk->box.center().x(), 1);
    EXPECT_LT(listen->box.top(), talk->box.top());
    // Key 28 is the last swap key: the sixth cell of the second swap strip.
    const auto* swapLast = Find("LST06");
    ASSERT_NE(swapLast, nullptr);
    // A cell is 0.6667 inch wide, so the sixth cell lies 5 * 0.6667 * 300 = 1000 pixels to the
    // right of the first.
    EXPECT_NEAR(swapLast->box.center().x() - listen->box.center().x(), 5 * 0.6667 * 300, 3);
    EXPECT_TRUE(Find("     ") != nullptr);  // empty keys
}

TEST_F(LabelStrip, KatakanaLabelsAreDrawnAsKatakana) {
    Station(8);
    // The label with the station's own number supplies the name in the heading.
    Label(kStation, "\xBD\xC3\xB0\xBC\xAE", "\xBD\xC3\xB0\xBC\xAE");
    Label(5, "\xB6\xC5\xB6\xC5\xB6", "\xC6\xBC\xC6\xBC\xC6");
    g_pConfig->SetKeyListenLabel(kStation, 1, 5);
    g_pConfig->SetKeyTalkLabel(kStation, 1, 1, 5);
    Open();
    Draw(true);
    // The labels are stored as single bytes and must come out as half-width katakana, each code
    // point being the byte plus 0xFEC0: 0xBD becomes U+FF7D. The search accepts a text that merely
    // contains the wanted one, since the heading has more in it than the name.
    auto drawn = [&](const char16_t* text) {
        const QString wanted = QString::fromUtf16(text);
        for (const QString& t : Texts())
            if (t.contains(wanted)) return true;
        return false;
    };
    EXPECT_TRUE(drawn(u"\uFF7D\uFF83\uFF70\uFF7C\uFF6E")) << "the station heading";
    EXPECT_TRUE(drawn(u"\uFF76\uFF85\uFF76\uFF85\uFF76")) << "the talk text";
    EXPECT_TRUE(drawn(u"\uFF86\uFF7C\uFF86\uFF7C\uFF86")) << "the listen text";
}

TEST_F(LabelStrip, Function10CentresItsSixKeysInATenCellBox) {
    Station(10);
    Label(5, "TLK05", "LST05");
    Label(6, "TLK06", "LST06");
    g_pConfig->SetKeyListenLabel(kStation, 1, 5);
    g_pConfig->SetKeyListenLabel(kStation, 6, 6);
    Open();
    Draw(true);
    EXPECT_EQ(view->BoxesDrawn(), 2);
    const auto* first = Find("LST05");
    const auto* sixth = Find("LST06");
    ASSERT_TRUE(first && sixth);
    // Margin 0.5 inch; key 1 sits in cell 3, key 6 in cell 8.
    EXPECT_NEAR(first->box.center().x(), 150 + (0.33335 + 2 * 0.6667) * 300, 2);
    EXPECT_NEAR(sixth->box.center().x(), 150 + (0.33335 + 7 * 0.6667) * 300, 2);
}

TEST_F(LabelStrip, WhiteOnBlackInvertsOnlyTheStripsAndPaperGetsNoBackground) {
    Station(8);
    Label(5, "TLK05", "LST05");
    g_pConfig->SetKeyListenLabel(kStation, 1, 5);
    Open();
    view->SetWhiteOnBlack(true);
    QImage paper = Draw(true);
    EXPECT_TRUE(Find("LST05")->inverted);
    EXPECT_FALSE(Find("Main Window Selector Keys:")->inverted);
    // The first text drawn is the station heading, which stays black on white like the strip
    // titles.
    EXPECT_FALSE(view->LastTexts()[0].inverted);
    // Outside the strips the sheet is as it was: no page fill when printing.
    EXPECT_EQ(paper.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_EQ(paper.pixelColor(2500, 3200), QColor(Qt::green));
    // A box is filled black.
    const QRect cell = Find("LST05")->box;
    // The recorded box surrounds the text, not the whole cell, so a point 20 pixels to its left is
    // still inside the strip and shows the fill.
    EXPECT_EQ(paper.pixelColor(cell.left() - 20, cell.center().y()), QColor(Qt::black));

    QImage screen = Draw(false);
    EXPECT_NE(screen.pixelColor(1, 1), QColor(Qt::green));  // the workspace around the page
}

TEST_F(LabelStrip, ALongLabelIsDrawnSmallerUntilItFitsItsCell) {
    Station(8);
    Label(5, "WWWWW", "WWWWW");
    Label(6, "iiiii", "iiiii");
    g_pConfig->SetKeyListenLabel(kStation, 1, 5);
    g_pConfig->SetKeyListenLabel(kStation, 2, 6);
    Open();
    Draw(true);
    // The normal size is 10 points: 10 * 300 / 72 = 41.7, rounded to 42 pixels.
    const int base = int(std::lround(10.0 * 300 / 72));
    const auto* wide = Find("WWWWW");
    const auto* narrow = Find("iiiii");
    ASSERT_TRUE(wide && narrow);
    EXPECT_EQ(narrow->pixelHeight, base);
    EXPECT_LT(wide->pixelHeight, base);
    // The text may fill at most nine tenths of its cell, 180 of 200 pixels. Only the text that is
    // too wide shrinks; its narrow neighbour keeps the normal size.
    EXPECT_LT(wide->box.width(), 0.9 * 0.6667 * 300);
}

TEST_F(LabelStrip, ModuleStationsStartWithClearAndAnswerAndUnderlineKeysThatTalkAndListen) {
    Station(18);
    Label(5, "TLK05", "LST05");
    Label(6, "TLK06", "LST06");
    // Key 1 both listens and talks, so its listen text is underlined. Key 2 only talks, so its
    // text stays plain.
    g_pConfig->SetKeyListenLabel(kStation, 1, 5);
    g_pConfig->SetKeyTalkLabel(kStation, 1, 1, 6);
    g_pConfig->SetKeyTalkLabel(kStation, 2, 1, 6);
    Open();
    Draw(true);
    const auto* clear = Find("CLEAR");
    const auto* answer = Find("ANSWR");
    ASSERT_TRUE(clear && answer);
    EXPECT_NEAR(clear->box.center().x(), answer->box.center().x(), 1);
    EXPECT_LT(clear->box.top(), answer->box.top());
    ASSERT_NE(Find("LST05"), nullptr);
    EXPECT_TRUE(Find("LST05")->underlined);
    ASSERT_NE(Find("TLK06"), nullptr);
    EXPECT_FALSE(Find("TLK06")->underlined);
    // The expansion title is asked for to prove that it is missing, since this station was given
    // no panels.
    EXPECT_EQ(TitlesAmong({"Panelis Module: 1", "Panelis Module: 4", "Expansion Panel Module: 1"}),
              (std::vector<QString> {"Panelis Module: 1", "Panelis Module: 4"}));
    EXPECT_EQ(view->BoxesDrawn(), 8);
}

TEST_F(LabelStrip, SelectorStripsShowKey48WithTheLabelsOfKey63) {
    Station(16, 4);  // key 63 lies on the fourth panel
    Label(7, "TLK07", "LST07");
    g_pConfig->SetKeyTalkLabel(kStation, 63, 1, 7);
    Open();
    Draw(true);
    EXPECT_EQ(TitlesAmong({"Main Selector Keys:", "Expansion Selector Keys:"}),
              (std::vector<QString> {"Main Selector Keys:", "Expansion Selector Keys:"}));
    // Main: two groups (15 keys), expansion two groups, each an upper and a lower box.
    EXPECT_EQ(view->BoxesDrawn(), 8);
    // Key 48 is the last cell of the expansion's second upper box; key 64 the last lower one.
    const auto* shown = Find("TLK07");
    ASSERT_NE(shown, nullptr);
    // Cells are 0.6 inch wide here. The centre of the eighth is 7.5 cells from the margin: 150 +
    // 1350 = 1500 pixels.
    EXPECT_NEAR(shown->box.center().x(), 150 + 7.5 * 0.6 * 300, 2);
}

TEST_F(LabelStrip, TwentyFourKeyOperationMarksKeysThatOnlyTalkOrOnlyListen) {
    Station(11);
    g_pConfig->Set24KeyOperation(kStation);
    Label(5, "TLK05", "LST05");
    Label(6, "TLK06", "LST06");
    // Key 1 only talks and key 2 only listens. Each gets a word saying so, and the word for key 1
    // stands in the same column as its label.
    g_pConfig->SetKeyTalkLabel(kStation, 1, 1, 5);
    g_pConfig->SetKeyListenLabel(kStation, 2, 6);
    Open();
    Draw(true);
    ASSERT_NE(Find("talk"), nullptr);
    ASSERT_NE(Find("listen"), nullptr);
    EXPECT_NEAR(Find("talk")->box.center().x(), Find("TLK05")->box.center().x(), 1);
    // In this style a listen label shows its talk text.
    EXPECT_NE(Find("TLK06"), nullptr);
    EXPECT_EQ(Find("LST06"), nullptr);
}

TEST_F(LabelStrip, FocusFollowsThePageStationUnlessItHasNoPrintableKeys) {
    Station(8, 0, kStation);
    Station(6, 0, 4);  // keys on displays only, no panels
    Station(1, 0, 5);
    Open();
    EXPECT_EQ(view->Station(), kStation);
    pageStation = 4;
    view->OnSetFocus();
    // Station 4 has nothing to print, so the view stays on station 3. It still registers with the
    // application as the strip view and the last printable window.
    EXPECT_EQ(view->Station(), kStation);
    EXPECT_EQ(app->LabelStripView(), view);
    EXPECT_EQ(app->LastPrintView(), view);
    pageStation = 5;
    view->OnSetFocus();
    // Refusing station 4 does not stick: the next focus asks the page again and moves to station
    // 5.
    EXPECT_EQ(view->Station(), 5);
}

TEST_F(LabelStrip, FilePrintPrintsTheLastActivePreviewOnOnePageAndClosingForgetsIt) {
    Station(8, 1);
    InstallMapsAndStrips(*app);
    Open();
    view->OnSetFocus();
    platform::ScriptedPrinterChooser chooser;
    const std::string pdf = dir.file("strips.pdf");
    chooser.PrintTo(QString::fromStdString(pdf));
    // The command goes to the main view, not to the preview. It reaches the strips through the
    // last print view that OnSetFocus recorded.
    ASSERT_TRUE(View()->OnCommand(cmd::FilePrint));
    EXPECT_EQ(chooser.Calls(), 1);
    const auto facts = ReadPdf(pdf);
    EXPECT_EQ(facts.pages, 1);
    ASSERT_FALSE(facts.mediaBoxes.empty());
    // PDF boxes are in points, 72 to the inch, so 612 by 792 is 8.5 by 11 inches.
    EXPECT_EQ(facts.mediaBoxes[0], (std::vector<double> {0, 0, 612, 792}));
    EXPECT_TRUE(view->LastTexts().size() > 3);

    // Another printable window was active last: the preview is not printed.
    QWidget other;
    app->SetLastPrintView(&other);
    View()->OnCommand(cmd::FilePrint);
    // The count is still 1, so the printer was not even asked for.
    EXPECT_EQ(chooser.Calls(), 1);

    int closed = 0;
    view->SetClosedCallback([&] { ++closed; });
    // The view is made the last print view again so that its deletion has something to clear;
    // otherwise the final check would only be about the other window.
    app->SetLastPrintView(view);
    delete view;
    view = nullptr;
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(app->LabelStripView(), nullptr);
    EXPECT_EQ(app->LastPrintView(), nullptr);
}

TEST_F(LabelStrip, FilePrintPrintsOnThePaperChosenInPrintSetup) {
    Station(8, 1);
    InstallMapsAndStrips(*app);
    Open();
    view->OnSetFocus();
    testsupport::PlayedPrinters printers;
    testsupport::ShownDialogs dialogs;
    // Queued before the command runs, because the setup dialog holds up the command until it is
    // answered.
    dialogs.Then(testsupport::PickPdfPrinter(QPageSize::A4, QPageLayout::Landscape));
    ASSERT_TRUE(View()->OnCommand(cmd::PrintSetup));
    const std::string pdf = dir.file("strips.pdf");
    printers.printTo = QString::fromStdString(pdf);
    ASSERT_TRUE(View()->OnCommand(cmd::FilePrint));
    EXPECT_EQ(printers.formats, std::vector<QPrinter::OutputFormat>{QPrinter::PdfFormat});
    const auto facts = ReadPdf(pdf);
    EXPECT_EQ(facts.pages, 1);
    ASSERT_FALSE(facts.mediaBoxes.empty());
    // A4 on its side is 297 by 210 mm, which is 842 by 595 points. The size chosen in Print Setup
    // must reach a later File > Print.
    EXPECT_EQ(facts.mediaBoxes[0], (std::vector<double> {0, 0, 842, 595}));
}

TEST_F(LabelStrip, TheScreenShowsThePageScaledToTheWindowWidth) {
    Station(8);
    Open();
    const int client = view->viewport()->width();
    // Zoom is page units per screen pixel, so a larger value means a smaller picture. The page is
    // 2550 units wide with 200 added, and the value stops at 10: a width of 600 gives 4.58, and
    // anything below 275 gives 10.
    EXPECT_NEAR(view->Zoom(), std::min(10.0, (2550.0 + 200) / client), 0.01);
    view->resize(300, 400);
    // The viewport width is read again after the resize, and the zoom must have followed without a
    // new draw.
    EXPECT_NEAR(view->Zoom(), std::min(10.0, (2550.0 + 200) / view->viewport()->width()), 0.01);
}

}  // namespace
