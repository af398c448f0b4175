/*
 * A read-only text window that collects a report piece by piece, shows it and prints it. Text
 * added while the window is hidden goes into one open edit block, which the show event closes;
 * text added later is inserted at once and scrolled into view. Passing the size limit or running
 * out of memory sets one flag, after which further text is refused. The screen font is kept with
 * its resolution, so that printing can scale it before splitting long lines and drawing the pages.
 */
#include "diagnostics/ReportView.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QStringList>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <new>
#include <string>

#include "app/OrveditApp.h"
#include "platform/gui/GridText.h"
#include "platform/gui/PrinterChooser.h"

CReportView::CReportView(QWidget* parent) : QPlainTextEdit(parent) {
    // Closing the window deletes the object, so it has to be created with new and no pointer may
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("ReportView");
    setReadOnly(true);
    // Nothing is typed into a report: an undo record per appended line would
    // only cost time and memory.
    document()->setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines end in CR LF; the edit shows them as one break.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

CReportView::~CReportView() {
    if (CORVEDITApp* app = GetApp()) app->PrintViewClosed(this);
}

void CReportView::AppendText(const char* text, qsizetype length) {
    if (!text || length <= 0 || m_bTooLarge) return;
    // Compared as a difference, so no sum can overflow. A piece that doesn't fit is dropped whole,
    // and the flag keeps later, smaller pieces from slipping in after the gap.
    if (length > m_nCapacity - m_nLength) {
        m_bTooLarge = true;
        return;
    }
    try {
        // Line ends are CR LF; the edit shows one break for them.
        std::string bytes(text, static_cast<std::size_t>(length));
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
        const QString piece = platform::GridTextToDisplay(bytes);
        if (!isVisible() && !m_bWriting) {
            // The report is written while the window is hidden: one edit
            // block lays it out once, when the window is shown.
            m_writer = QTextCursor(document());
            m_writer.beginEditBlock();
            m_bWriting = true;
        }
        // Works on a separate cursor moved to the end, so it doesn't matter where the reader has
        // put theirs.
        QTextCursor cursor = m_bWriting ? m_writer : QTextCursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(piece);
        if (!m_bWriting) {
            setTextCursor(cursor);
            ensureCursorVisible();
        }
    } catch (const std::bad_alloc&) {
        // The report is discarded whole, so what was half inserted does not matter.
        m_bTooLarge = true;
        return;
    }
    // Counts the bytes as passed in, carriage returns included, and only once the insert has
    // succeeded.
    m_nLength += length;
}

void CReportView::AppendText(const std::string& text) { AppendText(text.data(), static_cast<qsizetype>(text.size())); }

int CReportView::FontPixelHeight(int dpiY, int points) {
    return -static_cast<int>(dpiY * points / 72.0 + 0.5);
}

void CReportView::SetTextFont(const QString& faceName, int points) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
    m_font = QFont(faceName);
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    m_font.setWeight(QFont::Normal);
    m_font.setPixelSize(-FontPixelHeight(dpi, points));
    // PrinterFont needs this resolution to turn screen pixels into printer pixels.
    m_nFontDpi = dpi;
    setFont(m_font);
    document()->setDefaultFont(m_font);
}

void CReportView::BecomeCurrent() {
    if (CORVEDITApp* app = GetApp()) app->ShowsReport(this);
}

void CReportView::showEvent(QShowEvent* event) {
    // Saved because the flag is cleared before the base call. A later show without new text finds
    // it false and leaves the reading position alone.
    const bool written = m_bWriting;
    if (written) {
        m_writer.endEditBlock();
        m_bWriting = false;
        // A report is read from its first line.
        m_writer.movePosition(QTextCursor::Start);
        setTextCursor(m_writer);
    }
    QPlainTextEdit::showEvent(event);
    if (written) ensureCursorVisible();
}

void CReportView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    BecomeCurrent();
}

void CReportView::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    BecomeCurrent();
}

bool CReportView::Print() {
    platform::PrintDialogOptions options;
    options.printToFile = true;
    options.pageRange = true;
    options.selection = textCursor().hasSelection();
    std::unique_ptr<QPrinter> printer = platform::ChoosePrinter(this, options);
    if (!printer) return false;
    return PrintTo(*printer);
}

