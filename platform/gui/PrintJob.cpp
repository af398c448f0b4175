/*
 * Runs a print job by keeping one painter active on the printer from StartDoc to EndDoc. Pages go
 * in pairs of StartPage and EndPage between them, and a call out of order returns false without
 * changing the job.
 */
#include "platform/gui/PrintJob.h"

#include <QMarginsF>
#include <QPrinter>

namespace platform {

std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path, const QPageSize& size,
                                         QPageLayout::Orientation orientation, int dpi) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(dpi);
    printer->setFullPage(false);
    // 18 points are 18/72 inch, so at 300 dpi each margin is 75 pixels.
    printer->setPageLayout(
        QPageLayout(size, orientation, QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    return printer;
}

PrintJob::PrintJob(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

// m_painter is declared after m_printer and so is destroyed first; the printer must outlive a
// painter that is active on it.
PrintJob::~PrintJob() {
    if (m_painter.isActive())
        m_painter.end();
}

PrinterCaps PrintJob::Caps() const {
    PrinterCaps caps;
    if (!m_printer)
        return caps;
    caps.dpiX = m_printer->logicalDpiX();
    caps.dpiY = m_printer->logicalDpiY();
    // With Letter portrait at 300 dpi from MakePdfPrinter the paper is 2550 by 3300, the offsets
    // are 75 and the page is 2400 by 3150.
    const QRect paper = m_printer->paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = m_printer->pageRect(QPrinter::DevicePixel).toRect();
    caps.physicalWidth = paper.width();
    caps.physicalHeight = paper.height();
    caps.physicalOffsetX = page.left() - paper.left();
    caps.physicalOffsetY = page.top() - paper.top();
    caps.pageWidth = page.width();
    caps.pageHeight = page.height();
    return caps;
}

bool PrintJob::StartDoc(const QString& name) {
    if (!m_printer || m_painter.isActive())
        return false;
    m_printer->setDocName(name);
    m_pages = 0;
    m_inPage = false;
    return m_painter.begin(m_printer.get());
}

bool PrintJob::StartPage() {
    if (!m_painter.isActive() || m_inPage)
        return false;
    // QPrinter opens on its first page; every later page must be asked for.
    if (m_pages > 0 && !m_printer->newPage())
        return false;
    // Counted only once the page is there, so a failed newPage leaves the number unchanged.
    ++m_pages;
    m_inPage = true;
    return true;
}

// Only marks the page as finished; the sheet changes when the next StartPage asks for a new page,
// so no blank page trails the last one.
bool PrintJob::EndPage() {
    if (!m_inPage)
        return false;
    m_inPage = false;
    return true;
}

// Also closes a page still open. The page count stays readable until the next StartDoc resets it.
bool PrintJob::EndDoc() {
    if (!m_painter.isActive())
        return false;
    m_inPage = false;
    return m_painter.end();
}

}  // namespace platform
