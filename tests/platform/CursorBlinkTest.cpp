/*
 * Checks that the text cursor stops blinking after a spell without typing and starts again at the
 * next key, by counting a line edit's paint events and reading the application's cursor flash
 * time.
 */
#include <platform/CursorBlink.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

namespace {

// Counts the paint events of a widget.
struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False passes the event on, so the field still paints as usual.
        return false;
    }
};

}  // namespace

TEST(CursorBlink, TheCursorHoldsStillOnceNobodyTypesAndBlinksAgainAtTheNextKey)
{
    QGuiApplication::styleHints()->setCursorFlashTime(200);
    platform::restCursorBlinkWhenIdle(300);
    QLineEdit field;
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    field.setFocus();
    QTest::keyClicks(&field, "dog");
    PaintCounter paints;
    field.installEventFilter(&paints);
    // Shorter than the 300 ms idle limit but longer than one 200 ms flash cycle, so a blink must
    // fall within it.
    QTest::qWait(250);
    EXPECT_GT(paints.count, 0) << "the cursor blinks while the learner types";
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 200);

    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::styleHints()->cursorFlashTime() == 0; }, 2000));
    // Lets the last repaint from stopping the blink go by before the count restarts.
    QTest::qWait(50);
    paints.count = 0;
    QTest::qWait(500);
    EXPECT_EQ(paints.count, 0) << "a still cursor repaints nothing";

    QTest::keyClick(&field, Qt::Key_S);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 200);
    EXPECT_EQ(field.text(), QStringLiteral("dogs"));
}
