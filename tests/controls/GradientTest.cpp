/*
 * Draws the header, the gradient button and the button with a gradient cell into images and
 * compares single pixels with colours worked out by pixels::gradientRow. Other checks set
 * properties by name and read them back; setProperty returns true only for a property the class
 * declares, so these also pin the property names. None of the widgets is shown: those that are
 * drawn get their size first, and grabbing then runs their painting code at that size.
 */
#include "controls/AttributedString.h"
#include "controls/HeaderVIew.h"
#include "controls/gradientColor.h"
#include "controls/gradientColorCell.h"

#include "Pixels.h"

#include <gtest/gtest.h>

#include <QFontInfo>

using namespace wm;

// color2 goes into gradientRow as the top colour, the reverse of gradientColor below. Rows are
// sampled at their centre: for "main", row 19 of 38 lies at 19.5 / 38 = 0.513, so red runs from 72
// towards 36 and gives 54.
TEST(HeaderVIew, TopRowsCarryColor2AndBottomRowsColor1)
{
    struct Row {
        const char* window;
        QColor color1;
        QColor color2;
    };
    const std::vector<Row> rows = {
        {"main", QColor(36, 34, 47), QColor(72, 71, 79)},
        {"preferences", QColor(47, 46, 53), QColor(98, 96, 105)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        HeaderVIew header;
        header.setColor1(row.color1);
        header.setColor2(row.color2);
        header.resize(600, 38);
        const QImage image = pixels::grab(header);
        // The outer rows can be held against the plain colours, since half a row of 38 shifts a
        // channel by at most 52 * 0.5 / 38, about 0.7, well inside the tolerance of 2.
        for (int x : {0, 300, 599}) {
            EXPECT_PIXEL(image, x, 0, row.color2);
            EXPECT_PIXEL(image, x, 37, row.color1);
            for (int y : {1, 10, 19, 28, 36})
                EXPECT_PIXEL(image, x, y, pixels::gradientRow(row.color2, row.color1, y, 38));
        }
    }
}

TEST(HeaderVIew, ColoursAreSettableByName)
{
    HeaderVIew header;
    ASSERT_TRUE(header.setProperty("color1", QColor(1, 2, 3)));
    ASSERT_TRUE(header.setProperty("color2", QColor(4, 5, 6)));
    EXPECT_EQ(header.color1(), QColor(1, 2, 3));
    EXPECT_EQ(header.color2(), QColor(4, 5, 6));
}

TEST(gradientColor, OpaqueGradientCoversTheTitle)
{
    gradientColor button;
    button.setTitle("COVERED TITLE");
    button.resize(160, 40);
    button.setColor1(QColor(200, 0, 0));
    button.setColor2(QColor(0, 0, 200));
    const QImage image = pixels::grab(button);
    // The end colours themselves would not do here. Over 40 rows with 200 levels between them, row
    // 0 is (198, 0, 3), and blue is then 3 away from color1.
    EXPECT_PIXEL(image, 80, 0, pixels::gradientRow(QColor(200, 0, 0), QColor(0, 0, 200), 0, 40));
    EXPECT_PIXEL(image, 80, 39, pixels::gradientRow(QColor(200, 0, 0), QColor(0, 0, 200), 39, 40));
    // Along each row the colour is even: no title shows through.
    for (int y : {10, 20, 30}) {
        const QColor reference = image.pixelColor(80, y);
        for (int x = 0; x < 160; ++x) {
            ASSERT_TRUE(pixels::near(image.pixelColor(x, y), reference))
                << "row " << y << " differs at x " << x << ": " << pixels::describe(image.pixelColor(x, y));
        }
    }
}

TEST(gradientColor, ClearDefaultsLeaveThePlainButtonAndSetImageLeft)
{
    gradientColor plainish;
    plainish.setTitle("PLAIN");
    plainish.resize(120, 30);
    // Set to something other than imageLeft so that the reset is visible. It is the drawing that
    // puts the position back, so the getter is read after the first grab.
    plainish.setImagePosition(CellButton::ImagePosition::imageOnly);
    (void)pixels::grab(plainish);
    EXPECT_EQ(plainish.imagePosition(), CellButton::ImagePosition::imageLeft);
    // Grabbed again once the position has settled, so that it can equal the plain button exactly,
    // without a tolerance.
    const QImage withGradient = pixels::grab(plainish);

    CellButton reference;
    reference.setTitle("PLAIN");
    reference.resize(120, 30);
    EXPECT_EQ(pixels::grab(reference), withGradient);
}

TEST(gradientColor, CornerRadiusWritesTheLayerAndClipsTheGradient)
{
    gradientColor button;
    button.resize(80, 30);
    // Two equal colours make the gradient flat, so one colour can be expected at the corner and in
    // the middle alike.
    button.setColor1(QColor(0, 160, 0));
    button.setColor2(QColor(0, 160, 0));
    // The corner pixel must belong to the gradient before the radius is set, or its later change
    // would prove nothing about clipping.
    button.setBordered(false);
    EXPECT_PIXEL(pixels::grab(button), 0, 0, QColor(0, 160, 0));
    ASSERT_TRUE(button.setProperty("cornerRadius", 6.0));
    EXPECT_TRUE(button.layer().isBacked());
    EXPECT_EQ(button.layer().cornerRadius(), 6.0);
    const QImage image = pixels::grab(button);
    EXPECT_FALSE(pixels::near(image.pixelColor(0, 0), QColor(0, 160, 0)));
    EXPECT_PIXEL(image, 40, 15, QColor(0, 160, 0));
}

TEST(gradientColorCell, DefaultsDrawAWhiteBezelAndAWhiteTitle)
{
    CellButton button;
    auto* cell = new gradientColorCell;
    button.setCell(cell);
    button.setTitle("OK");
    button.resize(100, 40);
    const QImage image = pixels::grab(button);
    EXPECT_PIXEL(image, 3, 3, QColor(Qt::white));
    EXPECT_PIXEL(image, 96, 36, QColor(Qt::white));
    const AttributedText title = cell->restyledTitle(button.attributedTitle());
    EXPECT_EQ(title.foregroundColor(), std::optional<QColor>(QColor(Qt::white)));
}

TEST(gradientColorCell, BezelIsAGradientAndTitleIsRestyled)
{
    CellButton button;
    auto* cell = new gradientColorCell;
    button.setCell(cell);
    ASSERT_TRUE(cell->setProperty("color1", QColor(0, 0, 120)));
    ASSERT_TRUE(cell->setProperty("color2", QColor(0, 0, 120)));
    ASSERT_TRUE(cell->setProperty("cornerRadius", 8.0));
    ASSERT_TRUE(cell->setProperty("titleDefaultColor", QColor(255, 255, 0)));
    // The last character lies outside the basic plane and takes two QChars, so the size is 6 + 2 =
    // 8. Restyling must keep the length in these units.
    const QString emoji = QString::fromUtf8("START \xF0\x9F\x9A\x80");
    button.setTitle(emoji);
    button.resize(160, 40);

    const AttributedText title = cell->restyledTitle(button.attributedTitle());
    EXPECT_EQ(title.length(), emoji.size());
    EXPECT_EQ(title.foregroundColor(), std::optional<QColor>(QColor(255, 255, 0)));
    EXPECT_EQ(title.alignment(), std::optional<Qt::Alignment>(Qt::AlignHCenter));
    ASSERT_TRUE(title.font().has_value());
    EXPECT_EQ(QFontInfo(*title.font()).family(), QStringLiteral("Bebas Neue"));
    EXPECT_EQ(title.font()->pixelSize(), 19);
    EXPECT_EQ(title.shadow(), std::optional<TextShadow>(AttributedString::titleShadow()));

    const QImage image = pixels::grab(button);
    EXPECT_PIXEL(image, 80, 2, QColor(0, 0, 120));
    EXPECT_NE(image.pixelColor(0, 0), QColor(0, 0, 120));  // rounded corner
    // Text edges are blended with the bezel, so only pixels within 10 of pure yellow count, and a
    // handful of them is enough to show that the title was drawn in its colour.
    int yellow = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            yellow += pixels::near(image.pixelColor(x, y), QColor(255, 255, 0), 10) ? 1 : 0;
    }
    EXPECT_GT(yellow, 10);
}
