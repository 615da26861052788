#pragma once

#include <QVariantMap>

namespace brevalo {

class SplashScreenControlling;

// The keys of the splash options map, as stored.
namespace SplashOptionKey {
inline constexpr char topInset[] = "topInset";
inline constexpr char backgroundColor[] = "backgroundColor";
inline constexpr char textColor[] = "textColor";
inline constexpr char timerTextColor[] = "timerTextColor";
inline constexpr char timerBackgroundColor[] = "timerBackgroundColor";
inline constexpr char timerBorderColor[] = "timerBorderColor";
inline constexpr char timerProgressColor[] = "timerProgressColor";
inline constexpr char timerBorderWidth[] = "timerBorderWidth";
inline constexpr char timerProgressWidth[] = "timerProgressWidth";
inline constexpr char backgoundImageScaling[] = "backgoundImageScaling";
inline constexpr char hiddenIcon[] = "hiddenIcon";
inline constexpr char hiddenIconAfterVideo[] = "hiddenIconAfterVideo";
inline constexpr char hiddenIconBeforeVideo[] = "hiddenIconBeforeVideo";
inline constexpr char hiddenBackgroundImage[] = "hiddenBackgroundImage";
inline constexpr char hiddenBackgroundImageAfterVideo[] = "hiddenBackgroundImageAfterVideo";
inline constexpr char hiddenBackgroundImageBeforeVideo[] = "hiddenBackgroundImageBeforeVideo";
inline constexpr char backgroundImage[] = "backgroundImage";
inline constexpr char icon[] = "icon";
}  // namespace SplashOptionKey

// The sixteen options every splash screen starts from (no background picture, no icon of its own).
[[nodiscard]] QVariantMap defaultSplashOptions();

// Hands every option of `options` to `controller`; a missing key hands over no picture, 0 or off.
void applySplashOptions(const QVariantMap& options, SplashScreenControlling& controller);

}  // namespace brevalo
