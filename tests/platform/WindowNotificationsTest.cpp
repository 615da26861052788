#include <platform/NotificationCenter.h>
#include <platform/WindowNotifications.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Hears every window and application notification as "Name:window" (the window's objectName, "-" for none).
class Recorder {
public:
    Recorder()
    {
        for (const char* name :
             {platform::NSWindowDidBecomeKeyNotification, platform::NSWindowDidResignKeyNotification,
              platform::NSWindowWillCloseNotification, platform::NSWindowDidMiniaturizeNotification,
              platform::NSWindowDidDeminiaturizeNotification, platform::NSApplicationDidBecomeActiveNotification,
              platform::NSApplicationDidResignActiveNotification, platform::NSApplicationWillTerminateNotification}) {
            const QString label = QString::fromLatin1(name).mid(2).chopped(int(qstrlen("Notification")));
            platform::NotificationCenter::defaultCenter().addObserver(
                &owner_, QString::fromLatin1(name), [this, label](const platform::Notification& n) {
                    QWidget* window = platform::windowOf(n);
                    heard.append(label + ":" + (window ? window->objectName() : QStringLiteral("-")));
                });
        }
    }

    QStringList heard;

private:
    QObject owner_;
};

class WindowNotifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        one.setObjectName("one");
        two.setObjectName("two");
        platform::installWindowNotifications();
    }

    static void activate(QWidget& window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
    }

    QWidget one;
    QWidget two;
    Recorder recorder;
};

TEST_F(WindowNotifications, FocusMovingBetweenWindowsResignsTheOldOneBeforeTheNewOneBecomesKey)
{
    activate(one);
    EXPECT_TRUE(recorder.heard.contains("WindowDidBecomeKey:one"));
    recorder.heard.clear();

    activate(two);
    EXPECT_EQ(recorder.heard, QStringList({"WindowDidResignKey:one", "WindowDidBecomeKey:two"}));
}

TEST_F(WindowNotifications, ApplicationBecomesActiveWithItsFirstKeyWindow)
{
    ASSERT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    activate(one);
    EXPECT_EQ(recorder.heard.count("ApplicationDidBecomeActive:-"), 1);
}

TEST_F(WindowNotifications, OnlyTheStepsIntoAndOutOfTheActiveStateAreAnnounced)
{
    // The offscreen platform never takes the focus away from the program, so the window system's word on
    // the application state is played here.
    struct Row {
        Qt::ApplicationState state;
        QStringList heard;
    };
    ASSERT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    const std::vector<Row> rows = {
        {Qt::ApplicationActive, {"ApplicationDidBecomeActive:-"}},
        {Qt::ApplicationInactive, {"ApplicationDidResignActive:-"}},
        {Qt::ApplicationHidden, {}},
        {Qt::ApplicationActive, {"ApplicationDidBecomeActive:-"}},
        {Qt::ApplicationActive, {}},
        {Qt::ApplicationSuspended, {"ApplicationDidResignActive:-"}},
        {Qt::ApplicationInactive, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.state));
        recorder.heard.clear();
        emit qApp->applicationStateChanged(row.state);
        EXPECT_EQ(recorder.heard, row.heard);
    }
}

TEST_F(WindowNotifications, ADestroyedKeyWindowResignsWithoutNamingItself)
{
    auto* doomed = new QWidget;
    doomed->setObjectName("doomed");
    activate(*doomed);
    recorder.heard.clear();

    delete doomed;
    EXPECT_EQ(recorder.heard.count("WindowDidResignKey:-"), 1);
    QTest::qWait(0);  // whatever the window system says about the focus afterwards changes nothing
    EXPECT_EQ(recorder.heard.count("WindowDidResignKey:-"), 1);
    EXPECT_FALSE(recorder.heard.contains("WindowDidResignKey:doomed"));

    activate(one);
    EXPECT_TRUE(recorder.heard.contains("WindowDidBecomeKey:one"));
}

