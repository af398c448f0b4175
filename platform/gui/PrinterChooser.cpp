#include "platform/gui/PrinterChooser.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/gui/PrintJob.h"

namespace platform {

namespace {
PrinterChooser* g_chooser = nullptr;
}

std::unique_ptr<QPrinter> QtPrinterChooser::Choose(QWidget* parent,
                                                   const PrintDialogOptions& options) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString path = QFileDialog::getSaveFileName(parent, QObject::tr("Print to PDF"),
                                                          QString(), QStringLiteral("PDF (*.pdf)"));
        if (path.isEmpty())
            return nullptr;
        return MakePdfPrinter(path);
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!m_printerName.isEmpty()) printer->setPrinterName(m_printerName);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, options.printToFile);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, options.pageRange);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, options.selection);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

bool QtPrinterChooser::Setup(QWidget* parent) {
    if (QPrinterInfo::availablePrinters().isEmpty()) return false;  // prints go to PDF files
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printerName.isEmpty()) printer.setPrinterName(m_printerName);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QObject::tr("Print Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    m_printerName = printer.printerName();
    return true;
}

ScriptedPrinterChooser::ScriptedPrinterChooser() : m_previous(SetPrinterChooser(this)) {}

ScriptedPrinterChooser::~ScriptedPrinterChooser() {
    SetPrinterChooser(m_previous);
}

std::unique_ptr<QPrinter> ScriptedPrinterChooser::Choose(QWidget*,
                                                         const PrintDialogOptions& options) {
    ++m_calls;
    m_last = options;
    if (m_paths.empty())
        return nullptr;
    const QString path = m_paths.front();
    m_paths.pop_front();
    if (path.isEmpty())
        return nullptr;
    return MakePdfPrinter(path);
}

PrinterChooser* CurrentPrinterChooser() {
    static QtPrinterChooser qtChooser;
    return g_chooser != nullptr ? g_chooser : &qtChooser;
}

PrinterChooser* SetPrinterChooser(PrinterChooser* chooser) {
    PrinterChooser* previous = g_chooser;
    g_chooser = chooser;
    return previous;
}

std::unique_ptr<QPrinter> ChoosePrinter(QWidget* parent, const PrintDialogOptions& options) {
    return CurrentPrinterChooser()->Choose(parent, options);
}

bool SetupPrinter(QWidget* parent) { return CurrentPrinterChooser()->Setup(parent); }

}  // namespace platform
