#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace pixels {

// The widget as drawn at scale 1.
inline QImage grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline bool near(QColor actual, QColor expected, int tolerance = 2)
{
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

// The colour a vertical gradient from `top` to `bottom` over `height` rows gives row `y` (at its centre).
inline QColor gradientRow(QColor top, QColor bottom, int y, int height)
{
    const double t = (y + 0.5) / height;
    const auto mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
}

inline std::string describe(QColor c)
{
    return "(" + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue()) + "," +
           std::to_string(c.alpha()) + ")";
}

}  // namespace pixels

// EXPECT_PIXEL(image, x, y, colour): the pixel is within 2 per channel of the colour.
#define EXPECT_PIXEL(image, x, y, expected)                                                                            \
    EXPECT_TRUE(pixels::near((image).pixelColor((x), (y)), (expected)))                                                \
        << "pixel (" << (x) << "," << (y) << ") is " << pixels::describe((image).pixelColor((x), (y)))                 \
        << ", expected " << pixels::describe(expected)
