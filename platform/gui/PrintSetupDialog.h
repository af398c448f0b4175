#pragma once
// File > Print Setup: the printer later prints go to, its paper and which way
// up. It prints nothing and names no file; the PDF file printer, always
// offered (it is the only one where no printer is installed), asks for its
// file when something is printed.
#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <vector>

class QComboBox;
class QRadioButton;

namespace platform {

struct PrinterSetup {
    QString printerName;  // empty: the PDF file printer
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

class PrintSetupDialog : public QDialog {
    Q_OBJECT
public:
    PrintSetupDialog(const PrinterSetup& current, QWidget* parent);
    // What the controls show now.
    PrinterSetup Chosen() const;

    QComboBox* PrinterBox() const { return m_printer; }
    QComboBox* PaperBox() const { return m_paper; }
    QRadioButton* PortraitButton() const { return m_portrait; }
    QRadioButton* LandscapeButton() const { return m_landscape; }
    // The entry of the PDF file printer in PrinterBox().
    int PdfPrinterIndex() const;

private:
    // The papers of the printer shown, keeping the paper when it has it.
    void FillPapers(const QPageSize& keep);

    QComboBox* m_printer = nullptr;
    QComboBox* m_paper = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    std::vector<QPageSize> m_papers;  // by entry of m_paper
};

}  // namespace platform
