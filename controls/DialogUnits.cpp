/*
 * Converts dialog units to pixels from two base sizes measured once at construction, so a later
 * font change needs a new object.
 */
#include "controls/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {

const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

// value * numerator / denominator, rounded half away from zero.
int MulDiv(int value, int numerator, int denominator) {
    const long long p = static_cast<long long>(value) * numerator;
    // With a base of 7 across, 3 units give (21 + 2) / 4 = 5 pixels and -3 units give -5.
    const long long half = denominator / 2;
    return static_cast<int>(p >= 0 ? (p + half) / denominator : (p - half) / denominator);
}

}  // namespace

DialogUnits::DialogUnits(const QWidget* dialog) : DialogUnits(dialog->font()) {}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // Adding 26, half of 52, rounds the average: 340 pixels give 366 / 52 = 7.
    m_nBaseX = std::max(1, (metrics.horizontalAdvance(kLetters) + 26) / 52);
    m_nBaseY = std::max(1, metrics.height());
}

int DialogUnits::X(int du) const { return MulDiv(du, m_nBaseX, 4); }

int DialogUnits::Y(int du) const { return MulDiv(du, m_nBaseY, 8); }

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    const int left = X(x), top = Y(y);
    // A width can therefore vary with its position: at base 7, one unit is 2 pixels wide at x 1
    // but 1 pixel at x 2.
    return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}

QSize DialogUnits::Size(int width, int height) const { return QSize(X(width), Y(height)); }
