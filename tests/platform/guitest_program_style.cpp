/*
 * Puts a counting Fusion style under the wrapper style and checks what reaches it. Extension arrow
 * icons must be fetched from the base only when they are painted, other standard icons as soon as
 * they are requested. The tests learn the moment from the base's counter and judge the picture by
 * painting icons into small images and comparing these. Further tests check that installing the
 * wrapper keeps the chosen style beneath it, and that a scroll bar's thumb is darker than its
 * track. Tests that replace the application's style note its name first and create it anew at the
 * end, because the style is shared by the whole process.
 */
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

#include "platform/gui/ProgramStyle.h"
#include "tests/support/EventWait.h"

namespace {

// Fusion, counting what it is asked for.
class CountingStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the style it is given, so nothing here deletes the Fusion
    // object.
    CountingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        // Calls that a test makes directly on this object count too, so the expected numbers below
        // include them.
        ++asked;
        return QProxyStyle::standardIcon(which, option, widget);
    }
    // Mutable because standardIcon() is const in QStyle and still has to count.
    mutable int asked = 0;
};

// The image is cleared first because a new QImage holds uninitialised pixels, which would make two
// equal icons compare as different.
QImage Drawn(const QIcon& icon) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, image.rect());
    return image;
}

bool Blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

}  // namespace

TEST(ProgramStyle, ExtensionArrowsAreReadWhenFirstDrawnAndLookAsTheBaseStyleDraws) {
    struct Case {
        QStyle::StandardPixmap which;
        bool withOption;
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, false, Qt::LeftToRight},
        {QStyle::SP_ToolBarHorizontalExtensionButton, true, Qt::LeftToRight},
        {QStyle::SP_ToolBarHorizontalExtensionButton, true, Qt::RightToLeft},
        {QStyle::SP_ToolBarVerticalExtensionButton, false, Qt::LeftToRight},
        {QStyle::SP_ToolBarVerticalExtensionButton, true, Qt::RightToLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixmap " << c.which << " option " << c.withOption << " direction "
                                        << c.direction);
        // A new base for each case starts the count at 0, so the numbers below are absolute.
        auto* base = new CountingStyle;
        platform::ProgramStyle style(base);
        QStyleOption option;
        option.direction = c.direction;
        QIcon lazy = style.standardIcon(c.which, c.withOption ? &option : nullptr);
        EXPECT_EQ(base->asked, 0);
        // Asking whether the icon is null must not fetch it either, which is why the count is
        // checked again right after.
        EXPECT_FALSE(lazy.isNull());
        EXPECT_EQ(base->asked, 0);

        // The option the caller had is gone by the time the icon is drawn.
        option.direction = c.direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
        // The option now holds the opposite direction. An icon that had kept the pointer instead
        // of the direction would paint the wrong arrow here.
        const QImage drawn = Drawn(lazy);
        EXPECT_EQ(base->asked, 1);
        option.direction = c.direction;
        // The direction was put back for this direct request, which raises the count from 1 to 2.
        const QImage expected = Drawn(base->standardIcon(c.which, c.withOption ? &option : nullptr, nullptr));
        EXPECT_FALSE(Blank(drawn));
        EXPECT_EQ(drawn, expected);

        // Read once, also through a copy.
        QIcon copy = lazy;
        Drawn(copy);
        Drawn(lazy);
        EXPECT_EQ(base->asked, 2);  // the one above for the expected picture
    }
}

TEST(ProgramStyle, OtherStandardIconsComeFromTheBaseStyleAtOnce) {
    auto* base = new CountingStyle;
    platform::ProgramStyle style(base);
    for (QStyle::StandardPixmap which : {QStyle::SP_DialogOkButton, QStyle::SP_MessageBoxWarning, QStyle::SP_ArrowUp}) {
        // Taken anew in each round, since the direct request for the expected picture below also
        // counts: 0 before the first icon, 2 before the second.
        const int before = base->asked;
        QIcon icon = style.standardIcon(which);
        EXPECT_EQ(base->asked, before + 1) << which;
        EXPECT_EQ(Drawn(icon), Drawn(base->standardIcon(which, nullptr, nullptr))) << which;
    }
}

