#pragma once
// Asks which printer a print job goes to. The Qt chooser shows the standard
// print dialog, which offers printing to a PDF file where no printer is
// installed, starting from what Print Setup chose for this run; tests install
// a scripted chooser that prints to a PDF file of their own, or run the real
// chooser with a dialog runner of their own.
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QPrintDialog;
class QWidget;

namespace platform {

struct PrintDialogOptions {
    bool printToFile = false;  // offer "print to file"
    bool pageRange = false;    // offer page numbers
    bool selection = false;    // offer "selection"
};

class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    // Null when the user cancelled.
    virtual std::unique_ptr<QPrinter> Choose(QWidget* parent, const PrintDialogOptions& options) = 0;
    // File > Print Setup: the printer, paper and orientation chosen become
    // what later print dialogs start from. false when the user cancelled.
    virtual bool Setup(QWidget* parent) = 0;
};

class QtPrinterChooser : public PrinterChooser {
public:
    std::unique_ptr<QPrinter> Choose(QWidget* parent, const PrintDialogOptions& options) override;
    bool Setup(QWidget* parent) override;

private:
    // The choice of the last accepted Print Setup, which later dialogs start
    // from; held for the run only.
    struct Chosen {
        QString printerName;  // empty: the system's default printer
        QPrinter::OutputFormat format = QPrinter::NativeFormat;
        std::optional<QPageLayout> layout;
    };
    std::unique_ptr<QPrinter> Preset() const;
    Chosen m_chosen;
};

// Runs a print dialog modally and returns its result (QDialog::Accepted or
// Rejected). The default execs it; tests install one that plays the user.
using PrintDialogRunner = std::function<int(QPrintDialog&)>;
PrintDialogRunner SetPrintDialogRunner(PrintDialogRunner runner);

// Test double: each call takes the next queued PDF path; an empty path, or an
// empty queue, answers as a cancelled dialog.
class ScriptedPrinterChooser : public PrinterChooser {
public:
    ScriptedPrinterChooser();
    ~ScriptedPrinterChooser() override;  // restores the previous chooser
    std::unique_ptr<QPrinter> Choose(QWidget* parent, const PrintDialogOptions& options) override;
    bool Setup(QWidget*) override { return ++m_setups, true; }
    int Setups() const { return m_setups; }
    void PrintTo(const QString& pdfPath) { m_paths.push_back(pdfPath); }
    void Cancel() { m_paths.push_back(QString()); }
    int Calls() const { return m_calls; }
    const PrintDialogOptions& LastOptions() const { return m_last; }

private:
    PrinterChooser* m_previous;
    std::deque<QString> m_paths;
    int m_calls = 0;
    int m_setups = 0;
    PrintDialogOptions m_last;
};

// The chooser in use: a QtPrinterChooser unless one was installed (not owned).
PrinterChooser* CurrentPrinterChooser();
PrinterChooser* SetPrinterChooser(PrinterChooser* chooser);
std::unique_ptr<QPrinter> ChoosePrinter(QWidget* parent, const PrintDialogOptions& options = {});
bool SetupPrinter(QWidget* parent);

}  // namespace platform
