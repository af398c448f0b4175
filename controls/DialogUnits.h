#pragma once
// Dialog units: the windows' geometry is given in units of the dialog font,
// so controls grow with the font their texts are drawn in. Across, a unit is
// a quarter of the font's average character width (the 52 letters); down, an
// eighth of its height.
#include <QRect>
#include <QSize>

class QFont;
class QWidget;

class DialogUnits {
public:
    // The units of the widget's font.
    explicit DialogUnits(const QWidget* dialog);
    explicit DialogUnits(const QFont& font);
    // Fixed base units (pixels per 4 units across, per 8 units down).
    DialogUnits(int baseX, int baseY) : m_nBaseX(baseX), m_nBaseY(baseY) {}

    int BaseX() const { return m_nBaseX; }
    int BaseY() const { return m_nBaseY; }

    int X(int du) const;
    int Y(int du) const;
    // Every edge is converted, so controls that touch in units touch in pixels.
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

private:
    int m_nBaseX;
    int m_nBaseY;
};
