/*
 * Paints the coloured views and buttons into images and checks single pixels, and reads back their
 * layers where the effect is not visible in a pixel. Ground supplies a green parent widget, so a
 * test can tell whether a view painted, blended or left its background alone. Many values are set
 * through setProperty, which checks the property names along with the drawing. Several tests
 * depend on the order of the setters, because a layer can become backed halfway through.
 */
#include "controls/ColorView.h"
#include "controls/ColoredView.h"
#include "controls/PlainColorView.h"
#include "controls/colorButton.h"
#include "controls/colorButtonCell.h"

#include "Pixels.h"

#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>

using namespace wm;

namespace {

const QColor kGround(0, 200, 0);

// A green ground with `view` laid on it at the origin.
struct Ground {
    // Views created with this widget as parent are deleted by it, so the tests do not delete them.
    QWidget widget;
    explicit Ground(QSize size)
    {
        widget.setAutoFillBackground(true);
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, kGround);
        widget.setPalette(palette);
        widget.resize(size);
    }
};

}  // namespace

TEST(ColoredView, SeparatorSits394AboveTheBottomWhateverTheSize)
{
    struct Row {
        const char* name;
        QSize size;
        int separatorTop;  // -1: none shows
    };
    // The separator covers two rows and ends 394 above the bottom. At height 420 it fills rows 24
    // and 25, and row 26 is 420 - 394. At height 390 its top would be at -6 and its end at -4, so
    // nothing of it falls inside the view.
    const std::vector<Row> rows = {
        {"tall", {400, 420}, 420 - 396},
        {"taller", {400, 600}, 600 - 396},
        {"too low", {400, 390}, -1},
    };
    const QColor panel(90, 90, 120);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ColoredView view;
        view.resize(row.size);
        view.setColor(panel);
        const QImage image = pixels::grab(view);
        if (row.separatorTop < 0) {
            for (int y = 0; y < row.size.height(); y += 7)
                ASSERT_TRUE(pixels::near(image.pixelColor(100, y), panel)) << "row " << y;
            // The samples below would use row -1, which lies outside the image.
            continue;
        }
        EXPECT_PIXEL(image, 100, row.separatorTop, ColoredView::kSeparatorColor);
        EXPECT_PIXEL(image, 100, row.separatorTop + 1, ColoredView::kSeparatorColor);
        // The rows directly next to the line are left unchecked, so a softened edge does not fail
        // the test. For the 420 high view, rows 22 and 27 must be panel colour.
        EXPECT_PIXEL(image, 100, row.separatorTop - 2, panel);
        EXPECT_PIXEL(image, 100, row.separatorTop + 3, panel);
        // Pins the right end of the line between columns 363 and 366 of the 400 wide view,
        // whatever its height.
        EXPECT_PIXEL(image, 363, row.separatorTop, ColoredView::kSeparatorColor);
        EXPECT_PIXEL(image, 366, row.separatorTop, panel);
    }
}

TEST(ColoredView, WithoutColourItLeavesWhatIsUnder)
{
    Ground ground({100, 100});
    auto* view = new ColoredView(&ground.widget);
    view->setGeometry(0, 0, 100, 100);
    EXPECT_PIXEL(pixels::grab(ground.widget), 50, 50, kGround);
    // The radius is set before any colour, so the layer is already backed when the colour arrives
    // and must pick it up.
    EXPECT_TRUE(view->setProperty("cornerRadius", 4.0));
    EXPECT_TRUE(view->layer().isBacked());
    EXPECT_TRUE(view->setProperty("color", QColor(Qt::red)));
    EXPECT_EQ(view->layer().backgroundColor(), std::optional<QColor>(QColor(Qt::red)));
}

TEST(ColorView, ClearDefaultLeavesTheGroundAndCornersFollowTheRadius)
{
    Ground ground({100, 60});
    auto* view = new ColorView(&ground.widget);
    view->setGeometry(0, 0, 100, 60);
    EXPECT_PIXEL(pixels::grab(ground.widget), 50, 30, kGround);

    view->setColor(QColor(200, 0, 0));
    QImage image = pixels::grab(ground.widget);
    EXPECT_PIXEL(image, 0, 0, QColor(200, 0, 0));
    EXPECT_PIXEL(image, 50, 30, QColor(200, 0, 0));

    ASSERT_TRUE(view->setProperty("cornerRadius", 10.0));
    image = pixels::grab(ground.widget);
    // With radius 10 the corner's arc is centred on (10, 10). The middle of pixel (0, 0) lies
    // about 13.4 away from it, outside the rounded shape, so the ground shows there.
    EXPECT_PIXEL(image, 0, 0, kGround);
    EXPECT_PIXEL(image, 50, 30, QColor(200, 0, 0));
}

