// Prints one column of an X window's pixels, one row a line: "y r g b"; or with --row, one row of them,
// one column a line: "x r g b"; or with --png, saves the whole window as a PNG file; or with --digest, prints
// a digest of the rows TOP to BOTTOM (not included), the rectangles X0,Y0,X1,Y1 given after them left out.
// usage: window_pixels WINDOW_ID COLUMN | window_pixels WINDOW_ID --row ROW | window_pixels WINDOW_ID --png FILE
//        | window_pixels WINDOW_ID --digest TOP BOTTOM [X0,Y0,X1,Y1 ...]
#include <QCryptographicHash>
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
    if (QByteArray(argv[2]) == "--digest") {
        if (image.isNull() || argc < 5)
            return 1;
        QImage area = image.convertToFormat(QImage::Format_RGB32);
        for (int i = 5; i < argc; ++i) {
            const QList<QByteArray> edges = QByteArray(argv[i]).split(',');
            if (edges.size() != 4)
                return 2;
            for (int y = edges[1].toInt(); y < edges[3].toInt() && y < area.height(); ++y)
                for (int x = edges[0].toInt(); x < edges[2].toInt() && x < area.width(); ++x)
                    area.setPixel(x, y, 0);
        }
        const int top = qBound(0, QByteArray(argv[3]).toInt(), area.height());
        const int bottom = qBound(top, QByteArray(argv[4]).toInt(), area.height());
        QCryptographicHash hash(QCryptographicHash::Md5);
        for (int y = top; y < bottom; ++y)
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(area.constScanLine(y)), area.width() * 4));
        std::printf("%s\n", hash.result().toHex().constData());
        return 0;
    }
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
