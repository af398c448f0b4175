/*
 * Draws the toolbar's small pictures in code. DrawToolbarPicture creates a transparent image,
 * opens one painter on it and passes that to the function for the requested picture. Each picture
 * function sets its own pen and brush first and paints from back to front, so later shapes cover
 * earlier ones. Coordinates are whole pixels from the top left: a rectangle outlined with the
 * one-pixel pen covers one column and one row more than its stated size, while fillRect covers
 * exactly its size.
 */
#include "res/gui/ToolbarPictures.h"

#include <QPainter>
#include <QPolygon>

namespace res {

namespace {

const QColor kInk(0, 0, 0);
const QColor kGrey(192, 192, 192);
const QColor kDark(128, 128, 128);
const QColor kNavy(0, 0, 128);
const QColor kYellow(255, 220, 0);
const QColor kGreen(0, 160, 0);
const QColor kRed(192, 0, 0);
const QColor kBlue(0, 0, 255);

// A bold question mark of 6 x 8 pixels with its top left at (x, y). Set
// pixel by pixel: typesetting it would load a bold font face at start-up for
// these two small pictures alone.
void QuestionMark(QPainter& p, int x, int y, const QColor& c) {
    // '#' sets a pixel and '.' leaves the background; the blank seventh row separates the hook
    // from the dot.
    static constexpr const char* kRows[] = {".####.", "##..##", "....##", "...##.",
                                            "..##..", "..##..", "......", "..##.."};
    int row = 0;
    for (const char* line : kRows) {
        for (int col = 0; line[col]; ++col)
            if (line[col] == '#') p.fillRect(x + col, y + row, 1, 1, c);
        ++row;
    }
}

void Page(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(2, 0), QPoint(10, 0), QPoint(13, 3), QPoint(13, 14), QPoint(2, 14)}));
    // The outline cuts the top right corner from (10, 0) to (13, 3); these two lines complete the
    // folded flap there.
    p.drawPolyline(QPolygon({QPoint(10, 0), QPoint(10, 3), QPoint(13, 3)}));
}

void Folder(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({QPoint(0, 3), QPoint(5, 3), QPoint(6, 5), QPoint(13, 5), QPoint(13, 13), QPoint(0, 13)}));
    // The front is drawn second so that it covers the lower part of the back and leaves the tab
    // visible above.
    p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(0, 13)}));
}

void Disk(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kNavy);
    // Outlines columns 1 to 14 and rows 0 to 14; the fills that follow stay inside this border.
    p.drawRect(1, 0, 13, 14);
    p.fillRect(4, 1, 8, 5, Qt::white);
    p.fillRect(4, 9, 8, 5, kGrey);
    p.fillRect(9, 10, 2, 3, kNavy);
}

void Printer(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(Qt::white);
    p.drawRect(4, 0, 8, 6);
    p.setBrush(kGrey);
    p.drawRect(0, 6, 15, 6);
    p.fillRect(12, 8, 2, 1, kGreen);
    p.setBrush(Qt::white);
    // The lower sheet lies over the body, so it is drawn last.
    p.drawRect(3, 10, 10, 4);
}

// A frame rack with a plug going into it; the lamp lit.
void OnLine(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kGrey);
    p.drawRect(6, 0, 9, 14);
    for (int y = 2; y < 12; y += 3) p.drawLine(8, y, 13, y);
    // Painted after the lines at rows 2, 5, 8 and 11, because it covers the left end of the last
    // one.
    p.fillRect(8, 11, 3, 2, kGreen);
    p.setBrush(kDark);
    p.drawRect(2, 6, 4, 3);
    p.drawLine(0, 7, 2, 7);
}

// Two arrows between the computer and the frame.
void Transfers(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kNavy);
    p.drawRect(0, 1, 5, 4);
    p.setBrush(kGrey);
    p.drawRect(10, 9, 5, 5);
    p.setBrush(kGreen);
    // Pen and brush share the colour so that the arrow head gets no black outline.
    p.setPen(kGreen);
    p.drawLine(3, 7, 11, 7);
    p.drawPolygon(QPolygon({QPoint(12, 7), QPoint(9, 5), QPoint(9, 9)}));
    p.setPen(kRed);
    p.setBrush(kRed);
    p.drawLine(3, 11, 8, 11);
    p.drawPolygon(QPolygon({QPoint(2, 11), QPoint(5, 9), QPoint(5, 13)}));
}

// A port card with a label tag hanging from it.
void HardwareLabels(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kGreen);
    p.drawRect(0, 0, 9, 14);
    for (int y = 2; y < 14; y += 3) p.fillRect(2, y, 5, 1, kInk);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(9, 6), QPoint(12, 4), QPoint(15, 4), QPoint(15, 12), QPoint(12, 12)}));
    p.drawLine(12, 7, 14, 7);
    p.drawLine(12, 9, 14, 9);
}

// A station's key panel.
void KeyPanel(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kGrey);
    p.drawRect(0, 1, 15, 12);
    // Keys are 2 pixels wide with a gap of 1, hence the step of 3: columns start at 2, 5, 8 and
    // 11. The top row is red.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) p.fillRect(2 + 3 * col, 3 + 3 * row, 2, 2, row == 0 ? kRed : kNavy);
}

// A telephone keypad of 3 x 4 keys.
void Keypad(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(Qt::white);
    p.drawRect(2, 0, 11, 14);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) p.fillRect(4 + 3 * col, 2 + 3 * row, 2, 2, kInk);
}

// The pointer with a question mark: help on what is clicked next.
void ContextHelp(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 11), QPoint(3, 8), QPoint(5, 13), QPoint(7, 12), QPoint(5, 7),
                            QPoint(9, 7)}));
    // The pointer reaches column 9, so the mark starts at 10 to stay clear of it.
    QuestionMark(p, 10, 1, kBlue);
}

void Help(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kNavy);
    p.drawEllipse(1, 0, 14, 14);
    // Centres the 6 x 8 mark on the circle: 5 + 3 = 8 and 3 + 4 = 7 is the middle of the ellipse.
    QuestionMark(p, 5, 3, Qt::white);
}

}  // namespace

QImage DrawToolbarPicture(ToolbarPicture picture) {
    if (picture == ToolbarPicture::None) return {};
    QImage image(kToolbarPictureWidth, kToolbarPictureHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and whatever the picture leaves unpainted has to be
    // transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    switch (picture) {
    case ToolbarPicture::None: break;
    case ToolbarPicture::New: Page(p); break;
    case ToolbarPicture::Open: Folder(p); break;
    case ToolbarPicture::Save: Disk(p); break;
    case ToolbarPicture::Print: Printer(p); break;
    case ToolbarPicture::OnLine: OnLine(p); break;
    case ToolbarPicture::Transfers: Transfers(p); break;
    case ToolbarPicture::HardwareLabels: HardwareLabels(p); break;
    case ToolbarPicture::KeyAssignments: KeyPanel(p); break;
    case ToolbarPicture::DtmfAccess: Keypad(p); break;
    case ToolbarPicture::ContextHelp: ContextHelp(p); break;
    case ToolbarPicture::Help: Help(p); break;
    }
    return image;
}

}  // namespace res
