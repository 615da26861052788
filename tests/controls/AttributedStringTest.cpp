/*
 * Checks the styled-text builders in two ways: by reading back the attributes they set, and by
 * painting the result and looking at its pixels. The attribute tests compare colour, alignment,
 * resolved font and shadow with expected values and share one expected shadow constant. The pixel
 * test draws the same word through drawTitle with and without a shadow and compares the two images
 * point by point, so both titles must keep the same size, font and ink.
 */
#include "controls/AttributedString.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

using namespace wm;

namespace {

const TextShadow kBlackShadow{Qt::black, 3.0, QPointF(1.0, 1.0)};

}  // namespace

TEST(AttributedString, BuildersSetTheirAttributesOverTheWholeText)
{
    struct Row {
        const char* name;
        AttributedText built;
        QString text;
        QColor color;
        Qt::Alignment alignment;
        QString family;
        int pixelSize;
        bool shadow;
    };
    // The emoji is one code point but two UTF-16 units, so this string has size 5, not 4. An
    // attribute range counted in visible characters would stop before the second half of the pair.
    const QString emoji = QString::fromUtf8("Go \xF0\x9F\x9A\x80");
    const std::vector<Row> rows = {
        {"toolbar title",
         AttributedString::getAttributedStringShadow("MENU", "BebasNeue Bold", 16, QColor(250, 200, 10)), "MENU",
         QColor(250, 200, 10), Qt::AlignHCenter, "Bebas Neue", 16, true},
        {"mode button", AttributedString::getAttributedStringShadow("Easy", "SF-Compact-Display-Bold", 12, Qt::white),
         "Easy", Qt::white, Qt::AlignHCenter, "Inter Display", 12, true},
        {"results button", AttributedString::getAttributedString("      Continue", 16, Qt::white, "SF-Text-Regular"),
         "      Continue", Qt::white, Qt::AlignHCenter, "Inter", 16, false},
        {"emoji, last character included",
         AttributedString::getAttributedString(emoji, 20, Qt::red, "BebasNeue Regular"), emoji, Qt::red,
         Qt::AlignHCenter, "Bebas Neue", 20, false},
        {"left-aligned label",
         AttributedString::attributedString("Question", 23, Qt::AlignLeft, Qt::white, "Chalkboard"), "Question",
         Qt::white, Qt::AlignLeft, "Comic Neue", 23, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.built.string(), row.text);
        EXPECT_EQ(row.built.length(), row.text.size());
        ASSERT_TRUE(row.built.foregroundColor().has_value());
        EXPECT_EQ(*row.built.foregroundColor(), row.color);
        ASSERT_TRUE(row.built.alignment().has_value());
        EXPECT_EQ(*row.built.alignment(), row.alignment);
        ASSERT_TRUE(row.built.font().has_value());
        // QFontInfo reports the font that was really matched, while QFont::family() may only echo
        // the requested name. A builder that asks for a family the machine lacks therefore fails
        // here.
        EXPECT_EQ(QFontInfo(*row.built.font()).family(), row.family);
        EXPECT_EQ(row.built.font()->pixelSize(), row.pixelSize);
        EXPECT_EQ(row.built.shadow().has_value(), row.shadow);
        if (row.shadow) {
            EXPECT_EQ(*row.built.shadow(), kBlackShadow);
        }
    }
}

TEST(AttributedString, ShadowIsTheSameBlackShadowWhateverTheTextColour)
{
    // The last colour has alpha 128, which shows that the shadow takes over neither the text's hue
    // nor its transparency.
    for (const QColor& colour : {QColor(Qt::white), QColor(Qt::black), QColor(10, 200, 30, 128)}) {
        SCOPED_TRACE(colour.name(QColor::HexArgb).toStdString());
        const AttributedText text =
            AttributedString::getAttributedStringShadow("Skip", "BebasNeue Regular", 20, colour);
        ASSERT_TRUE(text.shadow().has_value());
        EXPECT_EQ(*text.shadow(), kBlackShadow);
    }
}

TEST(AttributedString, EmptyTextCarriesNoAttributes)
{
    // With no character to carry them, the colour, font, alignment and shadow passed in must all
    // vanish.
    const std::vector<AttributedText> built = {
        AttributedString::getAttributedString("", 16, Qt::white, "SF-Text-Regular"),
        AttributedString::getAttributedStringShadow("", "BebasNeue Bold", 16, Qt::white),
        AttributedString::attributedString("", 13, Qt::AlignHCenter, Qt::white, "Chalkboard"),
    };
    for (size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(built[i].isEmpty());
        EXPECT_FALSE(built[i].hasAttributes());
    }
}

// Draws `text` on a light grey ground.
static QImage drawTitle(const AttributedText& text)
{
    QImage image(160, 50, QImage::Format_ARGB32);
    // The fill also gives every pixel a defined value, since a new QImage starts with
    // uninitialised data.
    image.fill(QColor(230, 230, 230));
    QPainter painter(&image);
    text.draw(painter, QRectF(0, 0, 160, 50), QFont(), Qt::black);
    return image;
}

TEST(AttributedString, ShadowedTitleHasDarkPixelsJustRightAndBelowItsGlyphs)
{
    // Red stays at 230 or more wherever this ink blends with the ground, so a glyph edge never
    // counts as dark. A half-covered pixel comes to about (242, 175, 175): not dark because of its
    // red, not ground because of its green.
    const QColor ink(255, 120, 120);
    const QImage plain = drawTitle(AttributedString::getAttributedString("MENU", 30, ink, "BebasNeue Bold"));
    const QImage shadowed = drawTitle(AttributedString::getAttributedStringShadow("MENU", "BebasNeue Bold", 30, ink));
    const auto isGround = [](QColor c) { return c.red() >= 228 && c.green() >= 228 && c.blue() >= 228; };
    const auto isDark = [](QColor c) { return c.red() < 150 && c.green() < 150 && c.blue() < 150; };

    int darkBelowRight = 0;
    int darkInPlain = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (isDark(plain.pixelColor(x, y)))
                ++darkInPlain;
            if (!isGround(plain.pixelColor(x, y)) || !isDark(shadowed.pixelColor(x, y)))
                continue;
            // A dark pixel where the plain title shows ground: a glyph must lie one to three pixels up-left.
            bool glyphUpLeft = false;
            // Searches the square that reaches three pixels left and up, leaving out the pixel
            // itself. The coordinate checks come before pixelColor, so at x = 1 the steps dx = 2
            // and 3 are skipped. Testing the flag in both loop conditions ends the search at the
            // first hit.
            for (int dy = 0; dy <= 3 && !glyphUpLeft; ++dy) {
                for (int dx = 0; dx <= 3 && !glyphUpLeft; ++dx)
                    glyphUpLeft =
                        (dx || dy) && x - dx >= 0 && y - dy >= 0 && !isGround(plain.pixelColor(x - dx, y - dy));
            }
            EXPECT_TRUE(glyphUpLeft) << "stray shadow pixel at " << x << "," << y;
            if (glyphUpLeft)
                ++darkBelowRight;
        }
    }
    EXPECT_EQ(darkInPlain, 0);
    // Without this lower bound the test would pass when no shadow is drawn at all, because the
    // check inside the loop would never run.
    EXPECT_GT(darkBelowRight, 20);
}
