// Printing the picture, or a slice of it, into an area of a page: what lands
// where on the page, that the page's clip holds, and real PDF output whose
// page count and paper size are read back from the file.
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "controls/MDrawPro.h"
#include "platform/gui/PrintJob.h"
#include "platform/gui/PrinterChooser.h"
#include "tests/support/TempDir.h"

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kWhite = 0xFFFFFFFF;

class DrawPrint : public ::testing::Test {
protected:
    void SetUp() override { draw.resize(400, 400); }

    void AddFilledRect(int l, int t, int r, int b, platform::ColorRef colour) {
        draw.AddObject(CMDrawPro::kRectangle, l, t, r, b);
        draw.SetFillColor(colour);
        draw.SetLineColor(colour);
        draw.SetSelected(false);
    }

    void SetArea(int left, int top, int width, int height) {
        draw.SetPrintLeft(left);
        draw.SetPrintTop(top);
        draw.SetPrintWidth(width);
        draw.SetPrintHeight(height);
    }

    static QImage Page(int width, int height) {
        QImage page(width, height, QImage::Format_ARGB32);
        page.fill(Qt::white);
        return page;
    }

    CMDrawPro draw;
};

TEST_F(DrawPrint, PictureIsScaledIntoThePrintArea) {
    AddFilledRect(0, 0, 500, 500, 0x0000FF);  // red, upper-left quarter
    QImage page = Page(300, 300);
    {
        QPainter painter(&page);
        draw.SetCurrentObject(CMDrawPro::kPage);
        SetArea(50, 20, 200, 100);  // stretched: 1000 units -> 200 x 100 pixels
        draw.SetPrintDC(&painter);
    }
    EXPECT_EQ(page.pixel(60, 30), kRed);
    EXPECT_EQ(page.pixel(140, 60), kRed);
    EXPECT_EQ(page.pixel(160, 60), kWhite);  // right half of the area
    EXPECT_EQ(page.pixel(100, 80), kWhite);  // lower half
    EXPECT_EQ(page.pixel(40, 30), kWhite);   // left of the area
}

TEST_F(DrawPrint, SliceWithNegativeTopPrintsTheLowerPartWithinThePageClip) {
    draw.SetPictureHeight(2000);
    AddFilledRect(0, 1500, 1000, 1600, 0x0000FF);  // a band in the lower half
    AddFilledRect(0, 100, 1000, 200, 0x0000FF);    // a band in the upper half
    // The whole picture is 400 pixels high; the page shows its lower half.
    QImage page = Page(200, 200);
    {
        QPainter painter(&page);
        painter.setClipRect(0, 0, 200, 150);
        SetArea(0, -200, 200, 400);
        draw.SetPrintDC(&painter);
    }
    // Picture y 1500-1600 lands on rows 300-320 of the area, 100-120 of the page.
    EXPECT_EQ(page.pixel(100, 110), kRed);
    EXPECT_EQ(page.pixel(100, 90), kWhite);
    EXPECT_EQ(page.pixel(100, 130), kWhite);
    // Nothing of the upper band, which lies above the page (the band's own
    // edge may blend into the row above it).
    for (int y = 0; y < 98; ++y)
        ASSERT_EQ(page.pixel(100, y), kWhite) << y;

    // The same slice with the clip above the band leaves the band out.
    QImage clipped = Page(200, 200);
    {
        QPainter painter(&clipped);
        painter.setClipRect(0, 0, 200, 100);
        draw.SetPrintDC(&painter);
    }
    EXPECT_EQ(clipped.pixel(100, 110), kWhite);
}

TEST_F(DrawPrint, ProportionalScaleModeKeepsTheVerticalMappingOfATallPicture) {
    draw.SetScaleMode(1);
    draw.SetPictureHeight(2000);
    AddFilledRect(0, 1000, 1000, 1100, 0x0000FF);
    QImage page = Page(400, 200);
    {
        QPainter painter(&page);
        SetArea(0, 0, 400, 200);  // 0.1 pixel per unit vertically limits
        draw.SetPrintDC(&painter);
    }
    EXPECT_EQ(page.pixel(200, 105), kRed);
    EXPECT_EQ(page.pixel(200, 95), kWhite);
    // 1000 units wide at 0.1 pixel per unit, centred: columns 150-250.
    EXPECT_EQ(page.pixel(140, 105), kWhite);
    EXPECT_EQ(page.pixel(160, 105), kRed);
}

TEST_F(DrawPrint, SelectionMarksShowOnScreenButNeverOnPaper) {
    draw.AddObject(CMDrawPro::kRectangle, 200, 200, 800, 800);
    draw.SetFillColor(0xFFFFFF);
    draw.SetLineColor(0xFFFFFF);  // left selected
    auto hasDark = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 64)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasDark(draw.grab().toImage()));
    QImage page = Page(200, 200);
    {
        QPainter painter(&page);
        SetArea(0, 0, 200, 200);
        draw.SetPrintDC(&painter);
    }
    EXPECT_FALSE(hasDark(page));
    draw.SetSelected(false);
    EXPECT_FALSE(hasDark(draw.grab().toImage()));
}

TEST_F(DrawPrint, NothingIsPrintedWithoutAnAreaOrAnActivePainter) {
    AddFilledRect(0, 0, 1000, 1000, 0x0000FF);
    QImage page = Page(50, 50);
    {
        QPainter painter(&page);
        SetArea(0, 0, 0, 50);
        EXPECT_FALSE(draw.Control()->Print(&painter));
    }
    EXPECT_EQ(page.pixel(10, 10), kWhite);
    QPainter idle;
    SetArea(0, 0, 50, 50);
    EXPECT_FALSE(draw.Control()->Print(&idle));
    EXPECT_FALSE(draw.Control()->Print(nullptr));
}