QFont CReportView::PrinterFont(const QPaintDevice& printer) const {
    QFont font(m_font, &printer);
    // A font without a pixel size reports -1 and stays unscaled. Otherwise 13 pixels at 96 dpi
    // become 13 x 600 / 96 = 81 on a 600 dpi printer.
    if (m_font.pixelSize() > 0) {
        // The height the window shows, in the printer's pixels.
        const double pixels = double(m_font.pixelSize()) * printer.logicalDpiY() / std::max(1, m_nFontDpi);
        font.setPixelSize(std::max(1, static_cast<int>(pixels + 0.5)));
    }
    return font;
}

namespace {

// Splits each line at the last character that still fits the width; a
// report line is never cut off at the paper's edge.
QStringList FitLines(const QStringList& lines, const QFontMetrics& metrics, int width) {
    QStringList fitted;
    for (QString line : lines) {
        // Each pass takes off at least one character, even one wider than the paper, so the loop
        // ends. In a fixed-pitch font with room for 80, a line of 200 gives 80, 80 and 40.
        while (line.size() > 1 && metrics.horizontalAdvance(line) > width) {
            qsizetype low = 1, high = line.size() - 1;
            while (low < high) {
                // Rounding up keeps the search moving: with low 3 and high 4, rounding down would
                // try 3 again without end.
                const qsizetype mid = (low + high + 1) / 2;
                if (metrics.horizontalAdvance(line.left(mid)) <= width) low = mid;
                else high = mid - 1;
            }
            fitted.push_back(line.left(low));
            line = line.mid(low);
        }
        fitted.push_back(line);
    }
    return fitted;
}

}  // namespace

bool CReportView::PrintTo(QPrinter& printer) {
    printer.setDocName(windowTitle().trimmed());
    const bool selection = printer.printRange() == QPrinter::Selection && textCursor().hasSelection();
    // A fragment's plain text breaks lines with newlines. The cursor's selectedText() would give
    // paragraph separators, which the split below wouldn't find.
    const QString text = selection ? textCursor().selection().toPlainText() : toPlainText();

    const QFont font = PrinterFont(printer);
    const QFontMetrics metrics(font, &printer);
    const QSize area = printer.pageRect(QPrinter::DevicePixel).size().toSize();
    const int lineHeight = std::max(1, metrics.lineSpacing());
    // At least 1, so the page count never divides by zero.
    const qsizetype perPage = std::max(1, area.height() / lineHeight);
    const QStringList lines = FitLines(text.split(QLatin1Char('\n')), metrics, area.width());
    // Rounds up: 130 lines at 60 a page give 189 / 60 = 3 pages.
    const int pages = static_cast<int>(std::max<qsizetype>(1, (lines.size() + perPage - 1) / perPage));
    int first = 1, last = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    }
    // A range that starts past the last page prints nothing: no blank sheet.
    if (first > last) return false;

    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // begin() resets the painter's settings, so the font has to be set after it.
    painter.setFont(font);

    QProgressDialog progress(tr("Printing"), tr("Cancel"), first - 1, last, this);
    progress.setWindowTitle(windowTitle().trimmed());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    bool started = false;
    for (int page = first; page <= last; ++page) {
        progress.setLabelText(tr("Printing page %1").arg(page));
        // With a modal progress dialog setValue also processes events, which is how a click on
        // Cancel gets noticed.
        progress.setValue(page - 1);
        if (progress.wasCanceled()) {
            printer.abort();
            painter.end();
            return false;
        }
        // The printer already stands on a fresh page for the first one. If newPage() fails, the
        // state test at the end decides the result.
        if (started && !printer.newPage()) break;
        started = true;
        // drawText takes the baseline, so the first line sits one ascent below the top.
        int y = metrics.ascent();
        const qsizetype end = std::min(lines.size(), page * perPage);
        for (qsizetype i = (page - 1) * perPage; i < end; ++i, y += lineHeight)
            if (!lines[i].isEmpty()) painter.drawText(0, y, lines[i]);
    }
    progress.setValue(last);
    painter.end();
    return printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}
