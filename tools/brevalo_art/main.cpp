// Draws the splash screen's button pictures at twice their 36-pixel size:
//   brevalo_art brevalo/resources/buttons
// writes close.png, sound_on.png and sound_off.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// The cross, speaker and arcs below use literal pixel positions on a 72-pixel side. Changing this
// value alone would resize the canvas and the disc but leave those shapes where they are.
constexpr int kSize = 72;

QImage canvas()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the area around the shapes
    // would be garbage.
    image.fill(Qt::transparent);
    return image;
}

QPen whitePen(double width)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QImage closePicture()
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    // The disc spans 1 to 71 on both axes, which keeps its antialiased rim off the picture's edge.
    p.drawEllipse(QRectF(1, 1, kSize - 2, kSize - 2));
    p.setPen(whitePen(6));
    p.drawLine(QPointF(24, 24), QPointF(48, 48));
    p.drawLine(QPointF(48, 24), QPointF(24, 48));
    return image;
}

void drawSpeaker(QPainter& p)
{
    QPainterPath speaker;
    speaker.moveTo(16, 29);
    speaker.lineTo(25, 29);
    speaker.lineTo(36, 19);
    speaker.lineTo(36, 53);
    speaker.lineTo(25, 43);
    speaker.lineTo(16, 43);
    speaker.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawPath(speaker);
}

QImage soundPicture(bool muted)
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawSpeaker(p);
    QPen pen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (muted) {
        p.drawLine(QPointF(43, 29), QPointF(57, 43));
        p.drawLine(QPointF(57, 29), QPointF(43, 43));
    } else {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -60 and spanning 120 degrees gives a wave that opens towards the speaker.
        p.drawArc(QRectF(30, 26, 16, 20), -60 * 16, 120 * 16);
        p.drawArc(QRectF(28, 18, 28, 36), -60 * 16, 120 * 16);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    // The application's constructor picks the platform plugin, so this must come first. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: brevalo_art <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dir.path());
    // The first failed save skips the remaining ones and gives exit code 1.
    const bool ok = closePicture().save(dir.filePath("close.png")) &&
                    soundPicture(false).save(dir.filePath("sound_on.png")) &&
                    soundPicture(true).save(dir.filePath("sound_off.png"));
    return ok ? 0 : 1;
}
