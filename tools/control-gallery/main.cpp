// control-gallery OUTDIR: renders each control in its main states to OUTDIR/<ClassName>-<state>.png at
// scale 1 on the offscreen platform, for a person to look at.
#include "Gallery.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_SCALE_FACTOR");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: control-gallery OUTDIR\n");
        return 2;
    }
    std::vector<GalleryShot> shots = firstControlShots();
    for (GalleryShot& shot : secondControlShots())
        shots.push_back(std::move(shot));
    const int written = renderGallery(args.at(1), shots);
    if (written < 0)
        return 1;
    std::printf("control-gallery: wrote %d pictures to %s\n", written, qPrintable(args.at(1)));
    return 0;
}
