// Prints one column of an X window's pixels, one row a line: "y r g b"; or with --row, one row of them,
// one column a line: "x r g b"; or with --png, saves the whole window as a PNG file.
// usage: window_pixels WINDOW_ID COLUMN | window_pixels WINDOW_ID --row ROW | window_pixels WINDOW_ID --png FILE
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return 2;
    bool ok = false;
    const WId window = QByteArray(argv[1]).toULongLong(&ok, 0);
    if (!ok || !QGuiApplication::primaryScreen())
        return 2;
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
    if (QByteArray(argv[2]) == "--png")
        return argc > 3 && !image.isNull() && image.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
    if (QByteArray(argv[2]) == "--row") {
        const int row = argc > 3 ? QByteArray(argv[3]).toInt() : -1;
        if (image.isNull() || row < 0 || row >= image.height())
            return 1;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, row);
            std::printf("%d %d %d %d\n", x, c.red(), c.green(), c.blue());
        }
        return 0;
    }
    const int column = QByteArray(argv[2]).toInt();
    if (image.isNull() || column < 0 || column >= image.width())
        return 1;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(column, y);
        std::printf("%d %d %d %d\n", y, c.red(), c.green(), c.blue());
    }
    return 0;
}
