/*
 * Softens a one-colour image in place by spreading its alpha over neighbouring pixels. The alpha
 * goes into a plane of floats, which is run through a one-dimensional Gaussian along the rows and
 * then along the columns; the two passes equal one two-dimensional blur at far less cost. The
 * result is written back under the single colour found in the image. The image keeps its size, so
 * alpha that spreads past its edge is lost.
 */
#include "controls/ShadowBlur.h"

#include <QtMath>

#include <vector>

namespace wm {

namespace {

std::vector<float> gaussianKernel(qreal blurRadius)
{
    const qreal sigma = blurRadius / 2.0;
    // Three sigmas on either side hold nearly all of the curve: a blur radius of 10 gives sigma 5,
    // half 15 and 31 weights.
    const int half = qMax(1, qCeil(sigma * 3.0));
    std::vector<float> kernel(size_t(2 * half + 1));
    float sum = 0;
    for (int i = -half; i <= half; ++i) {
        const float w = float(qExp(-(i * i) / (2.0 * sigma * sigma)));
        kernel[size_t(i + half)] = w;
        sum += w;
    }
    // Scaled to add up to 1, so that the inside of a large opaque area keeps its alpha.
    for (float& w : kernel)
        w /= sum;
    return kernel;
}

// One pass along rows (horizontal) or columns over a plane of alpha values.
void blurPass(std::vector<float>& plane, int width, int height, const std::vector<float>& kernel, bool horizontal)
{
    const int half = int(kernel.size() / 2);
    // The sums go to a second plane, because later positions still need the unblurred neighbours.
    std::vector<float> out(plane.size(), 0.0f);
    const int lines = horizontal ? height : width;
    const int span = horizontal ? width : height;
    for (int line = 0; line < lines; ++line) {
        for (int pos = 0; pos < span; ++pos) {
            float acc = 0;
            for (int k = -half; k <= half; ++k) {
                const int p = pos + k;
                // Pixels beyond the edge count as transparent. Their weight is not shared out
                // among the others, so alpha fades towards the border.
                if (p < 0 || p >= span)
                    continue;
                const int idx = horizontal ? line * width + p : p * width + line;
                acc += plane[size_t(idx)] * kernel[size_t(k + half)];
            }
            out[size_t(horizontal ? line * width + pos : pos * width + line)] = acc;
        }
    }
    plane.swap(out);
}

}  // namespace

void blurShadowImage(QImage& image, qreal blurRadius)
{
    if (blurRadius <= 0 || image.isNull())
        return;
    // The loops below read the scan lines as QRgb, which needs a 32-bit format.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();

    // The colour is uniform, so it is taken from the most opaque pixel and kept; only alpha spreads.
    QRgb colour = 0;
    std::vector<float> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            alpha[size_t(y * w + x)] = float(qAlpha(line[x]));
            if (qAlpha(line[x]) > qAlpha(colour))
                colour = line[x];
        }
    }
    // The most opaque pixel loses least to rounding when its premultiplication is undone. A fully
    // transparent image leaves the colour at 0 and comes out transparent again.
    const QRgb unpremultiplied = qUnpremultiply(colour);
    const std::vector<float> kernel = gaussianKernel(blurRadius);
    blurPass(alpha, w, h, kernel, true);
    blurPass(alpha, w, h, kernel, false);

    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = qBound(0, qRound(alpha[size_t(y * w + x)]), 255);
            line[x] = qPremultiply(qRgba(qRed(unpremultiplied), qGreen(unpremultiplied), qBlue(unpremultiplied), a));
        }
    }
}

}  // namespace wm