TEST_F(WindowNotifications, MinimisingAndRestoringATopLevelWindowAreAnnounced)
{
    struct Row {
        Qt::WindowStates from;
        Qt::WindowStates to;
        QStringList heard;
    };
    const std::vector<Row> rows = {
        {Qt::WindowNoState, Qt::WindowMinimized, {"WindowDidMiniaturize:one"}},
        {Qt::WindowMinimized, Qt::WindowNoState, {"WindowDidDeminiaturize:one"}},
        {Qt::WindowMaximized, Qt::WindowMinimized | Qt::WindowMaximized, {"WindowDidMiniaturize:one"}},
        {Qt::WindowMinimized | Qt::WindowMaximized, Qt::WindowMaximized, {"WindowDidDeminiaturize:one"}},
        {Qt::WindowNoState, Qt::WindowMaximized, {}},
        {Qt::WindowMaximized, Qt::WindowFullScreen, {}},
    };
    one.show();
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(int(row.from)).arg(int(row.to)).toStdString());
        one.setWindowState(row.from);
        recorder.heard.clear();
        one.setWindowState(row.to);
        EXPECT_EQ(recorder.heard, row.heard);
    }
}

TEST_F(WindowNotifications, ATopLevelWidgetThatClosesAnnouncesItButAChildDoesNot)
{
    one.show();
    auto* child = new QWidget(&one);
    child->setObjectName("child");
    child->show();

    child->close();
    EXPECT_TRUE(recorder.heard.isEmpty());
    one.close();
    EXPECT_EQ(recorder.heard, QStringList({"WindowWillClose:one"}));
}

TEST_F(WindowNotifications, InstallingAgainPostsEachNotificationOnce)
{
    platform::installWindowNotifications();
    platform::installWindowNotifications();
    one.show();
    one.showMinimized();
    one.close();
    EXPECT_EQ(recorder.heard, QStringList({"WindowDidMiniaturize:one", "WindowWillClose:one"}));
}

TEST_F(WindowNotifications, QuittingTheApplicationAnnouncesTheTermination)
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(recorder.heard.count("ApplicationWillTerminate:-"), 1);
}

TEST(WindowOf, NamesTheTopLevelWidgetOfTheObjectInTheUserInfo)
{
    QWidget top;
    top.setObjectName("top");
    auto* inner = new QWidget(&top);
    top.show();
    QObject stranger;
    QWindow bare;

    struct Row {
        const char* what;
        platform::UserInfo info;
        QWidget* window;
    };
    const QString key = QString::fromLatin1(platform::kNotificationObjectKey);
    const std::vector<Row> rows = {
        {"the widget", {{key, QVariant::fromValue<QObject*>(&top)}}, &top},
        {"a child widget", {{key, QVariant::fromValue<QObject*>(inner)}}, &top},
        {"the widget's window", {{key, QVariant::fromValue<QObject*>(top.windowHandle())}}, &top},
        {"a window without widget", {{key, QVariant::fromValue<QObject*>(&bare)}}, nullptr},
        {"an object that is no window", {{key, QVariant::fromValue<QObject*>(&stranger)}}, nullptr},
        {"a text", {{key, QStringLiteral("top")}}, nullptr},
        {"nothing", {}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(platform::windowOf({QStringLiteral("any"), row.info}), row.window);
    }
}

TEST(WindowOf, PostedNotificationsNameTheirWindowOrNone)
{
    QWidget top;
    QList<QWidget*> seen;
    QList<int> sizes;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, "probe", [&](const platform::Notification& n) {
        seen.append(platform::windowOf(n));
        sizes.append(int(n.userInfo.size()));
    });
    platform::postWindowNotification("probe", &top);
    platform::postWindowNotification("probe", nullptr);
    EXPECT_EQ(seen, (QList<QWidget*>{&top, nullptr}));
    EXPECT_EQ(sizes, (QList<int>{1, 0}));
}

}  // namespace
