// A whole show through the facade, the presenter and the real splash screen controller over a host
// window, on the virtual clock with a stand-in player. With BREVALO_SCREENSHOT_DIR set, the start, video
// and end screens are written there as PNG (run under Xvfb with QT_QPA_PLATFORM=xcb to see real windows).
#include "SplashScreenController.h"
#include "SplashScreenPresenter.h"
#include "support/FakeVideoPlayer.h"
#include "support/SplashFakes.h"

#include "BrevaloFacade.h"

#include <brevalo/Brevalo.h>

#include <platform/TimerService.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace brevalo;
using namespace brevalo::testing;

namespace {

// The blue-to-green gradient and the white caption both differ from the splash background (246,
// 244, 238), so the later inequality check on the middle pixel holds whichever of them lands
// there.
QImage testPattern()
{
    QImage frame(640, 360, QImage::Format_RGB32);
    QPainter p(&frame);
    QLinearGradient gradient(0, 0, 640, 0);
    gradient.setColorAt(0, QColor(20, 90, 200));
    gradient.setColorAt(1, QColor(20, 200, 120));
    p.fillRect(frame.rect(), gradient);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(48);
    p.setFont(font);
    p.drawText(frame.rect(), Qt::AlignCenter, "Promo clip");
    return frame;
}

// With the variable unset or empty this returns at once, and an ordinary run writes nothing. A
// failed save is recorded as a test failure, but the show carries on because EXPECT does not
// return.
void keep(const QImage& shot, const char* name)
{
    const QString dir = qEnvironmentVariable("BREVALO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(QDir(dir).filePath(QString::fromLatin1(name))));
}

}  // namespace

TEST(SplashScreenshots, StartVideoAndEndScreensOverAHostWindow)
{
    platform::VirtualTimerService clock;
    QStringList playerLog;
    FakeVideoPlayer* player = nullptr;
    QMainWindow host;
    // The replacements go in before the first Brevalo call. The clock is handed over by address
    // and the lambdas capture locals by reference, so both are valid only while this test body
    // runs.
    Services& services = Services::current();
    services.timers = &clock;
    services.keyWindow = [&host] { return static_cast<QWidget*>(&host); };
    services.makeVideoPlayer = [&] {
        auto made = std::make_unique<FakeVideoPlayer>(playerLog);
        // Ownership leaves with the returned unique_ptr; the raw pointer is kept only to drive the
        // player. It stays null until the factory runs, which is how the test later proves that a
        // player was requested.
        player = made.get();
        return made;
    };

    QTemporaryDir dir;
    // No file is written at this path: the clip is checked only as a source URL in the player's
    // log. The end picture, by contrast, is saved as a real image.
    const QString promo = dir.filePath("promo.mp4");
    const QString endPicture = dir.filePath("end.png");
    QImage end(480, 270, QImage::Format_RGB32);
    end.fill(QColor(250, 200, 40));
    ASSERT_TRUE(end.save(endPicture));
    auto catalogue = std::make_shared<FakeCatalogue>();
    catalogue->video = QUrl::fromLocalFile(promo);
    catalogue->interstitial = QUrl::fromLocalFile(endPicture);
    services.makeDownloader = [catalogue] { return catalogue; };

    QImage icon(192, 192, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        // The inner scope destroys the painter, which ends painting on the icon before it is
        // passed on.
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(28, 155, 255));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(8, 8, 176, 176), 40, 40);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(110);
        font.setBold(true);
        p.setFont(font);
        p.drawText(icon.rect(), Qt::AlignCenter, "W");
    }

    // The host: a dark window whose top strip (title view and toolbar) stays visible above the splash.
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, QColor(30, 30, 36));
    content->setPalette(palette);
    auto* strip = new QWidget(content);
    strip->setObjectName("NSTitlebarContainerView");
    strip->setAutoFillBackground(true);
    // setPalette() stores its own copy, so changing this palette for the strip leaves the
    // content's darker colour alone.
    palette.setColor(QPalette::Window, QColor(60, 60, 70));
    strip->setPalette(palette);
    // The height matches the top inset of 52 set below, so the splash should begin just under the
    // strip.
    strip->setGeometry(0, 0, 960, 52);
    host.setCentralWidget(content);
    host.resize(960, 640);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    Brevalo::setSplashScreenTopInset(52);
    Brevalo::setSplashScreenBackgroundColor(QColor(246, 244, 238));
    Brevalo::setSplashScreenTextColor(QColor(40, 40, 48));
    Brevalo::setSplashScreenTimerBorderColor(QColor(200, 200, 200), QColor(28, 155, 255));
    Brevalo::setSplashScreenIcon(icon);
    ASSERT_TRUE(Brevalo::addSplashScreenToWindow(&host));
    // No event loop is running here, so queued events are delivered by hand.
    QCoreApplication::sendPostedEvents();
    clock.advance(30'000);
    Brevalo::show();
    ASSERT_TRUE(Brevalo::isShowSplashScreen());
    // The start screen is captured 2 s after show(); the next advance makes it 5 s, by which time
    // the player must exist.
    clock.advance(2000);

    QWidget* view = host.findChild<QWidget*>("SplashScreenController");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isHidden());
    QImage shot = host.grab().toImage();
    keep(shot, "splash-start.png");
    // This point is 20 units in from the left edge at half height. mapTo() turns it into host
    // coordinates, and the device pixel ratio turns those into image pixels: at a ratio of 2, the
    // logical point (5, 5) is read at (10, 10).
    const QPoint insideSplash = view->mapTo(&host, QPoint(20, view->height() / 2));
    EXPECT_EQ(shot.pixelColor(insideSplash * shot.devicePixelRatio()), QColor(246, 244, 238));
    // The strip's own colour here shows that the splash does not cover it.
    EXPECT_EQ(shot.pixelColor(QPoint(5, 5) * shot.devicePixelRatio()), QColor(60, 60, 70));

    clock.advance(3000);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(playerLog.contains("source=" + QUrl::fromLocalFile(promo).toString()));
    player->deliver(testPattern());
    QCoreApplication::sendPostedEvents();
    shot = host.grab().toImage();
    keep(shot, "splash-video.png");
    const QPoint middle = view->mapTo(&host, view->rect().center());
    EXPECT_NE(shot.pixelColor(middle * shot.devicePixelRatio()), QColor(246, 244, 238));

    clock.advance(5000);
    player->finish();
    EXPECT_EQ(existingPresenter()->stateSplashScreen(), SplashScreenPresenter::SplashScreenStateVideoEnded);
    shot = host.grab().toImage();
    keep(shot, "splash-end.png");
    // The end picture is one flat colour, so an exact match works however it is scaled, unlike the
    // video frame with its gradient and caption.
    EXPECT_EQ(shot.pixelColor(middle * shot.devicePixelRatio()), QColor(250, 200, 40));
    QWidget* closeButton = view->findChild<QWidget*>("closeButton");
    ASSERT_NE(closeButton, nullptr);
    EXPECT_FALSE(closeButton->isHidden());

    // The position is relative to the button. The view pointer is read again after the click, so
    // closing must hide the view without deleting it at once.
    QTest::mouseClick(closeButton, Qt::LeftButton, {}, QPoint(18, 18));
    EXPECT_FALSE(Brevalo::isShowSplashScreen());
    EXPECT_TRUE(view->isHidden());
}
