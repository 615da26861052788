/*
 * Holds the starting values of the splash options and pushes an options map into a controller, one
 * setter per option. applySplashOptions calls every setter whatever the map holds, so a map with a
 * few keys resets the rest. To change one option, start from defaultSplashOptions and overwrite
 * that key.
 */
#include "SplashOptions.h"

#include "Services.h"

#include <QColor>
#include <QImage>

namespace brevalo {

namespace K = SplashOptionKey;

QVariantMap defaultSplashOptions()
{
    // icon and backgroundImage have no entry, so applySplashOptions finds no value for them and
    // passes null images.
    return {
        {K::topInset, 0.0},
        {K::backgroundColor, QColor(Qt::white)},
        {K::textColor, QColor(Qt::black)},
        {K::timerTextColor, QColor(Qt::black)},
        {K::timerBackgroundColor, QColor(Qt::white)},
        {K::timerBorderColor, QColor::fromRgbF(0.5f, 0.5f, 0.5f)},
        {K::timerProgressColor, QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3)},
        {K::timerBorderWidth, 2.0},
        {K::timerProgressWidth, 4.0},
        {K::backgoundImageScaling, 0u},
        {K::hiddenIcon, false},
        {K::hiddenIconAfterVideo, false},
        {K::hiddenIconBeforeVideo, false},
        {K::hiddenBackgroundImage, false},
        {K::hiddenBackgroundImageAfterVideo, false},
        {K::hiddenBackgroundImageBeforeVideo, false},
    };
}

void applySplashOptions(const QVariantMap& options, SplashScreenControlling& c)
{
    // A missing key, or a value that does not convert, gives a default-constructed result: an
    // invalid QColor here, a null QImage below.
    const auto color = [&](const char* key) { return options.value(key).value<QColor>(); };
    const auto image = [&](const char* key) { return options.value(key).value<QImage>(); };
    const auto flag = [&](const char* key) { return options.value(key).toBool(); };
    // The inset goes over as a whole number and the widths as 32-bit floats, as they always have.
    c.setTopInset(double(qint64(options.value(K::topInset).toDouble())));
    // A null image counts as "not set" in the controller's setIcon, which leaves the application's
    // icon due.
    c.setIcon(image(K::icon));
    c.setTextColor(color(K::textColor));
    c.setBackgroundColor(color(K::backgroundColor));
    c.setBackgroundImage(image(K::backgroundImage));
    c.setBackgroundImageScaling(options.value(K::backgoundImageScaling).toUInt());
    c.setTimerTextColor(color(K::timerTextColor));
    c.setTimerBackgroundColor(color(K::timerBackgroundColor));
    c.setTimerBorderColor(color(K::timerBorderColor));
    c.setTimerProgressColor(color(K::timerProgressColor));
    // Narrowing to float changes values it cannot hold: 2.0 stays 2.0, but 0.1 arrives as about
    // 0.1000000015.
    c.setTimerBorderWidth(double(options.value(K::timerBorderWidth).toFloat()));
    c.setTimerProgressWidth(double(options.value(K::timerProgressWidth).toFloat()));
    c.setHiddenIcon(flag(K::hiddenIcon));
    c.setHiddenIconAfterVideo(flag(K::hiddenIconAfterVideo));
    c.setHiddenIconBeforeVideo(flag(K::hiddenIconBeforeVideo));
    c.setHiddenBackgroundImage(flag(K::hiddenBackgroundImage));
    c.setHiddenBackgroundImageAfterVideo(flag(K::hiddenBackgroundImageAfterVideo));
    c.setHiddenBackgroundImageBeforeVideo(flag(K::hiddenBackgroundImageBeforeVideo));
}

}  // namespace brevalo
