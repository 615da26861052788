/*
 * Checks the slider cell's fill width as a number and its bar as pixels. A small fixture puts the
 * cell into a real slider, since the fill depends on the slider's width, range and value. The bar
 * is drawn both alone on white, where anything outside it stays white, and as part of the whole
 * slider.
 */
#include "controls/PreferencesSlider.h"
#include "controls/CellSlider.h"

#include "Pixels.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace wm;

namespace {

// Keeps the cell pointer beside the slider so tests can ask the cell directly; the width, range
// and value are those the cell works from once it is set.
struct Slider {
    CellSlider slider{Qt::Horizontal};
    PreferencesSlider* cell = new PreferencesSlider;
    Slider(int width, int minimum, int maximum, int value)
    {
        slider.setCell(cell);
        slider.resize(width, 21);
        slider.setRange(minimum, maximum);
        slider.setValue(value);
    }
    // The bar alone, as the cell draws it into the slider's rectangle.
    QImage bar() const
    {
        QImage image(slider.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is filled before painting. White also marks
        // what the bar leaves untouched.
        image.fill(Qt::white);
        QPainter painter(&image);
        cell->drawBar(painter, cell->barRect(&slider), false);
        return image;
    }
};

}  // namespace

TEST(PreferencesSlider, FillWidthIsTheValuesShareOfTheFrameLessEight)
{
    struct Row {
        int width, minimum, maximum, value;
        double fill;
    };
    // The fill is (value - minimum) / (maximum - minimum) of the width less 8: 30 of 100 in 208
    // gives 0.3 * 200 = 60. The range 5 to 5 has no span to divide by and must give 0.
    const std::vector<Row> rows = {
        {208, 0, 100, 50, 100}, {208, 0, 100, 0, 0}, {208, 0, 100, 100, 200},
        {108, 0, 100, 25, 25},  {208, 5, 5, 5, 0},   {208, 0, 100, 30, 60},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " " << row.minimum << ".." << row.maximum << " at "
                                        << row.value);
        Slider s(row.width, row.minimum, row.maximum, row.value);
        EXPECT_DOUBLE_EQ(s.cell->fillWidth(), row.fill);
    }
}

TEST(PreferencesSlider, TrackAndFillAreThreePixelsHighAtTheBarOrigin)
{
    Slider s(208, 0, 100, 50);
    const QRectF r = s.cell->barRect(&s.slider);
    // The samples reach 150 pixels into the bar, so a narrower one would make them meaningless.
    ASSERT_GT(r.width(), 150);
    const int x = int(r.x());
    // The middle one of the three rows, away from blended edges.
    const int y = int(r.y()) + 1;
    const QImage image = s.bar();
    EXPECT_PIXEL(image, x + 20, y, PreferencesSlider::kFillColor);
    // At half of 200 the fill ends 100 pixels in, so the samples at 97 and 103 bracket that end
    // without touching it.
    EXPECT_PIXEL(image, x + 97, y, PreferencesSlider::kFillColor);
    EXPECT_PIXEL(image, x + 103, y, PreferencesSlider::kTrackColor);
    EXPECT_PIXEL(image, x + 150, y, PreferencesSlider::kTrackColor);
    // Only three rows high, whatever the bar rectangle's height.
    EXPECT_PIXEL(image, x + 150, int(r.y()) + 4, QColor(Qt::white));
    EXPECT_PIXEL(image, x + 20, int(r.y()) - 1, QColor(Qt::white));

    // In the slider itself, away from the knob.
    const QImage whole = pixels::grab(s.slider);
    EXPECT_PIXEL(whole, x + 20, y, PreferencesSlider::kFillColor);
    EXPECT_PIXEL(whole, x + 180, y, PreferencesSlider::kTrackColor);
}

TEST(PreferencesSlider, AtTheMinimumOnlyTheTrackShows)
{
    Slider s(208, 0, 100, 0);
    const QRectF r = s.cell->barRect(&s.slider);
    const QImage image = s.bar();
    EXPECT_PIXEL(image, int(r.x()) + 5, int(r.y()) + 1, PreferencesSlider::kTrackColor);
}
