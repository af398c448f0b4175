/*
 * Draws a 16 x 16 picture for an index with painter calls, so no image has to be loaded.
 * DrawTypePicture checks the index, clears a fresh image and gives a painter to Paint, which sends
 * key panels to StationPanel and draws the rest in a switch, partly with the helpers Text, Arrow,
 * Sign and Board. The helpers leave the pen changed, so a step that follows one must set its own.
 * TypePicture puts a cache of pixmaps in front of this, filled on first request.
 */
#include "res/gui/TypePictures.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>
#include <array>
#include <cmath>

namespace res {

namespace {

const QColor kInk(0, 0, 0);
const QColor kOlive(128, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kRed(192, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kPanel(192, 192, 192);
const QColor kYellow(255, 220, 0);

// Centres s in r. The font is sized in pixels, not points, so the lettering keeps its height at
// any screen resolution. Pen and font stay set for whatever is drawn next.
void Text(QPainter& p, const QRect& r, const QString& s, const QColor& c, int px = 7, bool bold = true) {
    QFont f;
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, s);
}

// Draws a line with a solid head whose tip lies on the end point. The head runs 3 pixels back and
// 2 to either side: (1, 8) to (14, 8) gives u = (1, 0), n = (0, 1) and the corners (14, 8), (11,
// 10) and (11, 6).
void Arrow(QPainter& p, QPoint from, QPoint to, const QColor& c) {
    p.setPen(QPen(c, 1));
    p.drawLine(from, to);
    const QPointF d = QPointF(to - from);
    // The lower limit of 1 keeps the division defined when both points coincide; the head then
    // shrinks to a point.
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u = d / len, n(-u.y(), u.x());
    const QPointF t = QPointF(to);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({t, t - 3 * u + 2 * n, t - 3 * u - 2 * n}));
    // Back to no brush, or outlines drawn after an arrow would be filled.
    p.setBrush(Qt::NoBrush);
}

// A key panel with two rows of keys and the model's number under them.
void StationPanel(QPainter& p, const QString& number, const QColor& ink) {
    p.setPen(kInk);
    p.setBrush(kPanel);
    // A one-pixel pen adds a pixel to width and height, so this covers columns 0 to 15 and rows 1
    // to 15.
    p.drawRect(0, 1, 15, 14);
    p.setBrush(Qt::NoBrush);
    // Keys 2 pixels wide at a pitch of 3: columns 2, 5, 8 and 11. Rows 8 to 15 stay free for the
    // number.
    for (int i = 0; i < 4; ++i) {
        p.fillRect(2 + 3 * i, 3, 2, 2, kNavy);
        p.fillRect(2 + 3 * i, 6, 2, 2, kNavy);
    }
    Text(p, QRect(0, 8, 16, 8), number, ink);
}

// The mark is white on the disc and black on the triangle, so a disc needs a dark fill and a
// triangle a light one.
void Sign(QPainter& p, const QColor& fill, const QString& mark, bool triangle) {
    p.setPen(kInk);
    p.setBrush(fill);
    if (triangle)
        p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 14), QPoint(1, 14)}));
    else
        p.drawEllipse(1, 1, 13, 13);
    p.setBrush(Qt::NoBrush);
    // The triangle is narrow at the top, so its mark is centred lower, in rows 4 to 15 instead of
    // 1 to 12.
    Text(p, QRect(0, triangle ? 4 : 1, 16, 12), mark, triangle ? kInk : Qt::white, 9);
}

// A board with contacts at its left edge. Columns 0 and 1 are kept for the contact ticks in rows
// 3, 6, 9 and 12, so the rectangle starts at column 2.
void Board(QPainter& p, const QColor& fill) {
    p.setPen(kInk);
    p.setBrush(fill);
    p.drawRect(2, 1, 11, 14);
    for (int y = 3; y < 14; y += 3) p.fillRect(0, y, 2, 1, kInk);
    p.fillRect(5, 4, 5, 3, kInk);
    p.fillRect(5, 9, 5, 3, kInk);
    p.setBrush(Qt::NoBrush);
}

