#pragma once
// Moves of a user in File > Print Setup, for ShownDialogs: pick the PDF file
// printer, a paper and an orientation, then OK or Cancel. And the
// program's own printer chooser, fresh for a test, whose print dialog is
// played: it prints to the file the test names.
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/PrintSetupDialog.h"
#include "platform/gui/PrinterChooser.h"
#include "tests/support/ShownDialogs.h"

namespace testsupport {

inline ShownDialogs::Move PickPdfPrinter(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation,
                                         const QString& button = "OK") {
    return [paper, orientation, button](QDialog& shown) {
        auto* dialog = qobject_cast<platform::PrintSetupDialog*>(&shown);
        ASSERT_NE(dialog, nullptr) << "Print Setup shows its own dialog";
        dialog->PrinterBox()->setCurrentIndex(dialog->PdfPrinterIndex());
        const QString name = QPageSize(paper).name();
        const int at = dialog->PaperBox()->findText(name);
        ASSERT_GE(at, 0) << name.toStdString() << " is offered for a PDF file";
        dialog->PaperBox()->setCurrentIndex(at);
        (orientation == QPageLayout::Landscape ? dialog->LandscapeButton() : dialog->PortraitButton())->click();
        ShownDialogs::PressButton(shown, button);
    };
}

class PlayedPrinters {
public:
    PlayedPrinters() = default;
    ~PlayedPrinters() {
        platform::SetPrintDialogRunner(std::move(m_runner));
        platform::SetPrinterChooser(m_previous);
    }
    PlayedPrinters(const PlayedPrinters&) = delete;
    PlayedPrinters& operator=(const PlayedPrinters&) = delete;

    QString printTo;  // the file the print dialog is given
    // The output format each print dialog came up with.
    std::vector<QPrinter::OutputFormat> formats;

private:
    platform::QtPrinterChooser m_chooser;
    platform::PrinterChooser* m_previous = platform::SetPrinterChooser(&m_chooser);
    platform::PrintDialogRunner m_runner = platform::SetPrintDialogRunner([this](QPrintDialog& dialog) {
        formats.push_back(dialog.printer()->outputFormat());
        dialog.printer()->setOutputFileName(printTo);
        return int(QDialog::Accepted);
    });
};

}  // namespace testsupport
