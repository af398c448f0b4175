#pragma once
// The report window: the whole report as one read-only, scrollable text that
// can be selected, copied and printed. It lives outside the main window and
// deletes itself when closed; the application remembers the one that last had
// the focus as its report view and last printable view.
#include <QFont>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

#include <limits>
#include <string>

class QPrinter;

class CReportView : public QPlainTextEdit {
    Q_OBJECT
public:
    // The window holds any report that fits in memory; its text is only
    // limited by what a length can count.
    static constexpr qsizetype kDefaultCapacity = std::numeric_limits<int>::max();

    explicit CReportView(QWidget* parent = nullptr);
    ~CReportView() override;

    // A piece that does not fit, in the capacity or in memory, is left out and
    // sets the too-large flag; nothing is appended after it.
    void AppendText(const std::string& text);
    void AppendText(const char* text, qsizetype length);
    bool IsTooLarge() const { return m_bTooLarge; }
    void SetCapacity(qsizetype characters) { m_nCapacity = characters; }
    // Characters appended so far, counting each CR LF as two as the report does.
    qsizetype TextLength() const { return m_nLength; }
    // Height -(dpi * points / 72 + 0.5), truncated, normal weight.
    void SetTextFont(const QString& faceName, int points);
    static int FontPixelHeight(int dpiY, int points);
    const QFont& TextFont() const { return m_font; }

    // The window's own printing of its text: asks for the printer (print
    // dialog), then pages the text. false when cancelled or not printed.
    bool Print();
    // Prints page by page at the size the window shows its text, with a
    // progress window whose Cancel stops the job; long lines go on in the
    // next line rather than off the paper. Honours a page range or a
    // selection chosen in the print dialog.
    bool PrintTo(QPrinter& printer);
    // The window's font at the printer's resolution.
    QFont PrinterFont(const QPaintDevice& printer) const;

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void BecomeCurrent();

    QFont m_font;
    int m_nFontDpi = 96;  // resolution the font's pixel height was taken for
    bool m_bTooLarge = false;
    qsizetype m_nLength = 0;
    qsizetype m_nCapacity = kDefaultCapacity;
    QTextCursor m_writer;
    bool m_bWriting = false;
};