// The numbers do not follow the index. Indexes 8 to 12 reach the default and repeat numbers given
// above: 24 and 8 both give "8". Paint tells such pairs apart by the ink.
QString StationNumber(int index) {
    // The port functions whose panels these pictures show.
    switch (index) {
    case 52: return "1";
    case 53: return "2";
    case 54: return "3";
    case 25: return "6";
    case 2: return "7";
    case 24: return "8";
    case 6: return "9";
    case 7: return "10";
    case 3: return "11";
    case 5: return "12";
    case 4: return "13";
    case 46: return "14";
    case 48: return "15";
    case 50: return "16";
    case 51: return "17";
    case 55: return "18";
    case 56: return "19";
    default: return QString::number(index);  // the older models 8 to 12
    }
}

// Must agree with StationNumber: an index listed there but not here goes to the switch in Paint
// and comes out blank, and one added here alone shows its own index as the number.
bool IsStationPanel(int index) {
    return (index >= 2 && index <= 12) || index == 24 || index == 25 || index == 46 || index == 48 ||
           (index >= 50 && index <= 56);
}

// Expects a new painter with a black pen and no brush. Some cases, such as 13 and 19, end with a
// brush still set, so a painter must not be used for a second picture.
void Paint(QPainter& p, int index) {
    if (IsStationPanel(index)) {
        StationPanel(p, StationNumber(index), index >= 8 && index <= 12 ? kOlive : kInk);
        return;
    }
    switch (index) {
    case 0:  // fixed group: branching arrows
        Arrow(p, QPoint(1, 8), QPoint(14, 2), kNavy);
        Arrow(p, QPoint(1, 8), QPoint(14, 8), kNavy);
        Arrow(p, QPoint(1, 8), QPoint(14, 14), kNavy);
        break;
    case 1:  // party line: a diamond with arrows
        p.setPen(kInk);
        p.setBrush(kYellow);
        p.drawPolygon(QPolygon({QPoint(8, 3), QPoint(13, 8), QPoint(8, 13), QPoint(3, 8)}));
        p.setBrush(Qt::NoBrush);
        // These arrows are no longer than their heads, so they show as small triangles on the
        // diamond's points.
        Arrow(p, QPoint(8, 3), QPoint(8, 0), kNavy);
        Arrow(p, QPoint(8, 13), QPoint(8, 15), kNavy);
        break;
    case 13:  // two-way radio
        p.setPen(kInk);
        p.setBrush(kPanel);
        p.drawRect(4, 5, 8, 10);
        p.drawLine(10, 5, 10, 0);
        p.fillRect(6, 7, 4, 3, kInk);
        break;
    case 14:  // telephone
        p.setPen(kInk);
        p.setBrush(kInk);
        p.drawRoundedRect(1, 3, 14, 3, 1, 1);
        p.setBrush(kPanel);
        p.drawRect(3, 7, 10, 7);
        p.fillRect(6, 9, 4, 3, kInk);
        break;
    case 15:  // four-wire: the digit 4 with two arrows
        Text(p, QRect(3, 0, 10, 16), "4", kInk, 11);
        // Both arrows point inwards, at the digit.
        Arrow(p, QPoint(0, 3), QPoint(4, 3), kNavy);
        Arrow(p, QPoint(15, 13), QPoint(11, 13), kNavy);
        break;
    case 16:  // external IFB control
        Board(p, kPanel);
        Text(p, QRect(0, 0, 16, 9), "IFB", kNavy, 6);
        break;
    case 17:  // IFB out and program in
        Arrow(p, QPoint(1, 4), QPoint(14, 4), kGreen);
        Arrow(p, QPoint(14, 11), QPoint(1, 11), kRed);
        break;
    case 18:  // telephone IFB
        p.setPen(kInk);
        p.setBrush(kInk);
        p.drawRoundedRect(1, 2, 14, 3, 1, 1);
        p.setBrush(Qt::NoBrush);
        Text(p, QRect(0, 6, 16, 10), "IFB", kRed, 6);
        break;
    case 19:  // DTMF keypad
        p.setPen(kInk);
        p.setBrush(kPanel);
        p.drawRect(2, 0, 11, 15);
        // Keys at a pitch of 3: columns 4, 7 and 10, rows 2, 5, 8 and 11.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) p.fillRect(4 + 3 * c, 2 + 3 * r, 2, 2, kInk);
        break;
    case 20:  // relay: coil and switch
        p.setPen(kInk);
        p.drawRect(1, 8, 5, 6);
        p.drawLine(3, 8, 3, 3);
        // The blade ends 6 rows above the right contact, so the switch reads as open.
        p.drawLine(9, 12, 14, 6);
        p.drawEllipse(QPoint(9, 12), 1, 1);
        p.drawEllipse(QPoint(14, 12), 1, 1);
        break;
    case 21:  // route: branching arrow
        Arrow(p, QPoint(1, 13), QPoint(7, 7), kGreen);
        Arrow(p, QPoint(7, 7), QPoint(14, 2), kGreen);
        Arrow(p, QPoint(7, 7), QPoint(14, 13), kGreen);
        break;
    case 22:  // two-wire party line: stations on a bus
        p.setPen(kInk);
        p.drawLine(0, 12, 15, 12);
        // x is the left edge of a 3-pixel box, so x + 1 is its middle, where the drop to the bus
        // runs.
        for (int x : {2, 7, 12}) {
            p.drawLine(x + 1, 12, x + 1, 8);
            p.fillRect(x, 4, 3, 4, kNavy);
        }
        break;
    case 23:  // camera
        p.setPen(kInk);
        p.setBrush(kPanel);
        p.drawRect(1, 5, 10, 7);
        p.setBrush(kInk);
        p.drawPolygon(QPolygon({QPoint(11, 8), QPoint(15, 5), QPoint(15, 12)}));
        p.setBrush(Qt::NoBrush);
        break;
    case 26:  // control: a push button
        p.setPen(kInk);
        p.setBrush(kPanel);
        p.drawRect(1, 8, 14, 6);
        p.setBrush(kRed);
        // Drawn after the base, so that the cap overlaps its top rows.
        p.drawEllipse(4, 3, 8, 7);
        p.setBrush(Qt::NoBrush);
        break;
    case 27:  // grille
        p.setPen(kInk);
        // No brush is set yet, so the frame stays hollow behind the bars at columns 3, 6, 9 and
        // 12.
        p.drawRect(1, 1, 13, 13);
        for (int x = 3; x < 14; x += 3) p.drawLine(x, 2, x, 13);
        break;
    case 28:  // computer
        p.setPen(kInk);
        p.setBrush(kNavy);
        p.drawRect(2, 1, 11, 8);
        p.setBrush(kPanel);
        p.drawRect(0, 11, 15, 3);
        p.setBrush(Qt::NoBrush);
        break;
    case 29:  // open folder
        p.setPen(kInk);
        p.setBrush(kYellow);
        p.drawPolygon(QPolygon({QPoint(0, 4), QPoint(5, 4), QPoint(6, 6), QPoint(13, 6), QPoint(13, 14),
                                QPoint(0, 14)}));
        // The front is drawn second and covers the lower part of the back.
        p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 14), QPoint(0, 14)}));
        p.setBrush(Qt::NoBrush);
        break;
    case 30:  // trash can
        p.setPen(kInk);
        p.setBrush(kPanel);
        p.drawRect(3, 4, 9, 11);
        p.drawLine(1, 3, 14, 3);
        p.drawLine(6, 1, 9, 1);
        for (int x : {5, 7, 9}) p.drawLine(x + 1, 6, x + 1, 13);
        p.setBrush(Qt::NoBrush);
        break;
    case 31:  // chip
        p.setPen(kInk);
        p.setBrush(kInk);
        p.drawRect(4, 2, 7, 11);
        for (int y = 3; y < 13; y += 3) {
            p.drawLine(1, y, 3, y);
            p.drawLine(12, y, 14, y);
        }
        p.setBrush(Qt::NoBrush);
        break;
    case 32:  // information sign
        Sign(p, kNavy, "i", false);
        break;
    case 33:
    case 42:
    case 43:  // warning sign
        Sign(p, kYellow, "!", true);
        break;
    case 34:  // stop sign
        p.setPen(kInk);
        p.setBrush(kRed);
        p.drawPolygon(QPolygon({QPoint(5, 0), QPoint(10, 0), QPoint(15, 5), QPoint(15, 10), QPoint(10, 15),
                                QPoint(5, 15), QPoint(0, 10), QPoint(0, 5)}));
        p.setBrush(Qt::NoBrush);
        p.fillRect(3, 7, 10, 2, Qt::white);
        break;
    case 35:
        Board(p, kGreen);
        break;
    case 36:
        Board(p, kNavy);
        break;
    case 37:  // square wave
        p.setPen(QPen(kNavy, 1));
        p.drawPolyline(QPolygon({QPoint(0, 12), QPoint(3, 12), QPoint(3, 3), QPoint(7, 3), QPoint(7, 12),
                                 QPoint(11, 12), QPoint(11, 3), QPoint(15, 3)}));
        break;
    case 38:  // thermometer
        p.setPen(kInk);
        p.drawRoundedRect(6, 0, 4, 11, 2, 2);
        // The tube was outlined without a brush and stays clear. The red column reaches down to
        // row 9 to hide the bulb's outline where the two meet.
        p.setBrush(kRed);
        p.drawEllipse(4, 9, 7, 6);
        p.fillRect(7, 5, 2, 5, kRed);
        p.setBrush(Qt::NoBrush);
        break;
    case 39:  // arrows up and down
        Arrow(p, QPoint(4, 14), QPoint(4, 1), kGreen);
        Arrow(p, QPoint(11, 1), QPoint(11, 14), kRed);
        break;
    case 40:  // lightning flash
        p.setPen(kInk);
        p.setBrush(kYellow);
        p.drawPolygon(QPolygon({QPoint(9, 0), QPoint(3, 9), QPoint(7, 9), QPoint(5, 15), QPoint(13, 5),
                                QPoint(8, 5), QPoint(11, 0)}));
        p.setBrush(Qt::NoBrush);
        break;
    case 41:  // red dot
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(3, 3, 10, 10);
        p.setBrush(Qt::NoBrush);
        break;
    case 44:  // crossed-out network
        p.setPen(kInk);
        p.drawLine(2, 4, 13, 4);
        p.drawLine(2, 11, 13, 11);
        p.drawLine(4, 4, 4, 11);
        p.drawLine(11, 4, 11, 11);
        // The stroke comes last, with a wider pen, so that it lies over the network.
        p.setPen(QPen(kRed, 2));
        p.drawLine(1, 1, 14, 14);
        break;
    case 45:  // operator with headset
        p.setPen(kInk);
        p.setBrush(kYellow);
        p.drawEllipse(5, 2, 6, 6);
        p.setBrush(kNavy);
        p.drawRect(3, 10, 10, 5);
        p.setBrush(Qt::NoBrush);
        // Arc angles count in sixteenths of a degree, anticlockwise from three o'clock: 180 * 16
        // is the upper half circle, the band over the head.
        p.drawArc(3, 0, 10, 10, 0, 180 * 16);
        p.drawLine(4, 6, 7, 8);
        break;
    case 47:  // the word LINK with arrows
        Text(p, QRect(0, 4, 16, 8), "LINK", kNavy, 6);
        Arrow(p, QPoint(1, 2), QPoint(14, 2), kGreen);
        Arrow(p, QPoint(14, 14), QPoint(1, 14), kGreen);
        break;
    case 49:  // two numbered boxes joined by a line
        p.setPen(kInk);
        p.drawRect(0, 1, 6, 6);
        p.drawRect(9, 8, 6, 6);
        p.drawLine(6, 4, 12, 8);
        Text(p, QRect(0, 1, 7, 7), "1", kInk, 6);
        Text(p, QRect(9, 8, 7, 7), "2", kInk, 6);
        break;
    default:
        break;
    }
}

}  // namespace

QImage DrawTypePicture(int index) {
    // A refused index gives a null image, whereas an index in range without a case in Paint would
    // give a transparent one.
    if (index < 0 || index >= kTypePictureCount || index == kEmptyTypePicture) return {};
    QImage image(kTypePictureSize, kTypePictureSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared before anything is blended onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    Paint(p, index);
    // A painter must not outlive its image, so it is ended before the image is handed over.
    p.end();
    return image;
}

// Copies of a QPixmap share their pixels, so returning by value costs little. The arrays have no
// lock: call this from the GUI thread, as QPixmap requires.
QPixmap TypePicture(int index) {
    static std::array<QPixmap, kTypePictureCount> cache;
    // The flag is needed because the pixmap of the empty slot stays null; a test of the pixmap
    // itself would draw index 57 again on each request.
    static std::array<bool, kTypePictureCount> drawn{};
    if (index < 0 || index >= kTypePictureCount) return {};
    if (!drawn[std::size_t(index)]) {
        cache[std::size_t(index)] = QPixmap::fromImage(DrawTypePicture(index));
        drawn[std::size_t(index)] = true;
    }
    return cache[std::size_t(index)];
}

}  // namespace res
