// The print dialogs of the Qt printer chooser, played through the dialog
// runner: Print Setup offers a PDF file even without an installed printer,
// and what it chose is where later print dialogs start.
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include "platform/gui/PrintJob.h"
#include "platform/gui/PrinterChooser.h"
#include "tests/support/TempDir.h"

namespace {

struct SeenDialog {
    QString title;
    bool offersFile = false;
    QPrinter::OutputFormat format = QPrinter::NativeFormat;
    QString outputFile;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// Plays the user: notes how the dialog came up, then picks a PDF file (and
// landscape) or cancels after changing the printer.
class DialogPlayer {
public:
    DialogPlayer() {
        m_previous = platform::SetPrintDialogRunner([this](QPrintDialog& dialog) { return Play(dialog); });
    }
    ~DialogPlayer() { platform::SetPrintDialogRunner(std::move(m_previous)); }

    void PickPdf(const QString& path, bool landscape) { m_plays.push_back({path, landscape, true}); }
    void CancelAfterPicking(const QString& path) { m_plays.push_back({path, true, false}); }
    const std::vector<SeenDialog>& Seen() const { return m_seen; }

private:
    struct Move {
        QString path;
        bool landscape;
        bool accept;
    };
    int Play(QPrintDialog& dialog) {
        QPrinter* printer = dialog.printer();
        m_seen.push_back({dialog.windowTitle(), dialog.testOption(QAbstractPrintDialog::PrintToFile),
                          printer->outputFormat(), printer->outputFileName(), printer->pageLayout().orientation()});
        if (m_plays.empty()) return QDialog::Rejected;
        const Move play = m_plays.front();
        m_plays.erase(m_plays.begin());
        if (!play.path.isEmpty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(play.path);
        }
        printer->setPageOrientation(play.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        return play.accept ? QDialog::Accepted : QDialog::Rejected;
    }

    platform::PrintDialogRunner m_previous;
    std::vector<Move> m_plays;
    std::vector<SeenDialog> m_seen;
};

class PrintSetup : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    DialogPlayer player;
    platform::QtPrinterChooser chooser;
};

TEST_F(PrintSetup, OffersAPdfFileAndLaterPrintsStartFromWhatItChose) {
    const QString pdf = QString::fromStdString(dir.file("setup.pdf"));
    player.PickPdf(pdf, true);
    EXPECT_TRUE(chooser.Setup(nullptr));
    player.PickPdf(QString(), true);  // accepts as it comes up
    std::unique_ptr<QPrinter> printer = chooser.Choose(nullptr, {});
    ASSERT_NE(printer, nullptr);
    ASSERT_EQ(player.Seen().size(), 2u);
    EXPECT_EQ(player.Seen()[0].title, "Print Setup");
    EXPECT_TRUE(player.Seen()[0].offersFile);
    const SeenDialog& print = player.Seen()[1];
    EXPECT_TRUE(print.offersFile);
    EXPECT_EQ(print.format, QPrinter::PdfFormat);
    EXPECT_EQ(print.outputFile, pdf);
    EXPECT_EQ(print.orientation, QPageLayout::Landscape);

    platform::PrintJob job(std::move(printer));
    ASSERT_TRUE(job.StartDoc("page"));
    ASSERT_TRUE(job.StartPage());
    job.Painter()->drawText(100, 100, "x");
    ASSERT_TRUE(job.EndPage());
    ASSERT_TRUE(job.EndDoc());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == "%PDF");
}

TEST_F(PrintSetup, ACancelledSetupKeepsTheEarlierChoice) {
    const QString first = QString::fromStdString(dir.file("first.pdf"));
    player.PickPdf(first, false);
    ASSERT_TRUE(chooser.Setup(nullptr));
    player.CancelAfterPicking(QString::fromStdString(dir.file("second.pdf")));
    EXPECT_FALSE(chooser.Setup(nullptr));
    EXPECT_EQ(chooser.Choose(nullptr, {}), nullptr) << "a cancelled print dialog prints nothing";
    ASSERT_EQ(player.Seen().size(), 3u);
    EXPECT_EQ(player.Seen()[1].outputFile, first) << "the second setup starts from the first";
    EXPECT_EQ(player.Seen()[2].outputFile, first);
    EXPECT_EQ(player.Seen()[2].orientation, QPageLayout::Portrait);
}

}  // namespace
