#include "shell/SaveFailureNotice.h"

#include <gtest/gtest.h>

#include "TestEnv.h"

#include <platform/Defaults.h>

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

using namespace wm;

namespace {

// The first failed save of a run opens one window-modal notice with the file and the reason, without
// waiting for it; later failures, also after the notice was closed, open none.
TEST(SaveFailureNotice, TheFirstFailedSaveIsToldOnceWithoutWaiting)
{
    const QString path = testenv::root() + "/xdg_config_home/Other/Other.plist";
    ASSERT_TRUE(QDir().mkpath(path));  // a folder in the file's place: every save fails
    QWidget window;
    window.resize(400, 300);
    window.show();
    platform::Defaults store(path);
    SaveFailureNotice notice(store, [&window] { return &window; });
    const auto boxes = [&window] { return window.findChildren<QMessageBox*>().size(); };

    store.set("k", 1);
    EXPECT_FALSE(store.synchronize());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return notice.alert() && notice.alert()->box() && notice.alert()->box()->isVisible(); }, 5000));
    QMessageBox* box = notice.alert()->box();
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(box->text(), "Your progress could not be saved.");
    EXPECT_EQ(box->informativeText(), "Wordmere could not save its settings file " + path +
                                          ": it is a folder, not a file.\n\nYour progress will not be kept until "
                                          "this is fixed.");

    store.set("k", 2);
    EXPECT_FALSE(store.synchronize());
    QTest::qWait(50);
    EXPECT_EQ(boxes(), 1);

    box->buttons().first()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes() == 0; }, 5000));
    store.set("k", 3);
    EXPECT_FALSE(store.synchronize());
    QTest::qWait(50);
    EXPECT_EQ(boxes(), 0);
}

}  // namespace

namespace {

// A notice never shows without its window: a save that fails while the window is minimised or hidden
// opens its notice once the window is back, on it.
TEST(SaveFailureNotice, WaitsForItsWindowToComeBack)
{
    const QString path = testenv::root() + "/xdg_config_home/Other/Other.plist";
    ASSERT_TRUE(QDir().mkpath(path));  // a folder in the file's place: every save fails
    enum class Away { Minimised, Hidden };
    for (const Away away : {Away::Minimised, Away::Hidden}) {
        SCOPED_TRACE(away == Away::Minimised ? "minimised" : "hidden");
        QWidget window;
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (away == Away::Minimised)
            window.showMinimized();
        else
            window.hide();
        platform::Defaults store(path);
        SaveFailureNotice notice(store, [&window] { return &window; });
        const auto visibleBoxes = [&window] {
            int count = 0;
            for (const QMessageBox* box : window.findChildren<QMessageBox*>())
                count += box->isVisible() ? 1 : 0;
            return count;
        };

        store.set("k", 1);
        EXPECT_FALSE(store.synchronize());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(visibleBoxes(), 0);
        EXPECT_EQ(notice.alert(), nullptr);

        if (away == Away::Minimised)
            window.showNormal();
        else
            window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return visibleBoxes() == 1; }, 5000));
        EXPECT_EQ(notice.alert()->box()->parentWidget(), &window);
        // The notice that waited tells the failure it waited with.
        EXPECT_EQ(notice.alert()->box()->informativeText(),
                  "Wordmere could not save its settings file " + path +
                      ": it is a folder, not a file.\n\nYour progress will not be kept until this is fixed.");
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isMinimized());
    }
}

}  // namespace

namespace {

// An open notice is on screen only while its window is: it leaves when the window is minimised or hidden
// (a notice left alone on the desktop could stand in for its window when the window is brought back), and
// comes back with the window, unanswered and not minimised (a notice mapped minimised would take its window
// back down with it).
TEST(SaveFailureNotice, AnOpenNoticeLeavesAndComesBackWithItsWindow)
{
    const QString path = testenv::root() + "/xdg_config_home/Other/Other.plist";
    ASSERT_TRUE(QDir().mkpath(path));  // a folder in the file's place: every save fails
    enum class Away { Minimised, Hidden };
    for (const Away away : {Away::Minimised, Away::Hidden}) {
        SCOPED_TRACE(away == Away::Minimised ? "minimised" : "hidden");
        QWidget window;
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        platform::Defaults store(path);
        SaveFailureNotice notice(store, [&window] { return &window; });
        store.set("k", 1);
        EXPECT_FALSE(store.synchronize());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return notice.alert() && notice.alert()->box() && notice.alert()->box()->isVisible(); }, 5000));
        QMessageBox* box = notice.alert()->box();

        if (away == Away::Minimised) {
            window.showMinimized();
            // The window manager iconifies the notice with its window.
            box->setWindowState(box->windowState() | Qt::WindowMinimized);
        } else {
            window.hide();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isVisible(); }, 5000));

        if (away == Away::Minimised)
            window.showNormal();
        else
            window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }, 5000));
        EXPECT_EQ(notice.alert()->box(), box);
        EXPECT_EQ(box->parentWidget(), &window);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_FALSE(box->isMinimized());
        EXPECT_EQ(window.findChildren<QMessageBox*>().size(), 1);
    }
}

}  // namespace