TEST(ProgramStyle, ANarrowMenuBarShowsItsExtensionArrow) {
    const QString previous = QApplication::style()->name();
    auto* base = new CountingStyle;
    QApplication::setStyle(new platform::ProgramStyle(base));  // the application's, as the program has it
    {
        // The inner scope destroys the window before the style it was drawn with is replaced.
        QMainWindow window;
        QMenuBar* bar = window.menuBar();
        for (const char* title : {"&File", "&View", "&Setup", "&Configure", "&Diagnostics", "&Help"})
            bar->addMenu(title)->addAction("Item");
        // 120 pixels cannot hold six titles, so the menu bar has to move some of them behind its
        // extension button.
        window.resize(120, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kEventWaitMs));
        QApplication::processEvents();

        QToolButton* extension = nullptr;
        // The button may exist as a hidden child while every title fits, so only a visible one
        // counts.
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->isVisible()) extension = b;
        ASSERT_NE(extension, nullptr) << "the menu bar shows no extension button";
        const QImage shown = Drawn(extension->icon());
        EXPECT_FALSE(Blank(shown));
        EXPECT_EQ(shown, Drawn(base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr)));
    }
    QApplication::setStyle(QStyleFactory::create(previous));
}

// The style the user chose (-style, QT_STYLE_OVERRIDE) stays the one drawn.
TEST(ProgramStyle, InstallingKeepsTheChosenStyle) {
    const QString previous = QApplication::style()->name();
    for (const char* chosen : {"windows", "fusion"}) {
        QApplication::setStyle(QStyleFactory::create(chosen));
        platform::InstallProgramStyle();
        // The cast gives null if the application's style is not a proxy, and the base could not be
        // read then.
        auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->baseStyle()->name().toLower(), QString(chosen)) << chosen;
    }
    QApplication::setStyle(QStyleFactory::create(previous));
}

namespace {

// Averages the grey over the rectangle; QRect's bottom() and right() belong to it, hence the <=.
// Four pixels of 100, 100, 200 and 200 give 600 / 4 = 150, and an empty rectangle gives 0 instead
// of a division by zero.
double MeanGrey(const QImage& image, const QRect& rect) {
    double sum = 0;
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x, ++n) sum += qGray(image.pixel(x, y));
    return n ? sum / n : 0;
}

}  // namespace

// A page a little larger than its view leaves a long thumb and a short stretch
// of track: the darker of the two must be the thumb, at the end the view shows.
TEST(ProgramStyle, AScrollBarsThumbIsTheDarkPartAndSitsWhereTheViewIs) {
    struct Case {
        Qt::Orientation orientation;
        int value;  // 0 or the maximum
    };
    const Case cases[] = {{Qt::Vertical, 0}, {Qt::Vertical, 33}, {Qt::Horizontal, 0}, {Qt::Horizontal, 33}};
    for (const char* baseName : {"fusion", "windows"}) {
        // Declared outside the inner loop so that it outlives each bar: QWidget::setStyle() does
        // not take ownership.
        platform::ProgramStyle style(QStyleFactory::create(baseName));
        for (const Case& c : cases) {
            QScrollBar bar(c.orientation);
            bar.setStyle(&style);
            bar.setRange(0, 33);
            // The thumb's share is page / (range + page), here 467 / (33 + 467), or about 93 % of
            // the groove.
            bar.setPageStep(467);
            bar.setValue(c.value);
            bar.resize(c.orientation == Qt::Vertical ? QSize(16, 300) : QSize(300, 16));
            QImage image(bar.size(), QImage::Format_RGB32);
            bar.render(&image);

            QStyleOptionSlider option;
            // initFrom() fills only what all widgets share. The slider fields are copied by hand
            // so that the rectangles computed below match the bar just rendered.
            option.initFrom(&bar);
            option.orientation = c.orientation;
            option.minimum = bar.minimum();
            option.maximum = bar.maximum();
            option.sliderPosition = option.sliderValue = bar.value();
            option.pageStep = bar.pageStep();
            option.singleStep = bar.singleStep();
            option.upsideDown = false;
            if (c.orientation == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
            const QRect thumb = style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
            // At value 0 the free track lies after the thumb (AddPage), at the maximum before it
            // (SubPage). The part on the other side would be empty.
            const QRect track = style.subControlRect(
                QStyle::CC_ScrollBar, &option, c.value == 0 ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage,
                &bar);
            const std::string what = std::string(baseName) + (c.orientation == Qt::Vertical ? " vertical" : " horizontal") +
                                     " at " + std::to_string(c.value);
            ASSERT_FALSE(track.isEmpty()) << what;
            // The insets keep borders out of both averages. The 20 demands a visible difference: a
            // thumb averaging 150 needs a track above 170.
            EXPECT_LT(MeanGrey(image, thumb.adjusted(2, 2, -3, -3)) + 20, MeanGrey(image, track.adjusted(1, 1, -1, -1)))
                << what << ": the thumb does not stand out from the track";
            // The thumb lies at the end the view shows.
            const bool atStart = c.orientation == Qt::Vertical ? thumb.top() < track.top() : thumb.left() < track.left();
            EXPECT_EQ(atStart, c.value == 0) << what;
        }
    }
}
