#include "diagnostics/ReportView.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <new>
#include <string>

#include "app/OrveditApp.h"
#include "platform/gui/GridText.h"
#include "platform/gui/PrinterChooser.h"

CReportView::CReportView(QWidget* parent) : QPlainTextEdit(parent) {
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
    if (CORVEDITApp* app = GetApp()) {
        if (app->m_pReportView == this) app->m_pReportView = nullptr;
        if (app->m_pLastPrintView == this) app->m_pLastPrintView = nullptr;
    }
}

void CReportView::AppendText(const char* text, qsizetype length) {
    if (!text || length <= 0 || m_bTooLarge) return;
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
    setFont(m_font);
    document()->setDefaultFont(m_font);
}

void CReportView::BecomeCurrent() {
    if (CORVEDITApp* app = GetApp()) {
        app->m_pReportView = this;
        app->m_pLastPrintView = this;
    }
}

void CReportView::showEvent(QShowEvent* event) {
    const bool written = m_bWriting;
    if (written) {
        m_writer.endEditBlock();
        m_bWriting = false;
        // Where appending in view would have left the caret: at the end.
        m_writer.movePosition(QTextCursor::End);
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

bool CReportView::PrintTo(QPrinter& printer) {
    printer.setDocName(windowTitle().trimmed());
    std::unique_ptr<QTextDocument> copy(document()->clone());
    if (printer.printRange() == QPrinter::Selection && textCursor().hasSelection())
        copy->setPlainText(textCursor().selection().toPlainText());
    copy->setDefaultFont(m_font);
    copy->print(&printer);
    return printer.printerState() != QPrinter::Error;
}
