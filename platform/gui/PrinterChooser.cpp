/*
 * Routes a request for a printer to the installed chooser, or to a function-local Qt one when none
 * is installed. The Qt chooser builds a fresh QPrinter from its stored setup for either dialog.
 * Accepting the setup dialog updates that stored state; accepting the print dialog hands the
 * printer to the caller and leaves the state alone.
 */
#include "platform/gui/PrinterChooser.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/gui/PrintJob.h"
#include "platform/gui/PrintSetupDialog.h"

namespace platform {

namespace {

PrinterChooser* g_chooser = nullptr;
PrintDialogRunner g_runner;

int RunPrintDialog(QPrintDialog& dialog) {
    return g_runner ? g_runner(dialog) : dialog.exec();
}

// Where no printer is installed, the dialog still offers its PDF file.
bool OfferFile(bool wanted) { return wanted || QPrinterInfo::availablePrinters().isEmpty(); }

}  // namespace

// The layout goes on last, so it is applied to the printer and output format already selected.
std::unique_ptr<QPrinter> QtPrinterChooser::Preset() const {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!m_chosen.printerName.isEmpty()) printer->setPrinterName(m_chosen.printerName);
    if (m_chosen.format == QPrinter::PdfFormat) printer->setOutputFormat(QPrinter::PdfFormat);
    if (m_chosen.layout) printer->setPageLayout(*m_chosen.layout);
    return printer;
}

std::unique_ptr<QPrinter> QtPrinterChooser::Choose(QWidget* parent, const PrintDialogOptions& options) {
    std::unique_ptr<QPrinter> printer = Preset();
    // The dialog works on this printer by pointer; declared after it, the dialog is destroyed
    // first.
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile,
                     OfferFile(options.printToFile || m_chosen.format == QPrinter::PdfFormat));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, options.pageRange);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, options.selection);
    if (RunPrintDialog(dialog) != QDialog::Accepted) return nullptr;
    return printer;
}

bool QtPrinterChooser::Setup(QWidget* parent) {
    const std::unique_ptr<QPrinter> now = Preset();
    QPageLayout layout = now->pageLayout();
    const bool pdf = now->outputFormat() == QPrinter::PdfFormat;
    // An empty name selects the PDF entry here, so a native printer is passed by its name.
    PrintSetupDialog dialog({pdf ? QString() : now->printerName(), layout.pageSize(), layout.orientation()}, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const PrinterSetup chosen = dialog.Chosen();
    m_chosen.printerName = chosen.printerName;
    m_chosen.format = chosen.printerName.isEmpty() ? QPrinter::PdfFormat : QPrinter::NativeFormat;
    // Edits the preset's layout rather than a new one, as the dialog offers only paper and
    // orientation.
    if (chosen.pageSize.isValid()) layout.setPageSize(chosen.pageSize);
    layout.setOrientation(chosen.orientation);
    m_chosen.layout = layout;
    return true;
}

// Installs itself and keeps the one it replaced, so nested doubles must be destroyed in reverse
// order.
ScriptedPrinterChooser::ScriptedPrinterChooser() : m_previous(SetPrinterChooser(this)) {}

ScriptedPrinterChooser::~ScriptedPrinterChooser() {
    SetPrinterChooser(m_previous);
}

std::unique_ptr<QPrinter> ScriptedPrinterChooser::Choose(QWidget*,
                                                         const PrintDialogOptions& options) {
    // Counted before the queue is read, so cancelled calls count too: after PrintTo and Cancel,
    // three calls give a printer, null, null, and Calls() is 3.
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

// Hands back the old runner so the caller can restore it; an empty runner brings back exec().
PrintDialogRunner SetPrintDialogRunner(PrintDialogRunner runner) {
    PrintDialogRunner previous = std::move(g_runner);
    g_runner = std::move(runner);
    return previous;
}

}  // namespace platform
