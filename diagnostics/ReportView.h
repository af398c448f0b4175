#pragma once
// The report window: the whole report as one read-only, scrollable text that
// can be selected, copied and printed. It lives outside the main window and
// deletes itself when closed; the application remembers the one that last had
// the focus as its report view and last printable view.
#include <QFont>
#include <QPlainTextEdit>
#include <QString>

class QPrinter;

class CReportView : public QPlainTextEdit {
    Q_OBJECT
public:
    // Most characters the window takes; the piece that crosses the limit is
    // still appended, any later one only sets the too-large flag.
    static constexpr int kTextLimit = 65000;

    explicit CReportView(QWidget* parent = nullptr);
    ~CReportView() override;

    void AppendText(const std::string& text);
    void AppendText(const char* text, int length);
    bool IsTooLarge() const { return m_bTooLarge; }
    // Characters appended so far, counting each CR LF as two as the report does.
    int TextLength() const { return m_nLength; }
    // Height -(dpi * points / 72 + 0.5), truncated, normal weight.
    void SetTextFont(const QString& faceName, int points);
    static int FontPixelHeight(int dpiY, int points);
    const QFont& TextFont() const { return m_font; }

    // The window's own printing of its text: asks for the printer (print
    // dialog), then pages the text. false when cancelled or not printed.
    bool Print();
    bool PrintTo(QPrinter& printer);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void BecomeCurrent();

    QFont m_font;
    bool m_bTooLarge = false;
    int m_nLength = 0;
};
