/*
 * Covers how the toolbar button lays itself out from its text, how its fields reach the layer and
 * the graphics effect, and how it draws. Setting the text is the main path: it decides the image
 * position, the title, the width and whether the button is hidden. No text and empty text are
 * separate cases: none hides the button and leaves the rest alone, while empty shows the image
 * only. The last test covers a plain CellButton whose title lies over its image.
 */
#include "controls/toolbarButton.h"
#include "controls/AttributedString.h"

#include "Pixels.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPixmap>
#include <QtMath>

#include <optional>

using namespace wm;

namespace {

QPixmap squareImage(int side, QColor colour = QColor(20, 200, 20))
{
    QPixmap image(side, side);
    image.fill(colour);
    return image;
}

// The parent is never shown and deletes the button with it. The start geometry matters: width 100
// is what remains where nothing lays the button out, and x 10, y 5 and height 30 must survive
// every change of text.
struct Fixture {
    QWidget parent;
    toolbarButton* button = new toolbarButton(&parent);
    Fixture()
    {
        button->setImage(squareImage(24));
        button->setTextColor(Qt::white);
        button->setGeometry(10, 5, 100, 30);
    }
};

// Works out the expected width from the same title the button should build: text, a gap of 4 and
// the image, rounded up so the text is not cut. Measuring it here keeps the tests independent of
// the font's real metrics.
int titledWidth(const QString& text, qreal imageWidth)
{
    const AttributedText title = AttributedString::getAttributedStringShadow(text, "BebasNeue Bold", 16, Qt::white);
    return qCeil(title.size().width() + 4 + imageWidth);
}

}  // namespace

