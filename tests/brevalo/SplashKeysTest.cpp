// The keyboard while a splash screen covers its window: keys pressed on the window reach nothing beneath
// the splash; once the close button is offered Tab gives it the keyboard and its ring, and Space on it or
// Escape closes the splash; when the splash goes, the control that had the keyboard has it again. Keys go
// in through the window system's path (the window, its shortcuts, its focus), as a real key press does.
#include "SplashScreenController.h"
#include "SplashWidgets.h"
#include "support/FakeVideoPlayer.h"

#include <platform/TimerService.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace brevalo;
using namespace brevalo::testing;

namespace {

struct RecordingOutput : SplashScreenControllerProtocolOutput {
    QStringList calls;
    void didClickOnVideo() override { calls.append("didClickOnVideo"); }
    void didChangeMuted(bool) override { calls.append("didChangeMuted"); }
    void didClickClose() override { calls.append("didClickClose"); }
    void didVideoEnded() override { calls.append("didVideoEnded"); }
};

const QColor kRing(236, 234, 242);

class SplashKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.timers = &clock;
        services.makeVideoPlayer = [this] { return std::make_unique<FakeVideoPlayer>(playerLog); };
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        beneath = new QPushButton(QStringLiteral("beneath"));
        field = new QLineEdit;
        column->addWidget(beneath);
        column->addWidget(field);
        QObject::connect(beneath, &QAbstractButton::clicked, [this] { ++clicks; });
        host.setCentralWidget(content);
        host.resize(800, 600);
        controller = std::make_unique<SplashScreenController>(&host, false, services);
        controller->setOutput(&output);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        beneath->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), beneath);
        closeButton = host.findChild<CloseButtonCell*>("closeButton");
        ASSERT_NE(closeButton, nullptr);
    }

    // A key pressed and released on the window, as the window system hands it in.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(host.windowHandle(), key, modifiers);
    }

    [[nodiscard]] static QColor ringPixel(QWidget* button)
    {
        // On the ring's band along the left edge, half way down.
        return button->grab().toImage().pixelColor(2, button->height() / 2);
    }

    platform::VirtualTimerService clock;
    Services services;
    QStringList playerLog;
    RecordingOutput output;
    QMainWindow host;
    QPushButton* beneath = nullptr;
    QLineEdit* field = nullptr;
    CloseButtonCell* closeButton = nullptr;
    int clicks = 0;
    std::unique_ptr<SplashScreenController> controller;
};

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

TEST_F(SplashKeys, NoKeyReachesAControlBeneathTheSplash)
{
    // Without a splash the keys work: Space presses the focused button, Tab moves on.
    press(Qt::Key_Space);
    ASSERT_EQ(clicks, 1);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), field);
    beneath->setFocus(Qt::OtherFocusReason);

    controller->showStartScreen();
    const Qt::Key keys[] = {Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Up,
                            Qt::Key_Down, Qt::Key_Left,    Qt::Key_Right, Qt::Key_A,      Qt::Key_Escape};
    for (const Qt::Key key : keys) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        press(key);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(QApplication::focusWidget(), beneath);
    }
    // Nor does a field beneath take any text.
    field->setFocus(Qt::OtherFocusReason);
    for (const char letter : {'i', 's'})
        QTest::keyClick(host.windowHandle(), letter);
    press(Qt::Key_Return);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(output.calls.isEmpty()) << output.calls.join(' ').toStdString();

    // Through the video, too.
    beneath->setFocus(Qt::OtherFocusReason);
    controller->showVideo();
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), beneath);

    // Once the splash has gone the keys work again.
    controller->hide();
    press(Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(SplashKeys, OnceTheCloseIsOfferedTabGivesItTheKeyboardAndItsRingAndSpaceOnItCloses)
{
    controller->showStartScreen();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), beneath) << "no close offered yet";

    controller->showEndScreen();
    ASSERT_TRUE(closeButton->isVisible());
    EXPECT_FALSE(near(ringPixel(closeButton), kRing, 40));
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), closeButton);
    EXPECT_TRUE(near(ringPixel(closeButton), kRing, 40)) << ringPixel(closeButton).name().toStdString();
    // The close button is the splash's one stop: Tab and Shift+Tab stay on it, Return does nothing.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Down}) {
        press(key);
        EXPECT_EQ(QApplication::focusWidget(), closeButton);
    }
    EXPECT_TRUE(output.calls.isEmpty()) << output.calls.join(' ').toStdString();

    press(Qt::Key_Space);
    EXPECT_EQ(output.calls, QStringList{"didClickClose"});
    EXPECT_EQ(clicks, 0);

    // The presenter hides the splash: the control that had the keyboard has it again.
    controller->hide();
    EXPECT_EQ(QApplication::focusWidget(), beneath);
    press(Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SplashKeys, EscapeClosesOnlyOnceTheCloseIsOfferedAndNothingWaitsForIt)
{
    struct Row {
        const char* name;
        bool video;  // the close offered over the playing video rather than on the end screen
    };
    for (const Row& row : {Row{"end screen", false}, Row{"over the video", true}}) {
        SCOPED_TRACE(row.name);
        output.calls.clear();
        beneath->setFocus(Qt::OtherFocusReason);
        controller->showStartScreen();
        press(Qt::Key_Escape);
        press(Qt::Key_Space);
        if (row.video) {
            controller->showVideo();
            press(Qt::Key_Escape);
        }
        EXPECT_TRUE(output.calls.isEmpty()) << output.calls.join(' ').toStdString();

        controller->showEndScreen();
        ASSERT_TRUE(closeButton->isVisible());
        EXPECT_TRUE(output.calls.isEmpty()) << "keys pressed before the offer were kept for later";
        press(Qt::Key_Escape);
        EXPECT_EQ(output.calls, QStringList{"didClickClose"});
        controller->hide();
        EXPECT_EQ(QApplication::focusWidget(), beneath);
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(SplashKeys, AnotherWindowKeepsItsKeys)
{
    controller->showStartScreen();
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("other"), &other);
    int otherClicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&otherClicks] { ++otherClicks; });
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    button->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(other.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(clicks, 0);
}
