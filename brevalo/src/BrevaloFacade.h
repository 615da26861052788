#pragma once

#include "Services.h"

#include <memory>
#include <vector>

namespace brevalo {

class SplashScreenPresenter;

// The facade's process-wide objects. Made on first use and never freed.
// The presenter, made with the first-start delay of 30 s and already fetching the catalogue.
[[nodiscard]] SplashScreenPresenter& sharedPresenter();
// The presenter when it was made already, else nullptr (makes nothing).
[[nodiscard]] SplashScreenPresenter* existingPresenter();
// The banners, one per window, in the order they were made; nullptr before any banner was asked for.
[[nodiscard]] const std::vector<std::unique_ptr<BannerControlling>>* existingBanners();

}  // namespace brevalo
