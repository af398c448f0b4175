/*
 * Checks a style that hands out toolbar extension arrows without asking its base style until they
 * are drawn. A counting base style shows when a request arrives, and icons are painted into small
 * images so that lazy and direct results can be compared pixel by pixel. The later tests install
 * the style for the whole application, which is shared state, so they put the previous style back
 * at the end.
 */
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

#include "platform/gui/LazyIconStyle.h"
#include "tests/support/EventWait.h"

namespace {

// Fusion, counting what it is asked for.
class CountingStyle : public QProxyStyle {
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        ++asked;
        return QProxyStyle::standardIcon(which, option, widget);
    }
    // Mutable because standardIcon is const in QStyle and still has to count.
    mutable int asked = 0;
};

// A new QImage has undefined contents, so it is filled first; otherwise two drawings of the same
// icon could differ where the icon paints nothing.
QImage Drawn(const QIcon& icon) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, image.rect());
    return image;
}

// Looks at alpha only, so a fully transparent picture counts as blank whatever its colour. It
// guards the comparisons, since two empty pictures would also be equal.
bool Blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

}  // namespace

TEST(LazyIconStyle, ExtensionArrowsAreReadWhenFirstDrawnAndLookAsTheBaseStyleDraws) {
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
        // Kept as a plain pointer so that the count can still be read after the style has been
        // given it.
        auto* base = new CountingStyle;
        platform::LazyIconStyle style(base);
        QStyleOption option;
        option.direction = c.direction;
        QIcon lazy = style.standardIcon(c.which, c.withOption ? &option : nullptr);
        EXPECT_EQ(base->asked, 0);
        // Asking whether the icon is null must not make it read the base style, so the count is
        // checked again afterwards.
        EXPECT_FALSE(lazy.isNull());
        EXPECT_EQ(base->asked, 0);

        // The option the caller had is gone by the time the icon is drawn.
        option.direction = c.direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
        const QImage drawn = Drawn(lazy);
        EXPECT_EQ(base->asked, 1);
        option.direction = c.direction;
        // The direction is restored first, so this picture uses the option as it was when the lazy
        // icon was requested. The direct call raises the count to 2.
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

TEST(LazyIconStyle, OtherStandardIconsComeFromTheBaseStyleAtOnce) {
    auto* base = new CountingStyle;
    platform::LazyIconStyle style(base);
    for (QStyle::StandardPixmap which : {QStyle::SP_DialogOkButton, QStyle::SP_MessageBoxWarning, QStyle::SP_ArrowUp}) {
        // Taken anew in each pass, because the comparison below asks the base style a second time
        // and moves the count by two per pass.
        const int before = base->asked;
        QIcon icon = style.standardIcon(which);
        EXPECT_EQ(base->asked, before + 1) << which;
        EXPECT_EQ(Drawn(icon), Drawn(base->standardIcon(which, nullptr, nullptr))) << which;
    }
}

TEST(LazyIconStyle, ANarrowMenuBarShowsItsExtensionArrow) {
    // The name is kept rather than the pointer, because setStyle deletes the application style it
    // replaces.
    const QString previous = QApplication::style()->name();
    auto* base = new CountingStyle;
    QApplication::setStyle(new platform::LazyIconStyle(base));  // the application's, as the program has it
    {
        // The inner scope destroys the window before the style is replaced, and base is used only
        // while its style is still installed.
        QMainWindow window;
        QMenuBar* bar = window.menuBar();
        for (const char* title : {"&File", "&View", "&Setup", "&Configure", "&Diagnostics", "&Help"})
            bar->addMenu(title)->addAction("Item");
        // Too narrow for six menu titles, which makes the menu bar fall back to its extension
        // button.
        window.resize(120, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, testsupport::kEventWaitMs));
        QApplication::processEvents();

        QToolButton* extension = nullptr;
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
TEST(LazyIconStyle, InstallingKeepsTheChosenStyle) {
    const QString previous = QApplication::style()->name();
    for (const char* chosen : {"windows", "fusion"}) {
        // Setting a bare style in each pass means the install wraps that one, not the proxy left
        // by the pass before.
        QApplication::setStyle(QStyleFactory::create(chosen));
        platform::InstallLazyIconStyle();
        auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        ASSERT_NE(proxy, nullptr);
        // Lowered because the reported name may differ in case from the key used to create the
        // style.
        EXPECT_EQ(proxy->baseStyle()->name().toLower(), QString(chosen)) << chosen;
    }
    QApplication::setStyle(QStyleFactory::create(previous));
}
