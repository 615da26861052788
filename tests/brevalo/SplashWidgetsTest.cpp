/*
 * Paints splash widgets into transparent images and reads back chosen pixels to check state
 * colours, clipping and rounded corners. Image scaling is checked as plain geometry, with no
 * painting at all. The labels panel is the one widget that is shown, because its check needs the
 * layout to have assigned real widths. Each test builds its own widgets, so the tests can run in
 * any order.
 */
#include "SplashWidgets.h"
#include "SplashScreenLabelsView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace brevalo;

namespace {
// Leaving DrawWindowBackground out of the render flags keeps Qt from filling the widget's
// background first. Pixels the widget does not paint therefore keep alpha 0, which the corner
// checks rely on.
QImage rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}
}  // namespace

TEST(SplashWidgets, ColouredButtonFollowsItsState)
{
    struct Row {
        const char* name;
        bool enabled;
        bool down;
        QColor bezel;
        QColor title;
    };
    // The last row fixes the precedence: a button that is both down and disabled takes the
    // disabled colours.
    const std::vector<Row> rows = {
        {"default", true, false, Qt::red, Qt::white},
        {"pressed", true, true, Qt::green, Qt::black},
        {"disabled", false, false, Qt::gray, Qt::darkGray},
        {"disabled while pressed", false, true, Qt::gray, Qt::darkGray},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ColoredButtonCell button;
        button.resize(40, 40);
        button.cornerRadius = 0;
        button.defaultColor = Qt::red;
        button.highlightedColor = Qt::green;
        button.disabledColor = Qt::gray;
        button.titleDefaultColor = Qt::white;
        button.titleHighlightedColor = Qt::black;
        button.titleDisabledColor = Qt::darkGray;
        // Down is set first, so the last row disables a button that is already pressed.
        button.setDown(row.down);
        button.setEnabled(row.enabled);
        EXPECT_EQ(button.bezelColor(), QColor(row.bezel));
        EXPECT_EQ(button.titleColor(), QColor(row.title));
        // With a corner radius of 0 the fill must reach this close to the corner.
        EXPECT_EQ(rendered(button).pixelColor(2, 2), QColor(row.bezel));
    }

    ColoredButtonCell round;
    round.resize(40, 40);
    // In a 40 by 40 button the circle has radius 20. The pixel at (1, 1) lies about 26 from the
    // centre, so it must stay transparent.
    round.circle = true;
    round.defaultColor = Qt::blue;
    const QImage image = rendered(round);
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
}

TEST(SplashWidgets, CloseButtonIsClippedToItsOval)
{
    CloseButtonCell button;
    button.resize(36, 36);
    // The picture is opaque throughout, so a transparent corner can only come from the clipping.
    QImage picture(72, 72, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    button.setImage(picture);
    const QImage image = rendered(button);
    EXPECT_EQ(image.pixelColor(18, 18), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
}

TEST(SplashWidgets, RootViewRoundsOnlyItsBottomCorners)
{
    ColoredView view;
    view.resize(100, 60);
    view.setColor(QColor(10, 120, 200));
    const QImage image = rendered(view);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 120, 200));
    EXPECT_EQ(image.pixelColor(99, 0), QColor(10, 120, 200));
    EXPECT_EQ(image.pixelColor(0, 59).alpha(), 0);
    EXPECT_EQ(image.pixelColor(99, 59).alpha(), 0);
    // The middle of the bottom row must stay filled, so the rounding may not eat into the whole
    // edge.
    EXPECT_EQ(image.pixelColor(50, 59), QColor(10, 120, 200));
}

TEST(SplashWidgets, ImageScalingRules)
{
    struct Row {
        unsigned scaling;
        QSizeF image;
        QRectF expected;
    };
    const QRectF bounds(0, 0, 200, 100);
    // Worked through: 400x100 in 200x100 shrinks by 0.5 to 200x50, leaving 25 above and below.
    // Unscaled, its left edge is (200 - 400) / 2 = -100. Growing 50x50 takes the smaller factor, 2
    // rather than 4, giving 100x100 at x = 50.
    const std::vector<Row> rows = {
        {0, {400, 100}, {0, 25, 200, 50}},     // down, proportionally
        {0, {50, 50}, {75, 25, 50, 50}},       // never up
        {1, {50, 50}, {0, 0, 200, 100}},       // to the bounds
        {2, {400, 100}, {-100, 0, 400, 100}},  // as it is, centred
        {3, {50, 50}, {50, 0, 100, 100}},      // up, proportionally
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scaling);
        EXPECT_EQ(ScaledImageView::targetRect(row.image, bounds, row.scaling), row.expected);
    }
}

TEST(SplashWidgets, TheSecondTextGivesWayWhenTheLineIsNarrow)
{
    SplashScreenLabelsView panel;
    panel.textCommentFieldFirst->setText("A first line that must always show whole");
    panel.textCommentFieldSecond->setText(
        "A second line, far longer than the first one, that may be cut when the panel is narrow, as it is here");
    // The limits are measured from the size hints because text widths depend on the font in use.
    const int firstWidth = panel.textCommentFieldFirst->sizeHint().width();
    const int secondWidth = panel.textCommentFieldSecond->sizeHint().width();

    panel.resize(1600, 72);
    panel.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(panel.textCommentFieldFirst->width(), firstWidth);
    EXPECT_GE(panel.textCommentFieldSecond->width(), secondWidth);

    // This leaves 120 beyond the first text for the second one and any spacing, far less than the
    // second needs, so it alone must shrink.
    panel.resize(firstWidth + 120, 72);
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(panel.textCommentFieldFirst->width(), firstWidth);
    EXPECT_LT(panel.textCommentFieldSecond->width(), secondWidth);
}
