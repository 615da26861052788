/*
 * Describes a first set of control pictures and renders any such list to PNG files. A shot carries
 * a name, a state, a size and a function that builds the control, so making the list creates no
 * widgets. renderGallery then takes the shots one at a time: it builds the control on a fresh
 * backdrop, places it, grabs the backdrop and saves the result. Class name and state together form
 * the file name, so each pair must be unique or a later picture replaces an earlier one.
 */
#include "Gallery.h"

#include "controls/CellButton.h"
#include "controls/HeaderVIew.h"
#include "controls/RLButton.h"
#include "controls/Scroller.h"
#include "controls/gradientColor.h"
#include "controls/gradientColorCell.h"
#include "controls/toolbarButton.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

using namespace wm;

namespace {

constexpr int kMargin = 10;

// A toolbar-like picture: a rounded square with a simple glyph.
QPixmap toolbarImage(int side)
{
    // A new pixmap starts with undefined contents, so it is cleared before the outline is drawn on
    // it.
    QPixmap image(side, side);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3, 3, side - 6, side - 6), 3, 3);
    painter.drawLine(QPointF(7, side / 2.0), QPointF(side - 7, side / 2.0));
    return image;
}

// The size set here is provisional. The shots that use this button ask for width 0, so
// renderGallery keeps whatever width the button has once this returns and replaces only the height
// with the shot's 30.
toolbarButton* makeToolbarButton(QWidget* parent, const std::optional<QString>& text)
{
    auto* button = new toolbarButton(parent);
    button->setBordered(false);
    button->setImage(toolbarImage(24));
    button->setColor(QColor(58, 57, 66));
    button->setTextColor(Qt::white);
    button->setCornerRadius(5);
    button->setShadowColor(QColor(0, 0, 0, 160));
    button->resize(80, 30);
    button->setText(text);
    return button;
}

}  // namespace

std::vector<GalleryShot> firstControlShots()
{
    std::vector<GalleryShot> shots;
    shots.push_back({"HeaderVIew", "main-window", {600, 38}, [](QWidget* parent) {
                         auto* header = new HeaderVIew(parent);
                         header->setColor1(QColor(36, 34, 47));
                         header->setColor2(QColor(72, 71, 79));
                         return header;
                     }});
    shots.push_back({"HeaderVIew", "preferences-window", {600, 38}, [](QWidget* parent) {
                         auto* header = new HeaderVIew(parent);
                         header->setColor1(QColor(47, 46, 53));
                         header->setColor2(QColor(98, 96, 105));
                         return header;
                     }});
    shots.push_back({"toolbarButton", "titled-MENU", {0, 30}, [](QWidget* parent) {
                         return makeToolbarButton(parent, QString("MENU"));
                     }});
    // The text is an empty string, not an absent one: the optional still holds a value, so the
    // button is given a title of no characters.
    shots.push_back({"toolbarButton", "image-only", {0, 30}, [](QWidget* parent) {
                         return makeToolbarButton(parent, QString(""));
                     }});
    // Built by hand because makeToolbarButton would set the image and the text colour that this
    // state must lack.
    shots.push_back({"toolbarButton", "no-image-no-text-colour", {0, 30}, [](QWidget* parent) {
                         auto* button = new toolbarButton(parent);
                         button->setBordered(false);
                         button->setColor(QColor(90, 60, 60));
                         button->resize(10, 30);
                         button->setText(QString("MENU"));
                         return button;
                     }});
    shots.push_back({"gradientColor", "clear-defaults", {140, 32}, [](QWidget* parent) {
                         auto* button = new gradientColor(parent);
                         button->setTitle("Plain");
                         return button;
                     }});
    shots.push_back({"gradientColor", "opaque-rounded", {140, 32}, [](QWidget* parent) {
                         auto* button = new gradientColor(parent);
                         button->setTitle("Hidden title");
                         button->setColor1(QColor(90, 160, 250));
                         button->setColor2(QColor(20, 70, 160));
                         button->setCornerRadius(6);
                         return button;
                     }});
    shots.push_back({"gradientColorCell", "bezel-with-title", {180, 44}, [](QWidget* parent) {
                         auto* button = new CellButton(parent);
                         auto* cell = new gradientColorCell;
                         cell->setColor1(QColor(250, 150, 60));
                         cell->setColor2(QColor(220, 70, 40));
                         cell->setCornerRadius(8);
                         button->setCell(cell);
                         button->setTitle("BEGIN TEST");
                         return button;
                     }});
    // The cell gets no colours or radius, so the picture shows what a freshly made one draws.
    shots.push_back({"gradientColorCell", "defaults", {180, 44}, [](QWidget* parent) {
                         auto* button = new CellButton(parent);
                         button->setCell(new gradientColorCell);
                         button->setTitle("WHITE ON WHITE");
                         return button;
                     }});
    // The flag is captured by value because the function runs long after this loop has ended; a
    // reference would dangle by then.
    for (bool fakeEnabled : {true, false}) {
        shots.push_back(
            {"RLButton", fakeEnabled ? "fake-enabled" : "fake-disabled", {200, 40}, [fakeEnabled](QWidget* parent) {
                 auto* button = new RLButton(parent);
                 button->setTitle("an answer");
                 button->setFakeEnabled(fakeEnabled);
                 return button;
             }});
    }
    shots.push_back({"Scroller", "knob-only", {16, 200}, [](QWidget* parent) {
                         auto* scroller = new Scroller(Qt::Vertical, parent);
                         scroller->setRange(0, 100);
                         scroller->setPageStep(30);
                         scroller->setValue(40);
                         return scroller;
                     }});
    return shots;
}

int renderGallery(const QString& outDir, const std::vector<GalleryShot>& shots)
{
    // mkpath also succeeds when the folder already exists, so repeated runs into one folder work
    // and overwrite the pictures.
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "control-gallery: cannot create %s\n", qPrintable(outDir));
        return -1;
    }
    int written = 0;
    for (const GalleryShot& shot : shots) {
        // The backdrop lives for one pass of the loop and, as the parent, deletes its control at
        // the end of it. No widget is carried over from one shot to the next.
        QWidget backdrop;
        backdrop.setAutoFillBackground(true);
        QPalette palette = backdrop.palette();
        palette.setColor(QPalette::Window, shot.backdrop);
        backdrop.setPalette(palette);
        // The control has to exist before the size is worked out, because a zero width is filled
        // in from the control itself.
        QWidget* control = shot.make(&backdrop);
        // A zero width means the control sizes itself (the toolbar button does from its title).
        const QSize size(shot.size.width() > 0 ? shot.size.width() : control->width(), shot.size.height());
        control->setGeometry(kMargin, kMargin, size.width(), size.height());
        // The margin is added on both sides: a 600 by 38 header gives a picture of 620 by 58, with
        // the control at (10, 10).
        backdrop.resize(size + QSize(2 * kMargin, 2 * kMargin));
        // The first header shot, for example, becomes HeaderVIew-main-window.png.
        const QString path = QDir(outDir).filePath(QStringLiteral("%1-%2.png").arg(shot.className, shot.state));
        // grab() draws the backdrop and its child without a window on screen. The first failed
        // save ends the run with -1, and pictures written before it stay in the folder.
        if (!backdrop.grab().save(path)) {
            std::fprintf(stderr, "control-gallery: cannot write %s\n", qPrintable(path));
            return -1;
        }
        ++written;
    }
    // On success this equals the number of shots, so an empty list gives 0, which is not a
    // failure.
    return written;
}
