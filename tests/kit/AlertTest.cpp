#include "kit/Alert.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

using namespace wm;

namespace {

QPixmap sheetIcon(const QPixmap& picture)
{
    QWidget window;
    window.resize(400, 300);
    QPointer<Alert> alert = new Alert;
    alert->messageText = QStringLiteral("Restart?");
    alert->buttons = {QStringLiteral("Yes"), QStringLiteral("No")};
    alert->icon = picture;
    EXPECT_TRUE(alert->beginSheetModal(&window, {}));
    const QPixmap shown = alert->box()->iconPixmap();
    delete alert.data();
    return shown;
}

}  // namespace

TEST(Alert, ALargePictureIsShownAtAlertIconSizeAndKeepsItsLook)
{
    const struct {
        QSize picture;
        QSizeF shown;
    } cases[] = {
        {{256, 256}, {64, 64}},
        {{256, 128}, {64, 32}},
        {{48, 48}, {48, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.width());
        QPixmap picture(c.picture);
        picture.fill(QColor(28, 155, 255));
        const QPixmap shown = sheetIcon(picture);
        EXPECT_EQ(shown.deviceIndependentSize(), c.shown);
        const QImage image = shown.toImage();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(28, 155, 255));
    }
}