TEST(ColorView, TranslucentColourLiesOverWhatIsUnderLikeAClearOneLeavesIt)
{
    // The view's own pixels are replaced; whatever lies under the view shows through a translucent colour
    // as it shows through a clear one, instead of turning dark.
    Ground ground({100, 60});
    auto* view = new ColorView(&ground.widget);
    view->setGeometry(0, 0, 100, 60);
    view->setColor(QColor(255, 0, 0, 128));
    const QImage image = pixels::grab(ground.widget);
    // Alpha 128 is about half: red gives 255 * 0.502 = 128, and the ground's green keeps 200 *
    // 0.498 = 100.
    EXPECT_PIXEL(image, 50, 30, QColor(128, 100, 0));
}

TEST(ColorView, ShadowColourMakesTheLayerAndAShadowThreeDown)
{
    ColorView view;
    view.setColor(Qt::red);
    view.setCornerRadius(4);
    // Colour and radius alone stay in the view; its layer is neither backed nor told about them.
    EXPECT_FALSE(view.layer().isBacked());
    EXPECT_FALSE(view.layer().backgroundColor().has_value());
    EXPECT_EQ(view.layer().cornerRadius(), 0.0);

    ASSERT_TRUE(view.setProperty("shadowColor", QColor(0, 0, 0, 180)));
    EXPECT_TRUE(view.layer().isBacked());
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(view.graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->offset(), QPointF(0, 3));
    EXPECT_EQ(shadow->blurRadius(), 0.0);

    // Once the shadow colour has backed the layer, later changes must reach it as well.
    view.setColor(Qt::blue);
    view.setCornerRadius(6);
    EXPECT_EQ(view.layer().backgroundColor(), std::optional<QColor>(QColor(Qt::blue)));
    EXPECT_EQ(view.layer().cornerRadius(), 6.0);
}

TEST(colorButton, WithoutBgColorItDrawsLikeThePlainButton)
{
    colorButton button;
    button.setTitle("Begin Test");
    button.resize(140, 32);
    CellButton plain;
    plain.setTitle("Begin Test");
    plain.resize(140, 32);
    // The images are compared exactly, so title and size must be the same on both buttons.
    EXPECT_EQ(pixels::grab(button), pixels::grab(plain));

    button.setBordered(false);
    ASSERT_TRUE(button.setProperty("bgColor", QColor(30, 120, 60)));
    // Pixel (3, 3) lies near the corner, clear of the title, and is read before a corner radius is
    // set.
    EXPECT_PIXEL(pixels::grab(button), 3, 3, QColor(30, 120, 60));

    ASSERT_TRUE(button.setProperty("cornerRadius", 5.0));
    ASSERT_TRUE(button.setProperty("border", 1.0));
    ASSERT_TRUE(button.setProperty("borderColor", QColor(Qt::white)));
    ASSERT_TRUE(button.setProperty("textColor", QColor(Qt::yellow)));
    EXPECT_TRUE(button.layer().isBacked());
    EXPECT_EQ(button.layer().cornerRadius(), 5.0);
    EXPECT_EQ(button.layer().borderWidth(), 1.0);
    EXPECT_EQ(button.layer().borderColor(), QColor(Qt::white));
}

TEST(colorButtonCell, DrawsForADarkFace)
{
    colorButtonCell cell;
    EXPECT_EQ(cell.backgroundStyle(), ButtonCell::BackgroundStyle::dark);
}

TEST(colorView, FillsItsWholeBoundsWithColor)
{
    colorView view;
    view.resize(50, 30);
    EXPECT_EQ(view.Color(), QColor(Qt::white));
    EXPECT_PIXEL(pixels::grab(view), 49, 29, QColor(Qt::white));
    // Property names are case-sensitive, and this one is written with a capital C.
    ASSERT_TRUE(view.setProperty("Color", QColor(10, 20, 30)));
    const QImage image = pixels::grab(view);
    EXPECT_PIXEL(image, 0, 0, QColor(10, 20, 30));
    EXPECT_PIXEL(image, 49, 29, QColor(10, 20, 30));
}
