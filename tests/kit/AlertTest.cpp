#include "kit/Alert.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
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

TEST(Alert, TheDefaultButtonHoldsTheFocusAndAnswersReturnWhereverTheFocusIsAndTheSheetWearsTheWindowsLook)
{
    for (const int defaultButton : {0, 1}) {
        SCOPED_TRACE(defaultButton);
        QWidget window;
        QPalette dark = window.palette();
        dark.setColor(QPalette::Window, QColor(40, 39, 46));
        window.setPalette(dark);
        window.resize(400, 300);
        window.show();
        QPointer<Alert> alert = new Alert;
        alert->buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
        alert->defaultButton = defaultButton;
        int answer = 0;
        ASSERT_TRUE(alert->beginSheetModal(&window, [&answer](int response) { answer = response; }));
        QMessageBox* box = alert->box();
        EXPECT_EQ(box->palette().color(QPalette::Window), QColor(40, 39, 46));
        const QList<QAbstractButton*> buttons = box->buttons();
        QAbstractButton* chosen = nullptr;
        QAbstractButton* other = nullptr;
        for (QAbstractButton* button : buttons)
            (button->text() == alert->buttons.at(defaultButton) ? chosen : other) = button;
        ASSERT_NE(chosen, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), chosen);
        EXPECT_EQ(box->focusWidget(), chosen);
        // Return on the other button still answers the default one.
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Return);
        EXPECT_EQ(answer, Alert::firstButtonReturn + defaultButton);
        delete alert.data();
    }
}
