// The Qt printer chooser: File > Print Setup chooses a printer, its paper and
// orientation in a dialog of its own, played as the user would; the print
// dialog that a later print brings up is played through the dialog runner.
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include "platform/gui/PrintJob.h"
#include "platform/gui/PrinterChooser.h"
#include "tests/diagnostics/PdfCheck.h"
#include "tests/support/PrintSetupMoves.h"
#include "tests/support/ShownDialogs.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::PickPdfPrinter;
using testsupport::ShownDialogs;

// How a print dialog came up.
struct SeenPrint {
    QPrinter::OutputFormat format = QPrinter::NativeFormat;
    QPageSize paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// Plays the print dialog: notes how it came up, then types a file name and
// prints (or cancels when no file is queued).
class PrintDialogPlayer {
public:
    PrintDialogPlayer() {
        m_previous = platform::SetPrintDialogRunner([this](QPrintDialog& dialog) { return Play(dialog); });
    }
    ~PrintDialogPlayer() { platform::SetPrintDialogRunner(std::move(m_previous)); }
    void PrintTo(const QString& path) { m_files.push_back(path); }
    const std::vector<SeenPrint>& Seen() const { return m_seen; }

private:
    int Play(QPrintDialog& dialog) {
        QPrinter* printer = dialog.printer();
        m_seen.push_back({printer->outputFormat(), printer->pageLayout().pageSize(), printer->pageLayout().orientation()});
        if (m_files.empty()) return QDialog::Rejected;
        printer->setOutputFileName(m_files.front());
        m_files.erase(m_files.begin());
        return QDialog::Accepted;
    }

    platform::PrintDialogRunner m_previous;
    std::vector<QString> m_files;
    std::vector<SeenPrint> m_seen;
};

class PrintSetup : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    ShownDialogs dialogs;
    platform::QtPrinterChooser chooser;
};

// Print Setup once asked whether to overwrite print.pdf, in the folder the
// program runs in or the home folder; there is one here in both.
TEST_F(PrintSetup, OkChoosesWithoutPrintingOrAskingForAFile) {
    const QString folder = QString::fromStdString(dir.path().string());
    QFile old(folder + "/print.pdf");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const QString home = qEnvironmentVariable("HOME");
    const QString current = QDir::currentPath();
    qputenv("HOME", folder.toLocal8Bit());
    QDir::setCurrent(folder);

    dialogs.Then(&ShownDialogs::PressDefault);
    const bool chosen = chooser.Setup(nullptr);

    qputenv("HOME", home.toLocal8Bit());
    QDir::setCurrent(current);
    EXPECT_TRUE(chosen);
    QStringList titles;
    for (const ShownDialogs::Seen& seen : dialogs.All()) titles.push_back(seen.title);
    EXPECT_EQ(titles.size(), 1) << "dialogs shown: " << titles.join(", ").toStdString();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], "Print Setup");
    QStringList buttons = dialogs.All()[0].buttons;
    buttons.sort();
    EXPECT_EQ(buttons.join(", ").toStdString(), "Cancel, OK");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"print.pdf"});
}

// Later prints, with their print dialog played.
class PrintAfterSetup : public PrintSetup {
protected:
    // Prints one page through the chooser into a file; its pages as read back.
    pdfcheck::Document PrintPage(const std::string& name) {
        const std::string path = dir.file(name);
        print.PrintTo(QString::fromStdString(path));
        std::unique_ptr<QPrinter> printer = chooser.Choose(nullptr, {});
        if (!printer) return {};
        platform::PrintJob job(std::move(printer));
        if (!job.StartDoc("page") || !job.StartPage()) return {};
        job.Painter()->drawText(100, 100, "x");
        job.EndPage();
        job.EndDoc();
        return pdfcheck::Read(path);
    }

    PrintDialogPlayer print;
};

TEST_F(PrintAfterSetup, ThePaperAndOrientationChosenAreWhatTheNextPrintUses) {
    struct Case {
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        double width, height;  // points
    };
    const Case cases[] = {
        {QPageSize::A4, QPageLayout::Landscape, 842, 595},
        {QPageSize::Legal, QPageLayout::Portrait, 612, 1008},
        {QPageSize::A5, QPageLayout::Landscape, 595, 420},
        {QPageSize::Letter, QPageLayout::Portrait, 612, 792},
    };
    for (const Case& c : cases) {
        const QString name = QPageSize(c.paper).name();
        SCOPED_TRACE(name.toStdString());
        dialogs.Then(PickPdfPrinter(c.paper, c.orientation));
        ASSERT_TRUE(chooser.Setup(nullptr));
        const pdfcheck::Document pdf = PrintPage("paper" + std::to_string(int(c.paper)) + ".pdf");
        ASSERT_EQ(pdf.pages.size(), 1u);
        EXPECT_NEAR(pdf.pages[0].width, c.width, 1);
        EXPECT_NEAR(pdf.pages[0].height, c.height, 1);
        const SeenPrint& seen = print.Seen().back();
        EXPECT_EQ(seen.format, QPrinter::PdfFormat);
        EXPECT_EQ(seen.paper.id(), c.paper);
        EXPECT_EQ(seen.orientation, c.orientation);
    }
}

TEST_F(PrintAfterSetup, CancelChangesNothing) {
    // Cancelled before anything was chosen: prints start as they always did.
    platform::QtPrinterChooser untouched;
    std::unique_ptr<QPrinter> before = untouched.Choose(nullptr, {});
    dialogs.Then(PickPdfPrinter(QPageSize::Legal, QPageLayout::Landscape, "Cancel"));
    EXPECT_FALSE(chooser.Setup(nullptr));
    EXPECT_EQ(chooser.Choose(nullptr, {}), nullptr) << "a cancelled print dialog prints nothing";
    ASSERT_EQ(print.Seen().size(), 2u);
    EXPECT_EQ(print.Seen()[1].format, print.Seen()[0].format);
    EXPECT_TRUE(print.Seen()[1].paper.isEquivalentTo(print.Seen()[0].paper));
    EXPECT_EQ(print.Seen()[1].orientation, print.Seen()[0].orientation);

    // Cancelled after a choice: the choice stays, and the dialog starts from it.
    dialogs.Then(PickPdfPrinter(QPageSize::A5, QPageLayout::Landscape));
    ASSERT_TRUE(chooser.Setup(nullptr));
    QString shownPaper;
    bool shownLandscape = false;
    dialogs.Then([&](QDialog& shown) {
        auto* dialog = qobject_cast<platform::PrintSetupDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        shownPaper = dialog->PaperBox()->currentText();
        shownLandscape = dialog->LandscapeButton()->isChecked();
        EXPECT_EQ(dialog->PrinterBox()->currentIndex(), dialog->PdfPrinterIndex());
        PickPdfPrinter(QPageSize::Letter, QPageLayout::Portrait, "Cancel")(shown);
    });
    EXPECT_FALSE(chooser.Setup(nullptr));
    EXPECT_EQ(shownPaper, QPageSize(QPageSize::A5).name());
    EXPECT_TRUE(shownLandscape);
    const pdfcheck::Document pdf = PrintPage("kept.pdf");
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_NEAR(pdf.pages[0].width, 595, 1);
    EXPECT_NEAR(pdf.pages[0].height, 420, 1);
}

}  // namespace
