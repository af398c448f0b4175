/*
 * Lets the user pick a printer or a PDF file, a paper and an orientation, starting from a given
 * set-up. The printer box drives the paper box: each change of printer refills the papers and
 * tries to keep the chosen one. m_papers holds the sizes behind the paper box's entries in the
 * same order, so Chosen can turn the selected index back into a size.
 */
#include "platform/gui/PrintSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

namespace {

// A PDF file takes any paper; these are the ones desk printers load.
std::vector<QPageSize> PdfPapers() {
    std::vector<QPageSize> papers;
    for (QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid,
                                     QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5})
        papers.emplace_back(id);
    return papers;
}

}  // namespace

PrintSetupDialog::PrintSetupDialog(const PrinterSetup& current, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Print Setup");

    auto* printerGroup = new QGroupBox("Printer", this);
    auto* printerForm = new QFormLayout(printerGroup);
    m_printer = new QComboBox(printerGroup);
    m_printer->setObjectName("printer");
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        m_printer->addItem(info.printerName(), info.printerName());
    // Must stay the last entry, since PdfPrinterIndex relies on it. Its empty data is what marks a
    // PDF file, both in FillPapers and in the printer name that Chosen returns.
    m_printer->addItem("PDF file", QString());
    printerForm->addRow("&Name:", m_printer);

    auto* paperGroup = new QGroupBox("Paper", this);
    auto* paperForm = new QFormLayout(paperGroup);
    m_paper = new QComboBox(paperGroup);
    m_paper->setObjectName("paper");
    paperForm->addRow("Si&ze:", m_paper);

    auto* orientationGroup = new QGroupBox("Orientation", this);
    auto* orientationColumn = new QVBoxLayout(orientationGroup);
    // Radio buttons with the same parent exclude each other, so checking one clears the other and
    // Chosen needs to ask only m_landscape.
    m_portrait = new QRadioButton("P&ortrait", orientationGroup);
    m_landscape = new QRadioButton("L&andscape", orientationGroup);
    orientationColumn->addWidget(m_portrait);
    orientationColumn->addWidget(m_landscape);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lower = new QHBoxLayout;
    lower->addWidget(paperGroup, 1);
    lower->addWidget(orientationGroup);
    auto* column = new QVBoxLayout(this);
    column->addWidget(printerGroup);
    column->addLayout(lower);
    column->addWidget(buttons);

    // An empty name means PDF, and a printer that is no longer in the list falls back to it too.
    const int named = current.printerName.isEmpty() ? -1 : m_printer->findData(current.printerName);
    m_printer->setCurrentIndex(named >= 0 ? named : PdfPrinterIndex());
    FillPapers(current.pageSize);
    (current.orientation == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    // Connected only after the first fill, so setting the starting printer does not refill the
    // papers. Chosen is evaluated before FillPapers replaces m_papers, so it still reads the paper
    // picked under the previous printer.
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] { FillPapers(Chosen().pageSize); });
}

int PrintSetupDialog::PdfPrinterIndex() const { return m_printer->count() - 1; }

// Lists the papers of the selected printer and selects keep where it can, else the printer's
// default, else the first. A printer that reports no sizes gets the PDF list, so m_papers is never
// empty and index 0 exists.
void PrintSetupDialog::FillPapers(const QPageSize& keep) {
    const QString name = m_printer->currentData().toString();
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
    const QList<QPageSize> supported = info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
    m_papers = supported.isEmpty() ? PdfPapers() : std::vector<QPageSize>(supported.begin(), supported.end());

    auto find = [this](const QPageSize& size) {
        for (std::size_t i = 0; i < m_papers.size(); ++i)
            if (size.isValid() && m_papers[i].isEquivalentTo(size)) return int(i);
        return -1;
    };
    int shown = find(keep);
    // Without a real printer behind the entry any valid size will do, so an unlisted one is added
    // at the end. A real printer offers only its own list: if it lacks A5, its default replaces
    // A5, and going back to PDF then keeps that default.
    if (shown < 0 && keep.isValid() && info.isNull()) {
        m_papers.push_back(keep);
        shown = int(m_papers.size()) - 1;
    }
    if (shown < 0) shown = find(info.defaultPageSize());
    if (shown < 0) shown = 0;

    // Clearing and refilling would otherwise signal index changes while the box and m_papers do
    // not yet match.
    const QSignalBlocker quiet(m_paper);
    m_paper->clear();
    for (const QPageSize& paper : m_papers) m_paper->addItem(paper.name());
    m_paper->setCurrentIndex(shown);
}

PrinterSetup PrintSetupDialog::Chosen() const {
    PrinterSetup chosen;
    chosen.printerName = m_printer->currentData().toString();
    const int paper = m_paper->currentIndex();
    // Where no entry is selected the page size stays as PrinterSetup sets it by default.
    if (paper >= 0 && paper < int(m_papers.size())) chosen.pageSize = m_papers[std::size_t(paper)];
    chosen.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return chosen;
}

}  // namespace platform
