#include <platform/WindowVisibility.h>

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

// A window and a widget inside it are seen once the window is shown and exposed, and not while it is
// hidden or minimised; restored, they are seen again.
TEST(WindowVisibility, ShownExposedAndNotMinimised)
{
    EXPECT_FALSE(platform::windowCanBeSeen(nullptr));
    QWidget window;
    auto* inside = new QWidget(&window);
    window.resize(300, 200);
    EXPECT_FALSE(platform::windowCanBeSeen(&window)) << "never shown";
    EXPECT_FALSE(platform::windowCanBeSeen(inside));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(platform::windowCanBeSeen(&window));
    EXPECT_TRUE(platform::windowCanBeSeen(inside));

    window.showMinimized();
    EXPECT_FALSE(platform::windowCanBeSeen(&window)) << "minimised";
    EXPECT_FALSE(platform::windowCanBeSeen(inside));
    window.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(platform::windowCanBeSeen(inside));

    window.hide();
    EXPECT_FALSE(platform::windowCanBeSeen(&window)) << "hidden";
    EXPECT_FALSE(platform::windowCanBeSeen(inside));
}
