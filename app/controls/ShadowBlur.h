#pragma once

#include <QImage>

namespace wm {

// Blurs an image of one colour (premultiplied ARGB) by blurring its alpha: a Gaussian whose standard
// deviation is half the blur radius, the usual reading of a shadow's blur radius.
void blurShadowImage(QImage& image, qreal blurRadius);

}  // namespace wm
