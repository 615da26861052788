// Prints one column of an X window's pixels, one row a line: "y r g b".
// usage: window_pixels WINDOW_ID COLUMN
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
    const int column = QByteArray(argv[2]).toInt();
    if (!ok || !QGuiApplication::primaryScreen())
        return 2;
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
    if (image.isNull() || column < 0 || column >= image.width())
        return 1;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(column, y);
        std::printf("%d %d %d %d\n", y, c.red(), c.green(), c.blue());
    }
    return 0;
}
