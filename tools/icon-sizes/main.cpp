// icon-sizes PICTURE NAME FOLDER SIZE...: writes PICTURE, scaled smoothly to each SIZE, as
// FOLDER/SIZExSIZE/apps/NAME.png, the layout of an icon theme such as hicolor.
// Exit 0 when every size was written, 1 on a picture that cannot be read or written, 2 on bad usage.
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fputs("usage: icon-sizes PICTURE NAME FOLDER SIZE...\n", stderr);
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "icon-sizes: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "icon-sizes: %s is not a size\n", argv[i]);
            return 2;
        }
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QImage scaled = picture.size() == QSize(size, size)
                                  ? picture
                                  : picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!QDir().mkpath(apps) || !scaled.save(apps + u'/' + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "icon-sizes: cannot write %s\n", qPrintable(apps));
            return 1;
        }
    }
    return 0;
}
