/*
 * Checks a word tile on its own, without a board: its starting values, the size it takes from its
 * word and the pixels it paints. The expected widths are measured at run time through
 * AttributedString, so they follow the font in use. The tiles stay hidden, and the painting check
 * draws one into an image instead.
 */
#include "testscreen/DragNDropView.h"

#include "controls/AttributedString.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

using namespace wm;

namespace {

qreal measured(const QString& word)
{
    return AttributedString::attributedString(word, 20, Qt::AlignHCenter, Qt::black, QStringLiteral("Chalkboard"))
        .size()
        .width();
}

// The tile alone on a clear background.
QImage rendered(DragNDropView& tile)
{
    QImage image(tile.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the corner checks could read
    // anything.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the corners
    // that must stay clear.
    tile.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace

TEST(DragNDropView, StartsWithTheInitialValues)
{
    DragNDropView tile;
    EXPECT_EQ(tile.cornerRadius(), 0);
    EXPECT_FALSE(tile.isDrop());
    EXPECT_TRUE(tile.isFill());
    EXPECT_EQ(tile.string(), QString());
    EXPECT_EQ(tile.stringColor(), QColor(Qt::black));
    EXPECT_EQ(tile.alpha(), 1.0);
}

TEST(DragNDropView, SizesItselfWhenTheWordIsSetKeepingItsOrigin)
{
    struct Row {
        QString word;
        int expectedWidth;  // 0: the measured width rounded up, plus 20
    };
    // The empty word has the fixed width 65; a word measuring 40.2 gives 41 + 20 = 61.
    const std::vector<Row> rows = {
        {QString(), 65},
        {QStringLiteral("I"), 0},
        {QStringLiteral("home"), 0},
        {QStringLiteral("grandparents"), 0},
        {QStringLiteral("time,"), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word.toStdString());
        // Hidden and never painted: the board lays tiles out before they first show.
        DragNDropView tile;
        // No row expects 10 by 10, so the size check passes only if setString() resizes the tile.
        tile.setGeometry(7, 9, 10, 10);
        tile.setString(row.word);
        const qreal width = measured(row.word);
        const int expected = row.expectedWidth ? row.expectedWidth : int(std::ceil(width)) + 20;
        if (!row.word.isEmpty()) {
            EXPECT_GT(width, 0);
        }
        EXPECT_EQ(tile.size(), QSize(expected, 34));
        EXPECT_EQ(tile.pos(), QPoint(7, 9));
        EXPECT_EQ(DragNDropView::sizeFor(row.word), tile.size());
        EXPECT_FALSE(tile.isVisible());
    }
}

TEST(DragNDropView, PaintsInsideItsRoundedRectangleAtItsAlpha)
{
    DragNDropView tile;
    tile.setString(QStringLiteral("home"));
    tile.setCornerRadius(12);
    const QImage opaque = rendered(tile);
    const QPoint middle(tile.width() / 2, 2);
    ASSERT_GT(qAlpha(opaque.pixel(middle)), 200);
    EXPECT_EQ(qAlpha(opaque.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(opaque.pixel(tile.width() - 1, tile.height() - 1)), 0);

    tile.setAlpha(0.3);
    const QImage faded = rendered(tile);
    // An opaque alpha of 255 should fade to about 76.5; the tolerance absorbs rounding to whole
    // levels.
    EXPECT_NEAR(qAlpha(faded.pixel(middle)), 0.3 * qAlpha(opaque.pixel(middle)), 3);
}
