// The Reports dialog, the report window it opens and printing that window
// through File > Print, on a started application.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "diagnostics/DiagnosticsInstall.h"
#include "diagnostics/ReportText.h"
#include "diagnostics/ReportView.h"
#include "diagnostics/ReportsDlg.h"
#include "model/CodeTables.h"
#include "platform/gui/PrinterChooser.h"
#include "tests/app/AppFixture.h"
#include "tests/diagnostics/PdfCheck.h"
#include "tests/support/PrintSetupMoves.h"
#include "tests/support/ShownDialogs.h"

namespace {

// Follows a report from the section boxes to paper: CReportsDlg writes the ticked sections into a
// CReportView, a top-level window that outlives the dialog, and the application remembers it as
// the current report and as the target of File > Print. Printing goes through that command, which
// needs InstallReportsAndStatus first, or straight through the window's PrintTo. Messages land in
// boxes, printed files in dir, where the tests read page sizes, text heights and page counts back.
// TearDown deletes the report windows still open before the base class takes the application down.
class Reports : public AppTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CReportView*>(w)) delete w;
        AppTest::TearDown();
    }
    // toPlainText separates lines by a bare newline, so expected texts have no carriage returns.
    static std::string Text(CReportView* view) { return view->toPlainText().toStdString(); }
};

TEST_F(Reports, OpeningTicksEverySectionAndTheButtonsSetThemAll) {
    CReportsDlg dlg(Frame());
    dlg.OnInitDialog();
    for (int s = 0; s < kReportSectionCount; ++s) EXPECT_TRUE(dlg.CheckBox(s)->isChecked()) << s;
    EXPECT_EQ(dlg.CheckBox(kReportTitlePage)->text(), "Title Page");
    EXPECT_EQ(dlg.CheckBox(kReportStationKeyAssignments)->text(), "Station Key Assignments");
    dlg.OnDeselectAll();
    for (int s = 0; s < kReportSectionCount; ++s) EXPECT_FALSE(dlg.CheckBox(s)->isChecked()) << s;
    // Starts from all boxes cleared, as ticking boxes that were already ticked would show nothing.
    dlg.OnSelectAll();
    for (int s = 0; s < kReportSectionCount; ++s) EXPECT_TRUE(dlg.CheckBox(s)->isChecked()) << s;
}

