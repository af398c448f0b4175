#pragma once
// The label strips of one station: the paper strips slid under the keys of
// its panels, one box of cells per row of keys with the labels the keys talk
// and listen to. Shows one 8.5 x 11 inch page at 300 dots per inch scaled to
// the window's width, and prints the same drawing on one page.
#include <QAbstractScrollArea>
#include <QColor>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;

class CLabelStripView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kPageWidth = 2550;
    static constexpr int kPageHeight = 3300;

    explicit CLabelStripView(QWidget* parent = nullptr);
    ~CLabelStripView() override;

    // The window with its caption and decorations, placed at rect; false when it cannot be made.
    bool CreatePreviewWindow(const QRect& rect);
    void OnInitialUpdate();
    void OnUpdate();
    // Takes the station the Key Assignments page shows (unless it has no
    // printable keys), then makes this the last printable view.
    void OnSetFocus();

    // The Key Assignments page connects these: the station it shows, and what
    // it does when the preview goes.
    void SetStationSource(std::function<int()> source) { m_stationSource = std::move(source); }
    void SetClosedCallback(std::function<void()> closed) { m_closed = std::move(closed); }

    // Draws the page on painter: printing uses the device's resolution, zoom
    // 1.0 and no background.
    void OnDraw(QPainter* painter, bool printing, const QRect& clip);
    // File > Print: asks for the printer, prints one page. False when
    // cancelled or the printer could not be started.
    bool OnFilePrint();

    int Station() const { return m_nStation; }
    float Zoom() const { return m_fZoom; }
    void SetWhiteOnBlack(bool on) { m_bWhiteOnBlack = on; }

    // What the last drawing put on the page, for tests: texts with their cell
    // box (device units) and whether drawn white on black.
    struct DrawnText {
        QString text;
        QRect box;
        int pixelHeight = 0;
        bool inverted = false;
        bool underlined = false;
    };
    const std::vector<DrawnText>& LastTexts() const { return m_drawn; }
    int BoxesDrawn() const { return m_nBoxes; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Inches to device units at the current resolution and zoom.
    int InchX(double inches) const;
    int InchY(double inches) const;
    int LeftMargin() const;
    void FitZoom();
    void UpdateScrollSizes();
    void DrawPageBackground(const QRect& clip);
    void AdvanceLine(int code);
    void DrawHeaderLine(const QString& text, int advance);
    void DrawCellText(const QString& text, double points, double x, double y, double cellWidth, bool underline = false);
    void DrawBox(int cells, double width, double height, double down);
    void StripColours();
    void TitleColours();
    QString KeyText(int label, bool listenText) const;
    void DrawStation();
    void DrawStandardRow(int rowKind, int rowIndex);
    void DrawStandardStrip(int rowIndex, int first, int last, int keys);
    void Draw24KeyRow(int rowIndex);
    void Draw24KeyBlock(int rowIndex, int half, int block);
    void DrawCutMarks(double top, double bottom);
    void DrawSelectorRow(bool expansion);
    void DrawModuleSets();

    int m_nStation = 1;
    bool m_bWhiteOnBlack = false;
    bool m_bPrinting = false;
    bool m_bDrawing = false;
    int m_nDpiX = 300;
    int m_nDpiY = 300;
    int m_nOffsetX = 100;
    int m_nOffsetY = 60;
    float m_fZoom = 1.0f;
    int m_nPenX = 0;
    int m_nPenY = 0;
    QColor m_textColour = Qt::black;
    QColor m_backColour = Qt::white;
    QPainter* m_pDC = nullptr;
    std::function<int()> m_stationSource;
    std::function<void()> m_closed;
    std::vector<DrawnText> m_drawn;
    int m_nBoxes = 0;
};
