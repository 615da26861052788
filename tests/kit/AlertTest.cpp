/*
 * Checks the sheet alert through the message box it opens: the size of its icon, which button has
 * the focus and answers Return, and where keys go while the sheet is up. A test fills in the
 * alert's public fields, calls beginSheetModal with a parent window and a callback, then reads the
 * outcome from box(). Where the answer matters, the callback writes it into a local that starts at
 * 0, standing for no answer yet.
 */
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
    // The QPointer turns null if the alert is destroyed early, so the delete below cannot free it
    // a second time.
    QPointer<Alert> alert = new Alert;
    alert->messageText = QStringLiteral("Restart?");
    alert->buttons = {QStringLiteral("Yes"), QStringLiteral("No")};
    alert->icon = picture;
    EXPECT_TRUE(alert->beginSheetModal(&window, {}));
    // Taken as a value before the delete, because the box is reached through the alert.
    const QPixmap shown = alert->box()->iconPixmap();
    delete alert.data();
    return shown;
}

}  // namespace

TEST(Alert, ALargePictureIsShownAtAlertIconSizeAndKeepsItsLook)
{
    // The longer side is brought down to 64 and the shape is kept: 256x128 shrinks by four to
    // 64x32. A 48x48 picture already fits and is not enlarged.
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
        // The device independent size divides out the pixel ratio, so a 128 pixel wide pixmap at
        // ratio 2 still counts as 64.
        EXPECT_EQ(shown.deviceIndependentSize(), c.shown);
        const QImage image = shown.toImage();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(28, 155, 255));
    }
}

TEST(Alert, TheDefaultButtonHoldsTheFocusAndAnswersReturnWhereverTheFocusIsAndTheSheetWearsTheWindowsLook)
{
    // Both positions are tried, so an alert that always favoured its first button would fail the
    // second round.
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
        // Buttons are told apart by their label, so the test does not depend on the order in which
        // the box lists them.
        for (QAbstractButton* button : buttons)
            (button->text() == alert->buttons.at(defaultButton) ? chosen : other) = button;
        ASSERT_NE(chosen, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), chosen);
        EXPECT_EQ(box->focusWidget(), chosen);
        // Return on the other button still answers the default one.
        other->setFocus();
        // In a dialog, an auto-default button that gains the focus normally takes over Return;
        // here the alert's own default must still win.
        QTest::keyClick(other, Qt::Key_Return);
        EXPECT_EQ(answer, Alert::firstButtonReturn + defaultButton);
        delete alert.data();
    }
}

TEST(Alert, KeysPressedOnTheWindowUnderASheetReachNothingBeneathIt)
{
    QWidget window;
    auto* beneath = new QPushButton(QStringLiteral("beneath"), &window);
    // Gives Tab and Down somewhere to move the focus, so that an unmoved focus proves something.
    auto* next = new QPushButton(QStringLiteral("next"), &window);
    next->move(0, 40);
    int clicks = 0;
    QObject::connect(beneath, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    // The focus only becomes real in an active window, so the test waits before relying on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    beneath->setFocus(Qt::OtherFocusReason);

    QPointer<Alert> alert = new Alert;
    alert->buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    int answer = 0;
    ASSERT_TRUE(alert->beginSheetModal(&window, [&answer](int response) { answer = response; }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(alert->box()));
    // Keys that the window system hands to the window itself, as a window without a window manager may
    // still get them.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Down}) {
        // Sent to the QWindow rather than to a widget, so the key passes through the window's
        // normal delivery. Unblocked, Space would click the focused button and Tab would move on
        // to the other one.
        QTest::keyClick(window.windowHandle(), key);
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(window.focusWidget(), beneath);
    }
    EXPECT_EQ(answer, 0);
    // The sheet's own keys answer it.
    QTest::keyClick(alert->box()->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(answer, Alert::secondButtonReturn);
    EXPECT_EQ(clicks, 0);
}