TEST_F(Reports, OkWritesTheTickedSectionsIntoANewReportWindow) {
    g_pConfig->SetTemplateFileName("");
    CReportsDlg dlg(Frame());
    dlg.OnInitDialog();
    // Opening ticks everything, so the boxes are cleared before the one wanted is set.
    dlg.OnDeselectAll();
    dlg.CheckBox(kReportTitlePage)->setChecked(true);
    dlg.OnOK();
    auto* view = qobject_cast<CReportView*>(app->ReportView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(app->LastPrintView(), view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(Text(view), "\n\n*** Orvanta 3 Configuration Report ***\n\nConfiguration File:   ");
    EXPECT_EQ(view->windowTitle().trimmed(), "Report");
    EXPECT_EQ(view->TextFont().family(), "Courier New Katakana");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// 100 stations with panels and 100 4-wire ports with local setups: far more
// text than an edit control of old could take.
void FillFullFrame(CConfigImage& image) {
    namespace fn = model::portfn;
    for (int p = 1; p <= 200; ++p) {
        const bool station = p <= 100;
        image.SetPortFunction(p, station ? fn::Vks720 : fn::FourWire);
        if (station) {
            image.SetExpansionPanelCount(p, 2);
            image.SetAssignmentPanelCount(p, 2);
        }
        // Starts at p % 10 + 1 and goes in steps of 10, which gives 20 ports for each p: 1 gets 2,
        // 12 up to 192, and 200 gets 1, 11 up to 191. A port never lists itself, since the last
        // digits differ by one.
        for (int other = p % 10 + 1; other <= 200; other += 10) image.SetForceListen(p, other);
    }
}

TEST_F(Reports, AFullFrameReportIsShownWhole) {
    CConfigImage& image = *g_pConfig;
    FillFullFrame(image);
    std::string expected;
    // Writes the same sections straight from CReportText, as the yardstick for what the window
    // must hold.
    CReportText(image, [&](const std::string& piece) { expected += piece; }).WriteSections({
        true, true, true, true, true, true, true, true, true, true});
    ASSERT_GT(expected.size(), 200000u);

    CReportsDlg dlg(Frame());
    dlg.OnInitDialog();
    CReportView* view = dlg.GenerateReport(0);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(app->ReportView(), view);
    EXPECT_FALSE(view->IsTooLarge());
    // TextLength counts both characters of a line end, so it is compared before the carriage
    // returns are removed; the window's plain text has none, so that comparison comes after.
    EXPECT_EQ(view->TextLength(), qsizetype(expected.size()));
    expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
    // EXPECT_TRUE rather than EXPECT_EQ keeps a mismatch from printing over 200000 characters
    // twice.
    EXPECT_TRUE(Text(view) == expected) << "the window holds the report, its last line included";
    EXPECT_EQ(view->textCursor().position(), 0) << "caret on the first line";
    EXPECT_EQ(view->verticalScrollBar()->value(), 0) << "the window shows the report's top";
}

TEST_F(Reports, AReportTheWindowCannotHoldIsDiscardedWithAMessage) {
    CReportsDlg dlg(Frame());
    dlg.OnInitDialog();
    CReportView* view = dlg.GenerateReport(1);  // the firmware report's way: the caller writes
    ASSERT_NE(view, nullptr);
    // Room for 10: 6 fit, 6 + 5 = 11 do not. The single c would make 7 and fit, yet it is refused
    // because a piece before it is already missing.
    view->SetCapacity(10);
    view->AppendText(std::string(6, 'a'));
    view->AppendText(std::string(5, 'b'));  // does not fit
    view->AppendText("c");                  // nothing follows a piece left out
    EXPECT_TRUE(view->IsTooLarge());
    EXPECT_EQ(view->TextLength(), 6);
    EXPECT_EQ(Text(view), "aaaaaa");
    EXPECT_EQ(dlg.FinishReport(), nullptr);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string> {kReportTooLargeMessage});
    EXPECT_EQ(app->ReportView(), nullptr);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<CReportView*>(w), nullptr);
}

TEST_F(Reports, LineEndsCountTwiceAndShowAsOneBreak) {
    CReportView lines;
    lines.AppendText("x\r\ny");
    // x, carriage return, newline and y make 4; two more reach 6, which shows that the capacity
    // itself is still allowed.
    EXPECT_EQ(lines.TextLength(), 4);
    EXPECT_EQ(lines.toPlainText(), "x\ny");
    lines.SetCapacity(6);
    lines.AppendText("\r\n");  // exactly full
    EXPECT_FALSE(lines.IsTooLarge());
    EXPECT_EQ(lines.TextLength(), 6);
}

TEST_F(Reports, KatakanaBytesShowAsHalfWidthKatakana) {
    CReportView view;
    // Bytes 0xA1 to 0xDF map to U+FF61 onwards, so 0xB6 is 0xFF61 + 0x15 = U+FF76. 0xE9 lies
    // beyond that range and stays U+00E9.
    view.AppendText("ST \xB6\xC5 \xA6\xDF\r\n\xE9");
    EXPECT_EQ(view.toPlainText(), QString::fromUtf16(u"ST \uFF76\uFF85 \uFF66\uFF9F\n\u00E9"));
}

TEST_F(Reports, FontHeightFollowsTheScreenResolution) {
    // Points times resolution over 72, rounded to the nearest: 960 / 72 = 13.3 gives 13, 1200 / 72
    // = 16.7 gives 17. Negative, as Windows font heights are when they mean character height and
    // not cell height.
    EXPECT_EQ(CReportView::FontPixelHeight(96, 10), -13);
    EXPECT_EQ(CReportView::FontPixelHeight(120, 10), -17);
}

TEST_F(Reports, ClickingAReportWindowMakesItTheTargetOfPrint) {
    CReportsDlg first(Frame()), second(Frame());
    first.OnInitDialog();
    second.OnInitDialog();
    CReportView* a = first.GenerateReport(0);
    CReportView* b = second.GenerateReport(0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(app->LastPrintView(), b);
    // Mouse events of a scroll area arrive at its viewport, so the click goes there and not to the
    // window itself.
    QTest::mouseClick(a->viewport(), Qt::LeftButton);
    EXPECT_EQ(app->LastPrintView(), a);
    EXPECT_EQ(app->ReportView(), a);
    delete a;
    EXPECT_EQ(app->ReportView(), nullptr) << "cleared even though another report window is open";
    EXPECT_EQ(app->LastPrintView(), nullptr);
}

TEST_F(Reports, FilePrintPrintsTheReportWindowToTheChosenPrinter) {
    InstallReportsAndStatus(*app);
    CReportsDlg dlg(Frame());
    dlg.OnInitDialog();
    ASSERT_NE(dlg.GenerateReport(0), nullptr);
    EXPECT_TRUE(Enabled(cmd::FilePrint));

    platform::ScriptedPrinterChooser chooser;
    const std::string pdf = dir.file("report.pdf");
    chooser.PrintTo(QString::fromStdString(pdf));
    ASSERT_TRUE(Frame()->RunCommand(cmd::FilePrint));
    EXPECT_EQ(chooser.Calls(), 1);
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == "%PDF");
    EXPECT_GT(file.size(), 2000);

    // A cancelled print dialog prints nothing.
    chooser.Cancel();
    ASSERT_TRUE(Frame()->RunCommand(cmd::FilePrint));
    EXPECT_EQ(chooser.Calls(), 2);

    // With no report window the command does nothing.
    delete app->ReportView();
    EXPECT_FALSE(Enabled(cmd::FilePrint));
}

// The printer of File > Print Setup, with its paper and orientation, is the
// one File > Print prints the report window on; a cancelled setup keeps it.
TEST_F(Reports, FilePrintUsesThePrinterChosenInPrintSetup) {
    InstallReportsAndStatus(*app);
    CReportsDlg dlg(Frame());
    dlg.OnInitDialog();
    ASSERT_NE(dlg.GenerateReport(0), nullptr);

    testsupport::PlayedPrinters printers;
    testsupport::ShownDialogs dialogs;
    // Uses EXPECT_TRUE because ASSERT macros return without a value and cannot be used in a lambda
    // that returns a document.
    auto printPages = [&](const std::string& name) {
        printers.printTo = QString::fromStdString(dir.file(name));
        EXPECT_TRUE(Frame()->RunCommand(cmd::FilePrint));
        return pdfcheck::Read(dir.file(name));
    };

    // The answer is queued before the command runs, because Print Setup blocks until its dialog is
    // closed.
    dialogs.Then(testsupport::PickPdfPrinter(QPageSize::A5, QPageLayout::Landscape));
    ASSERT_TRUE(Frame()->RunCommand(cmd::PrintSetup));
    const pdfcheck::Document chosen = printPages("chosen.pdf");
    // Legal portrait is picked and then cancelled; had it been taken over, the second file would
    // measure 612 by 1008 points.
    dialogs.Then(testsupport::PickPdfPrinter(QPageSize::Legal, QPageLayout::Portrait, "Cancel"));
    ASSERT_TRUE(Frame()->RunCommand(cmd::PrintSetup));
    const pdfcheck::Document kept = printPages("kept.pdf");

    EXPECT_EQ(dialogs.All().size(), 2u) << "only the two Print Setup dialogs came up";
    EXPECT_EQ(printers.formats, (std::vector<QPrinter::OutputFormat>{QPrinter::PdfFormat, QPrinter::PdfFormat}));
    for (const pdfcheck::Document* pdf : {&chosen, &kept}) {
        ASSERT_FALSE(pdf->pages.empty());
        for (const pdfcheck::Page& page : pdf->pages) {
            // A5 landscape is 210 by 148 mm, in points 595.3 by 419.5, hence the tolerance of 1.
            EXPECT_NEAR(page.width, 595, 1);
            EXPECT_NEAR(page.height, 420, 1);
        }
    }
}

TEST_F(Reports, APrintedReportRunsOverPagesAtTheWindowsFontSize) {
    InstallReportsAndStatus(*app);
    FillFullFrame(*g_pConfig);
    CReportsDlg dlg(Frame());
    dlg.OnInitDialog();
    CReportView* view = dlg.GenerateReport(0);
    ASSERT_NE(view, nullptr);
    const int lines = view->document()->blockCount();
    ASSERT_GT(lines, 1000);

    platform::ScriptedPrinterChooser chooser;
    const std::string path = dir.file("report.pdf");
    chooser.PrintTo(QString::fromStdString(path));
    ASSERT_TRUE(Frame()->RunCommand(cmd::FilePrint));
    const pdfcheck::Document pdf = pdfcheck::Read(path);
    ASSERT_FALSE(pdf.pages.empty());

    // The window's font on paper: its pixel height at the screen's resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Example: 13 pixels at 96 dots per inch are 13 * 72 / 96 = 9.75 points.
    const double points = view->TextFont().pixelSize() * 72.0 / screen->logicalDotsPerInchY();
    for (std::size_t i = 0; i < pdf.pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        for (double h : pdf.pages[i].textHeights) EXPECT_NEAR(h, points, 0.25);
    }
    const auto withText = std::count_if(pdf.pages.begin(), pdf.pages.end(),
                                        [](const pdfcheck::Page& p) { return !p.textHeights.empty(); });
    EXPECT_GE(withText * 10, qsizetype(pdf.pages.size()) * 9) << "pages carry the report's text";
    // Lines at least as far apart as the font is high, on pages no taller
    // than the paper: the page count follows.
    const double paper = 11 * 72;
    // With 1000 lines of 9.75 points, 9750 / 792 = 12.3, so at least 13 pages; the upper bound is
    // then 27, which leaves room for margins and line spacing.
    const int fewest = static_cast<int>(std::ceil(lines * points / paper));
    EXPECT_GE(int(pdf.pages.size()), fewest);
    EXPECT_LE(int(pdf.pages.size()), 2 * fewest + 1) << "pages are filled";
}

TEST_F(Reports, APageRangePrintsItsPagesAndOnePastTheEndPrintsNothing) {
    FillFullFrame(*g_pConfig);
    CReportsDlg dlg(Frame());
    dlg.OnInitDialog();
    dlg.OnDeselectAll();
    dlg.CheckBox(kReportFrameAndSystem)->setChecked(true);
    CReportView* view = dlg.GenerateReport(0);
    ASSERT_NE(view, nullptr);

    auto print = [&](int from, int to, const std::string& name, bool& printed) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.file(name)));
        // A from of 0 leaves the printer's range alone, which prints the whole report.
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        printed = view->PrintTo(printer);
    };
    bool printed = false;
    print(0, 0, "all.pdf", printed);
    ASSERT_TRUE(printed);
    const int pages = int(pdfcheck::Read(dir.file("all.pdf")).pages.size());
    ASSERT_GE(pages, 3) << "the section runs over a few pages";

    struct Case {
        int from, to;
        int expected;  // pages printed; 0: nothing, and the print says so
    };
    // With 3 pages in all: 2-3 prints two, 3-7 is cut to page 3, and 4-8 starts past the end and
    // prints nothing.
    for (const Case& c : {Case{2, 3, 2}, Case{pages, pages + 4, 1}, Case{pages + 1, pages + 4, 0}}) {
        SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
        // Named after the first page of the range. With at least 3 pages the three names differ,
        // so the check that no file exists for the last range is not misled by an earlier print.
        const std::string name = "range" + std::to_string(c.from) + ".pdf";
        print(c.from, c.to, name, printed);
        EXPECT_EQ(printed, c.expected > 0);
        if (c.expected > 0) EXPECT_EQ(int(pdfcheck::Read(dir.file(name)).pages.size()), c.expected);
        else EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.file(name)))) << "no blank page";
    }
}

TEST_F(Reports, MenuCommandRunsTheDialog) {
    InstallReportsAndStatus(*app);
    // Queued before the command, because RunCommand does not return while the dialog is open; the
    // timer fires inside the dialog's own event loop and answers it there.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<CReportsDlg*>(w); dlg && dlg->isVisible()) {
                dlg->OnDeselectAll();
                dlg->CheckBox(kReportLabelsAndDescriptions)->setChecked(true);
                dlg->OnOK();
            }
    });
    ASSERT_TRUE(Frame()->RunCommand(cmd::Reports));
    auto* view = qobject_cast<CReportView*>(app->ReportView());
    ASSERT_NE(view, nullptr);
    // rfind from position 0 can match at the start alone, so this tests the beginning of the text
    // without searching the rest; a failure prints 80 characters.
    EXPECT_EQ(Text(view).rfind("\n\n*** Labels and Descriptions ***\n\nIndex", 0), 0u) << Text(view).substr(0, 80);
    // While a report window is open the report commands are greyed.
    EXPECT_FALSE(Enabled(cmd::Reports));
    EXPECT_FALSE(Enabled(cmd::FirmwareVersionReport));
}

}  // namespace
