// Pictures of the four screens as a learner sees them, in the content area the main window gives them
// (1000 x 700 less the 52-pixel strip above and the 100-pixel banner below). Set WORDMERE_SHOTS to a
// folder to keep them.
#include "ScreensTestSupport.h"

#include <controls/ProgressBar.h>
#include <controls/colorButton.h>
#include <screens/ClassMenuViewController.h>
#include <screens/ClassView.h>
#include <screens/LevelView.h>
#include <screens/MenuViewController.h>
#include <screens/PreferencesViewController.h>
#include <state/DataCollection.h>

#include <audio/MusicSystem.h>
#include <audio/SoundSystem.h>
#include <controls/HeaderVIew.h>

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace wm;

namespace {

constexpr int kContentWidth = 1000;
constexpr int kContentHeight = 700 - 52 - 100;

void keep(const QImage& shot, const QString& name)
{
    const QString folder = qEnvironmentVariable("WORDMERE_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + u'/' + name));
}

QColor pixel(QWidget* host, QWidget* view, QPoint at)
{
    const QImage shot = host->grab().toImage();
    return shot.pixelColor(view->mapTo(host, at) * shot.devicePixelRatio());
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class Screenshots : public ::testing::Test {
protected:
    void SetUp() override
    {
        screenstest::freshStore();
        auto& levels = DataCollection::instance().levels;
        levels[QStringLiteral("Easy")] = {80, 74.6f, 0, 0, 0};
        levels[QStringLiteral("Medium")] = {100, 50, 0, 0, 0};
        host.setFixedSize(kContentWidth, kContentHeight);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    template <typename Screen> Screen* place(Screen* screen)
    {
        host.layout()->addWidget(screen);
        screen->loadView();
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        return screen;
    }

    std::shared_ptr<FakeAudioBackend> backend = FakeAudioBackend::install();
    platform::VirtualTimerService clock;
    QWidget host;
};

TEST_F(Screenshots, WelcomeScene)
{
    auto* menu = place(new MenuViewController);
    menu->startScene();
    ASSERT_EQ(menu->tabView()->currentIndex(), 0);
    keep(host.grab().toImage(), QStringLiteral("welcome.png"));
    EXPECT_EQ(pixel(&host, menu->startFirstTest, QPoint(12, 6)), QColor(28, 155, 255));
}

TEST_F(Screenshots, ModeMenu)
{
    auto* menu = place(new MenuViewController);
    for (LevelView* tile : {menu->easyLevel, menu->mediumLevel, menu->hardLevel})
        tile->progressLevel->setTimerService(clock);
    DataCollection::instance().showWelcomeScrene = false;
    menu->startScene();
    for (LevelView* tile : {menu->easyLevel, menu->mediumLevel, menu->hardLevel})
        screenstest::runBar(tile->progressLevel, clock);
    keep(host.grab().toImage(), QStringLiteral("mode-menu.png"));
    EXPECT_EQ(pixel(&host, menu->easyLevel->progressLevel, QPoint(20, 5)), ProgressBar::kBlue);
    EXPECT_EQ(menu->mediumLevel->progressPercentLevel->text(), QStringLiteral("30 %"));
}

TEST_F(Screenshots, ClassMenuOfEasy)
{
    auto* menu = place(new ClassMenuViewController);
    for (ClassView* tile : menu->levelArray)
        tile->progressView->setTimerService(clock);
    menu->setMenuLevel(QStringLiteral("Easy"));
    for (ClassView* tile : menu->levelArray)
        screenstest::runBar(tile->progressView, clock);
    keep(host.grab().toImage(), QStringLiteral("class-menu-easy.png"));
    EXPECT_EQ(pixel(&host, menu->class1->progressView, QPoint(10, 5)), QColor(28, 155, 255));
    EXPECT_EQ(pixel(&host, menu->class2->progressView, QPoint(10, 5)), QColor(229, 26, 52));
}

TEST_F(Screenshots, Preferences)
{
    MusicSystem::SetParams(0.3f, 50);
    SoundSystem::SetParams(1.0f, 50);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Preferences"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new PreferencesViewController);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = dialog.grab().toImage();
    keep(shot, QStringLiteral("preferences.png"));
    auto* header = dialog.findChild<HeaderVIew*>();
    ASSERT_NE(header, nullptr);
    const qreal ratio = shot.devicePixelRatio();
    const QPoint top = header->mapTo(&dialog, QPoint(header->width() / 2, 0)) * ratio;
    const QPoint bottom = header->mapTo(&dialog, QPoint(header->width() / 2, header->height() - 1)) * ratio;
    EXPECT_TRUE(near(shot.pixelColor(top), QColor(98, 96, 105))) << shot.pixelColor(top).name().toStdString();
    EXPECT_TRUE(near(shot.pixelColor(bottom), QColor(47, 46, 53))) << shot.pixelColor(bottom).name().toStdString();
}

}  // namespace