struct PdfFacts {
    int pages = 0;
    std::vector<std::vector<double>> mediaBoxes;
};

PdfFacts ReadPdf(const std::string& path) {
    const std::string bytes = testsupport::ReadFile(path);
    PdfFacts facts;
    static const std::regex page(R"(/Type\s*/Page(?![s\w]))");
    facts.pages = int(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page),
                                    std::sregex_iterator()));
    static const std::regex box(R"(/MediaBox\s*\[\s*([^\]]*?)\s*\])");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), box);
         it != std::sregex_iterator(); ++it)
    {
        std::istringstream numbers((*it)[1]);
        std::vector<double> box;
        for (double v; numbers >> v;)
            box.push_back(v);
        facts.mediaBoxes.push_back(box);
    }
    return facts;
}

TEST_F(DrawPrint, TallPictureSlicedOverPdfPagesGivesOnePagePerSliceOnLetterPaper) {
    testsupport::TempDir dir;
    const std::string path = dir.file("map.pdf");
    // A picture 3.5 pages high, printed slice by slice the way the detailed
    // map pages its rows.
    draw.SetScaleMode(1);
    draw.SetPictureHeight(3500);
    for (int y = 0; y < 3500; y += 100)
        AddFilledRect(100, y + 20, 900, y + 80, 0x808080);

    platform::PrintJob job(platform::MakePdfPrinter(QString::fromStdString(path)));
    const platform::PrinterCaps caps = job.Caps();
    ASSERT_EQ(caps.dpiY, 300);
    EXPECT_EQ(caps.physicalWidth, 2550);  // 8.5 in
    EXPECT_EQ(caps.physicalHeight, 3300);  // 11 in
    EXPECT_EQ(caps.physicalOffsetX, 75);   // a quarter inch
    const int pageHeight = caps.physicalHeight - 2 * caps.physicalOffsetY;
    const int pictureHeight = pageHeight * 35 / 10;
    ASSERT_TRUE(job.StartDoc(QString()));
    int sliced = 0;
    for (int e = 0; e < pictureHeight; e += pageHeight) {
        ASSERT_TRUE(job.StartPage());
        QPainter* painter = job.Painter();
        painter->save();
        painter->setClipRect(0, 0, caps.physicalWidth - 2 * caps.physicalOffsetX, pageHeight);
        draw.SetCurrentObject(CMDrawPro::kPage);
        draw.SetPrintHeight(pictureHeight);
        draw.SetPrintWidth(caps.physicalWidth - 2 * caps.physicalOffsetX);
        draw.SetPrintTop(-e);
        draw.SetPrintLeft(int(draw.GetPrintScale() * caps.physicalOffsetX * 0.001f));
        draw.SetPrintDC(painter);
        painter->restore();
        ASSERT_TRUE(job.EndPage());
        ++sliced;
    }
    ASSERT_TRUE(job.EndDoc());
    EXPECT_EQ(sliced, 4);

    const PdfFacts facts = ReadPdf(path);
    EXPECT_EQ(facts.pages, 4);
    ASSERT_FALSE(facts.mediaBoxes.empty());
    for (const std::vector<double>& box : facts.mediaBoxes)
        EXPECT_EQ(box, (std::vector<double>{0, 0, 612, 792}));
}

TEST_F(DrawPrint, LinkMapPrintIsOnePageOfTheChosenPaper) {
    testsupport::TempDir dir;
    const std::string path = dir.file("linkmap.pdf");
    platform::ScriptedPrinterChooser chooser;
    chooser.PrintTo(QString::fromStdString(path));
    AddFilledRect(443, 775, 558, 925, 0x828282);

    platform::PrintJob job(platform::ChoosePrinter(nullptr, {}));
    ASSERT_NE(job.Printer(), nullptr);
    job.Printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                             QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    const platform::PrinterCaps caps = job.Caps();
    ASSERT_TRUE(job.StartDoc(QString()));
    ASSERT_TRUE(job.StartPage());
    draw.SetCurrentObject(CMDrawPro::kPage);
    SetArea(0, 0, int(8.25 * caps.dpiX), 5 * caps.dpiY);
    draw.SetPrintDC(job.Painter());
    ASSERT_TRUE(job.EndPage());
    ASSERT_TRUE(job.EndDoc());

    const PdfFacts facts = ReadPdf(path);
    EXPECT_EQ(facts.pages, 1);
    ASSERT_FALSE(facts.mediaBoxes.empty());
    // A4 landscape, in points.
    EXPECT_EQ(facts.mediaBoxes.front(), (std::vector<double>{0, 0, 842, 595}));
}

TEST_F(DrawPrint, CancelledOrUnscriptedPrinterChoiceGivesNoPrinter) {
    platform::ScriptedPrinterChooser chooser;
    chooser.Cancel();
    EXPECT_EQ(platform::ChoosePrinter(nullptr, {false, false, false}), nullptr);
    EXPECT_EQ(platform::ChoosePrinter(nullptr), nullptr);
    EXPECT_EQ(chooser.Calls(), 2);

    platform::PrintJob none(nullptr);
    EXPECT_FALSE(none.StartDoc(QString()));
    EXPECT_FALSE(none.StartPage());
    EXPECT_FALSE(none.EndDoc());
}

}  // namespace