TEST(toolbarButton, SetUpdateLaysOutFromTheTitle)
{
    using Pos = CellButton::ImagePosition;
    struct Row {
        const char* name;
        std::optional<QString> before;  // assigned first (none: nothing assigned)
        std::optional<QString> text;
        bool hidden;
        Pos position;
        int width;
        QString title;
    };
    // Image only gives 24 + 20 = 44. An empty text after "MENU" changes position and width but
    // keeps the old title, and no text after "MENU" only hides the button. Setting the same title
    // twice must give the same width, not add to it.
    const std::vector<Row> rows = {
        {"empty title: image only", std::nullopt, QString(""), false, Pos::imageOnly, 44, ""},
        {"misspelt preferences: image only", std::nullopt, QString("Preferenses"), false, Pos::imageOnly, 44, ""},
        {"preferences: ordinary title", std::nullopt, QString("Preferences"), false, Pos::imageLeft,
         titledWidth("Preferences", 24), "Preferences"},
        {"menu", std::nullopt, QString("MENU"), false, Pos::imageLeft, titledWidth("MENU", 24), "MENU"},
        {"menu then empty keeps the title", QString("MENU"), QString(""), false, Pos::imageOnly, 44, "MENU"},
        {"menu then none changes nothing else", QString("MENU"), std::nullopt, true, Pos::imageLeft,
         titledWidth("MENU", 24), "MENU"},
        {"none on a fresh button", std::nullopt, std::nullopt, true, Pos::imageLeft, 100, ""},
        {"same title twice", QString("TEST"), QString("TEST"), false, Pos::imageLeft, titledWidth("TEST", 24), "TEST"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        // An assignment of none hides the button, so a row without a first text must skip the call
        // instead of passing none.
        if (row.before)
            f.button->setText(row.before);
        f.button->setText(row.text);
        // isHidden tells whether the button itself was hidden. isVisible would be false in every
        // row, since the parent is not shown.
        EXPECT_EQ(f.button->isHidden(), row.hidden);
        EXPECT_EQ(f.button->imagePosition(), row.position);
        EXPECT_EQ(f.button->width(), row.width);
        EXPECT_EQ(f.button->title(), row.title);
        // The left edge and the height never move.
        EXPECT_EQ(f.button->x(), 10);
        EXPECT_EQ(f.button->y(), 5);
        EXPECT_EQ(f.button->height(), 30);
    }
}

TEST(toolbarButton, TitleIsTheShadowedBebasTitleInTheTextColour)
{
    Fixture f;
    f.button->setTextColor(QColor(255, 210, 0));
    f.button->setText(QString("MENU"));
    const AttributedText& title = f.button->attributedTitle();
    ASSERT_TRUE(title.font().has_value());
    EXPECT_EQ(QFontInfo(*title.font()).family(), QStringLiteral("Bebas Neue"));
    EXPECT_EQ(title.font()->pixelSize(), 16);
    EXPECT_EQ(title.foregroundColor(), std::optional<QColor>(QColor(255, 210, 0)));
    EXPECT_TRUE(title.shadow().has_value());
}

TEST(toolbarButton, TextIsSettableByNameWithNoneApartFromEmpty)
{
    Fixture f;
    // A null QString still counts as a text, the empty one, so the button stays and reads back as
    // an empty string. Only an invalid QVariant means none.
    ASSERT_TRUE(f.button->setProperty("text", QString()));
    EXPECT_FALSE(f.button->isHidden());
    EXPECT_EQ(f.button->width(), 44);
    EXPECT_EQ(f.button->property("text"), QVariant(QString("")));

    ASSERT_TRUE(f.button->setProperty("text", QVariant()));
    EXPECT_TRUE(f.button->isHidden());
    EXPECT_FALSE(f.button->property("text").isValid());
    // Still the width of the image-only layout from the empty text: hiding does not lay the button
    // out again.
    EXPECT_EQ(f.button->width(), 44);
}

TEST(toolbarButton, WithoutImageOrTextColourItStillLaysOutAndDraws)
{
    QWidget parent;
    auto* button = new toolbarButton(&parent);
    button->setBordered(false);
    button->setGeometry(0, 0, 10, 30);
    button->setColor(QColor(40, 40, 40));
    button->setText(QString("MENU"));
    // Without an image the gap of 4 is still counted; only the image's own width drops out.
    EXPECT_EQ(button->width(), titledWidth("MENU", 0));
    EXPECT_FALSE(button->attributedTitle().foregroundColor().has_value());

    button->setText(QString(""));
    // The padding of 20 alone, with an image width of 0.
    EXPECT_EQ(button->width(), 20);

    // The title falls back to the palette's text colour.
    button->setText(QString("MENU"));
    QPalette palette = button->palette();
    // The title carries no colour of its own, which the check on foregroundColor above confirms,
    // so this palette entry decides it. Cyan on the dark fill cannot be mistaken for the
    // background.
    palette.setColor(QPalette::ButtonText, QColor(0, 255, 255));
    button->setPalette(palette);
    const QImage image = pixels::grab(*button);
    // One pixel close to the colour is enough, and both loops stop as soon as it is found.
    bool titlePixel = false;
    for (int y = 0; y < image.height() && !titlePixel; ++y) {
        for (int x = 0; x < image.width() && !titlePixel; ++x)
            titlePixel = pixels::near(image.pixelColor(x, y), QColor(0, 255, 255), 8);
    }
    EXPECT_TRUE(titlePixel);
}

TEST(toolbarButton, LayerFieldsWriteThroughAndShadowIsAViewEffect)
{
    Fixture f;
    // Read first, because writing any of the layer fields below may back the layer.
    EXPECT_FALSE(f.button->layer().isBacked());
    ASSERT_TRUE(f.button->setProperty("cornerRadius", 5.0));
    EXPECT_TRUE(f.button->layer().isBacked());
    EXPECT_EQ(f.button->layer().cornerRadius(), 5.0);
    ASSERT_TRUE(f.button->setProperty("border", 2.0));
    EXPECT_EQ(f.button->layer().borderWidth(), 2.0);
    ASSERT_TRUE(f.button->setProperty("borderColor", QColor(Qt::red)));
    EXPECT_EQ(f.button->layer().borderColor(), QColor(Qt::red));

    EXPECT_EQ(f.button->graphicsEffect(), nullptr);
    ASSERT_TRUE(f.button->setProperty("shadowColor", QColor(0, 0, 0, 200)));
    // The effect is fetched again from the button, as the setter creates it. An invalid colour
    // later removes it, leaving a null pointer.
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(f.button->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->offset(), QPointF(0, 2));
    EXPECT_EQ(shadow->blurRadius(), 0.0);
    EXPECT_EQ(shadow->color(), QColor(0, 0, 0, 200));
    f.button->setShadowColor(QColor());
    EXPECT_EQ(f.button->graphicsEffect(), nullptr);

    for (const char* name : {"color", "textColor"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(f.button->setProperty(name, QColor(1, 2, 3)));
        EXPECT_EQ(f.button->property(name).value<QColor>(), QColor(1, 2, 3));
    }
}

TEST(toolbarButton, FillIsClippedToRoundedCorners)
{
    struct Row {
        qreal radius;
        bool cornerFilled;
    };
    // With radius 8 the corner arc is centred on (8, 8), so that pixel is filled in both rows,
    // while (0, 0) lies about 10.6 from the centre and is cut off.
    for (const Row& row : {Row{0, true}, Row{8, false}}) {
        SCOPED_TRACE(row.radius);
        QWidget parent;
        auto* button = new toolbarButton(&parent);
        button->setBordered(false);
        button->setGeometry(0, 0, 60, 30);
        button->setColor(QColor(200, 30, 30));
        button->setCornerRadius(row.radius);
        const QImage image = pixels::grab(*button);
        EXPECT_PIXEL(image, 30, 15, QColor(200, 30, 30));
        EXPECT_PIXEL(image, 8, 8, QColor(200, 30, 30));
        EXPECT_EQ(pixels::near(image.pixelColor(0, 0), QColor(200, 30, 30)), row.cornerFilled)
            << pixels::describe(image.pixelColor(0, 0));
        EXPECT_EQ(pixels::near(image.pixelColor(59, 29), QColor(200, 30, 30)), row.cornerFilled);
    }
}

TEST(toolbarButton, ARowLayoutKeepsTheWidthTheTitleGave)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* button = new toolbarButton;
    button->setImage(squareImage(24));
    button->setTextColor(Qt::white);
    layout->addWidget(button);
    // Takes up the spare room of the 600 pixels, so the button is not stretched just to fill the
    // row.
    layout->addStretch(1);
    row.resize(600, 40);
    for (const QString& text : {QString("RESTART"), QString(""), QString("MENU")}) {
        SCOPED_TRACE(text.toStdString());
        button->setText(text);
        const int chosen = button->width();
        // Runs the layout at once, with no event loop needed. The layout goes by the size hint, so
        // the hint has to follow the width the text chose or the button would be resized here.
        layout->activate();
        EXPECT_EQ(button->width(), chosen);
        EXPECT_EQ(button->sizeHint().width(), chosen);
    }
}

TEST(CellButton, AnOverlappingImageLiesCentredBehindTheCentredTitle)
{
    CellButton button;
    button.setBordered(false);
    // In a button of 100 by 30 the centred image of 20 covers x 40 to 59 and y 5 to 24. The
    // samples at (41, 6) and (58, 23) lie just inside it and (39, 4) just outside.
    button.setImage(squareImage(20, QColor(200, 20, 20)));
    button.setImagePosition(CellButton::ImagePosition::imageOverlaps);
    button.setAttributedTitle(
        AttributedString::getAttributedStringShadow("Medium", "SF-Compact-Display-Bold", 12, Qt::white));
    button.resize(100, 30);
    const QImage image = button.grab().toImage();
    // The image's corners are its own colour, in the middle of the button; the title is drawn over it.
    const auto red = [&image](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 180 && c.green() < 40 && c.blue() < 40;
    };
    EXPECT_TRUE(red(41, 6));
    EXPECT_TRUE(red(58, 23));
    EXPECT_FALSE(red(39, 4));
    int light = 0;
    // Scans the middle row across the image only, so a light pixel found here must come from the
    // title drawn on top of it.
    for (int x = 40; x < 60; ++x)
        light += image.pixelColor(x, 15).lightness() > 200 ? 1 : 0;
    EXPECT_GT(light, 0) << "the title shows over the image";
    // Overlapping parts share their room, so the hint takes the wider of image and title plus 20,
    // not their sum.
    EXPECT_EQ(button.sizeHint().width(), qCeil(qMax(20.0, button.attributedTitleWidth())) + 20);
}
