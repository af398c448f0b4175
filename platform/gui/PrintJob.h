#pragma once
// One print job on a printer or a PDF file, with the measures a program needs
// to lay out its pages in device pixels (resolution, paper, unprintable
// offsets). The painter's origin is the printable area's top-left corner.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QString>
#include <memory>

class QPrinter;

namespace platform {

struct PrinterCaps {
    int dpiX = 0;
    int dpiY = 0;
    // The whole sheet and the unprintable offset of its top-left corner.
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
    // The printable area.
    int pageWidth = 0;
    int pageHeight = 0;
};

// A printer writing a PDF file, with a quarter-inch unprintable margin as a
// desk printer has.
std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path,
                                         const QPageSize& size = QPageSize(QPageSize::Letter),
                                         QPageLayout::Orientation orientation = QPageLayout::Portrait,
                                         int dpi = 300);

class PrintJob {
public:
    explicit PrintJob(std::unique_ptr<QPrinter> printer);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    PrinterCaps Caps() const;
    // False when the printer or file cannot be opened.
    bool StartDoc(const QString& name);
    bool StartPage();
    bool EndPage();
    bool EndDoc();
    // Active between StartDoc and EndDoc.
    QPainter* Painter() { return &m_painter; }
    QPrinter* Printer() { return m_printer.get(); }
    int PagesStarted() const { return m_pages; }

private:
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    int m_pages = 0;
    bool m_inPage = false;
};

}  // namespace platform
