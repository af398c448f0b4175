#pragma once
// How a grid paints the check box of a cell: the style's own drawing of each
// box is watched (was it asked for an enabled box?) and the painted pixels
// are read back (what colour fills the box?).
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTableView>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/ColorRef.h"
#include "platform/gui/GridControl.h"

namespace testsupport {

struct CheckBoxLook {
    bool painted = false;  // the cell shows a check box
    bool enabled = false;  // the style was asked for an enabled box
    platform::ColorRef fill = 0;  // the colour most of the box's inside shows
};

inline std::string Describe(const CheckBoxLook& look) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %s box filled 0x%06X", look.painted ? "painted" : "no",
                  look.enabled ? "enabled" : "disabled", unsigned(look.fill));
    return text;
}

namespace detail {

class CheckBoxRecorder : public QProxyStyle {
public:
    struct Box {
        QRect rect;
        bool enabled;
    };
    explicit CheckBoxRecorder(QStyle* base) : QProxyStyle(base) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_IndicatorItemViewItemCheck)
            boxes.push_back({option->rect, bool(option->state & State_Enabled)});
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    mutable std::vector<Box> boxes;
};

inline platform::ColorRef CommonestColour(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y)) ++counts[image.pixel(x, y) & 0xFFFFFF];
    QRgb best = 0;
    int bestCount = -1;
    for (const auto& [rgb, n] : counts)
        if (n > bestCount) best = rgb, bestCount = n;
    return platform::ToColorRef(QColor(best));
}

}  // namespace detail

// Paints the grid once, under a style that watches the check boxes drawn,
// and reports the box of the cell (scrolled into view first).
inline CheckBoxLook LookOfCheckCell(platform::GridControl& grid, int row, int column) {
    QTableView* view = grid.View();
    grid.EnsureVisible(row, column);
    const QRect cell = grid.CellRect(row, column);
    QStyle* base = QStyleFactory::create(view->style()->name());
    if (!base) base = QStyleFactory::create(QStringLiteral("Fusion"));
    detail::CheckBoxRecorder recorder(base);
    view->setStyle(&recorder);
    const QImage image = view->viewport()->grab().toImage();
    view->setStyle(nullptr);
    CheckBoxLook look;
    for (const auto& box : recorder.boxes) {
        if (!cell.contains(box.rect.center())) continue;
        const qreal scale = image.devicePixelRatio();
        const QRect inside = box.rect.adjusted(2, 2, -2, -2);
        look.painted = true;
        look.enabled = box.enabled;
        look.fill = detail::CommonestColour(
            image, QRect(QPoint(int(inside.left() * scale), int(inside.top() * scale)),
                         QPoint(int(inside.right() * scale), int(inside.bottom() * scale))));
    }
    return look;
}

// A page's toggle cell looks as the user can use it: an enabled box on
// white, or a disabled one on grey.
inline void ExpectCheckCellLook(platform::GridControl& grid, int row, int column, bool enabled) {
    const CheckBoxLook look = LookOfCheckCell(grid, row, column);
    ASSERT_TRUE(look.painted);
    EXPECT_EQ(look.enabled, enabled) << Describe(look);
    EXPECT_EQ(look.fill, enabled ? platform::kColorWhite : platform::kColorGrey) << Describe(look);
}

}  // namespace testsupport
