#include "AudioTestSupport.h"
#include "ScreensTestSupport.h"

#include <audio/MusicSystem.h>
#include <audio/SoundSystem.h>
#include <controls/CellSlider.h>
#include <controls/HeaderVIew.h>
#include <kit/TitleStrip.h>
#include <screens/MoreAppsLink.h>
#include <screens/PreferencesViewController.h>
#include <state/DataCollection.h>

#include <platform/Bundle.h>
#include <platform/Defaults.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace wm;

using audiotest::storedFlag;
using audiotest::storedNumber;

namespace {

class Preferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        screenstest::freshStore();
        // What every launch does before the learner can open the preferences.
        MusicSystem::SetParams(0.3f, 50);
        SoundSystem::SetParams(1.0f, 50);
    }
    void TearDown() override { MoreAppsLink::setOpener({}); }

    // Presents a new controller in a dialog, as the shell does for every opening.
    PreferencesViewController* open()
    {
        dialog = new QDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(QStringLiteral("Preferences"));
        auto* layout = new QVBoxLayout(dialog);
        auto* controller = new PreferencesViewController;
        layout->addWidget(controller);
        dialog->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return controller;
    }
    void close()
    {
        QPointer<QDialog> closing = dialog.data();
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closing.isNull());
    }

    [[nodiscard]] std::shared_ptr<FakePlayerState> musicPlayer() const
    {
        for (const auto& player : backend->opened)
            if (player->use == AudioUse::music)
                return player;
        return nullptr;
    }

    std::shared_ptr<FakeAudioBackend> backend = FakeAudioBackend::install();
    QPointer<QDialog> dialog;
};

TEST_F(Preferences, FirstRunShowsTheLaunchVolumesAndOpeningChangesNothing)
{
    const QVariantMap before = platform::Defaults::standard().dictionaryRepresentation();
    const size_t playersBefore = backend->opened.size();
    DataCollection::instance().showWelcomeScrene = false;
    auto* prefs = open();
    EXPECT_EQ(prefs->soundSlider->value(), 50);
    EXPECT_EQ(prefs->musicSlider->value(), 15);
    EXPECT_FALSE(prefs->checkShowWelcome()->isChecked());
    EXPECT_EQ(platform::Defaults::standard().dictionaryRepresentation(), before);
    EXPECT_EQ(backend->opened.size(), playersBefore);
    EXPECT_EQ(musicPlayer()->playCalls, 0);
    close();
}

TEST_F(Preferences, TheSoundVolumeIsStoredAndShownAgainAtTheNextOpening)
{
    auto* prefs = open();
    prefs->soundSlider->setValue(53);
    EXPECT_EQ(storedNumber(QStringLiteral("E_sound_currentVolume")).value_or(-1), double(0.53f));
    ASSERT_NE(SoundSystem::GetSoundPlayer(QStringLiteral("soundSlider")), nullptr);
    close();
    EXPECT_EQ(open()->soundSlider->value(), 53);
    close();
}

TEST_F(Preferences, MusicAboveItsBorderChangesNothingAndTheSliderStays)
{
    auto* prefs = open();
    const auto player = musicPlayer();
    ASSERT_NE(player, nullptr);

    prefs->musicSlider->setValue(30);
    EXPECT_EQ(storedNumber(QStringLiteral("E_music_currentVolume")).value_or(-1), double(0.3f));
    EXPECT_EQ(player->volume, 0.3f);
    const QVariantMap stored = platform::Defaults::standard().dictionaryRepresentation();
    const size_t volumesSet = player->volumes.size();

    for (const int refused : {31, 45}) {
        SCOPED_TRACE(refused);
        const int tapsBefore = screenstest::effectPlayersOpened(*backend, QStringLiteral("tap"));
        prefs->musicSlider->setValue(refused);
        EXPECT_EQ(prefs->musicSlider->value(), refused);
        EXPECT_EQ(player->volumes.size(), volumesSet);
        EXPECT_EQ(platform::Defaults::standard().dictionaryRepresentation(), stored);
        EXPECT_EQ(screenstest::effectPlayersOpened(*backend, QStringLiteral("tap")), tapsBefore + 1);
        EXPECT_NE(SoundSystem::GetSoundPlayer(QStringLiteral("musicSlider")), nullptr);
    }
    close();
    EXPECT_EQ(open()->musicSlider->value(), 30);
    close();
}

TEST_F(Preferences, MusicZeroMutesAndTwentyUnmutes)
{
    auto* prefs = open();
    prefs->musicSlider->setValue(0);
    EXPECT_EQ(storedFlag(QStringLiteral("E_music_isMuted")), true);
    EXPECT_EQ(MusicSystem::currentVolume(), 0.0f);
    prefs->musicSlider->setValue(20);
    EXPECT_EQ(storedFlag(QStringLiteral("E_music_isMuted")), false);
    EXPECT_EQ(storedNumber(QStringLiteral("E_music_currentVolume")).value_or(-1), double(0.2f));
    EXPECT_EQ(musicPlayer()->volume, 0.2f);
    close();
}

TEST_F(Preferences, ReadingTheMusicVolumeNeverStartsTheMusic)
{
    const struct {
        const char* name;
        std::function<void()> silence;
        int shown;
    } cases[] = {
        {"stopped", [] { MusicSystem::Stop(); }, 15},
        {"paused", [] { MusicSystem::Pause(); }, 15},
        {"muted and stopped",
         [] {
             MusicSystem::Mute(true);
             MusicSystem::Stop();
         },
         0},
        {"released", [] { MusicSystem::release(); }, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MusicSystem::Mute(false);
        MusicSystem::Play();
        ASSERT_TRUE(MusicSystem::inPlay());
        c.silence();
        int playsBefore = 0;
        for (const auto& player : backend->opened)
            playsBefore += player->use == AudioUse::music ? player->playCalls : 0;

        EXPECT_EQ(open()->musicSlider->value(), c.shown);
        int plays = 0;
        for (const auto& player : backend->opened) {
            if (player->use != AudioUse::music)
                continue;
            plays += player->playCalls;
            EXPECT_FALSE(player->alive && player->playing);
        }
        EXPECT_EQ(plays, playsBefore);
        close();
    }
}

TEST_F(Preferences, TheCheckboxTapsSetsTheFlagAndPrintsItWithoutWriting)
{
    auto* prefs = open();
    ASSERT_TRUE(prefs->checkShowWelcome()->isChecked());
    const QVariantMap stored = platform::Defaults::standard().dictionaryRepresentation();
    for (const bool expected : {false, true}) {
        SCOPED_TRACE(expected);
        const int tapsBefore = screenstest::effectPlayersOpened(*backend, QStringLiteral("tap"));
        audiotest::StdoutCapture out;
        QTest::mouseClick(prefs->checkShowWelcome(), Qt::LeftButton);
        EXPECT_EQ(DataCollection::instance().showWelcomeScrene, expected);
        EXPECT_TRUE(out.text().endsWith(expected ? "true\n" : "false\n"));
        EXPECT_EQ(screenstest::effectPlayersOpened(*backend, QStringLiteral("tap")), tapsBefore + 1);
    }
    EXPECT_EQ(platform::Defaults::standard().dictionaryRepresentation(), stored);
    close();
}

TEST_F(Preferences, TheLinkOpensHttpsOnly)
{
    struct Row {
        const char* name;
        const char* address;
        const char* opened;  // "" for nothing
    };
    const Row rows[] = {
        {"https", "https://apps.example.org/developer/id7", "https://apps.example.org/developer/id7"},
        {"the store's scheme", "macappstores://apps.example.org/developer/id7",
         "https://apps.example.org/developer/id7"},
        {"http", "http://apps.example.org/developer/id7", ""},
        {"file", "file:///etc/passwd", ""},
        {"javascript", "javascript:alert(1)", ""},
        {"empty", "", ""},
        {"user info", "https://someone:secret@apps.example.org/developer/id7", ""},
    };
    QList<QUrl> opened;
    MoreAppsLink::setOpener([&](const QUrl& url) { opened.append(url); });
    auto* prefs = open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        opened.clear();
        platform::Defaults::standard().set(QString::fromLatin1(MoreAppsLink::kAddressKey),
                                           QString::fromLatin1(row.address));
        const int tapsBefore = screenstest::effectPlayersOpened(*backend, QStringLiteral("tap"));
        QTest::mouseClick(prefs->moreAppsButton(), Qt::LeftButton);
        EXPECT_EQ(screenstest::effectPlayersOpened(*backend, QStringLiteral("tap")), tapsBefore + 1);
        if (*row.opened)
            EXPECT_EQ(opened, QList<QUrl>{QUrl(QString::fromLatin1(row.opened))});
        else
            EXPECT_TRUE(opened.isEmpty());
    }
    close();
}

TEST_F(Preferences, TheShippedAddressIsAnHttpsSettingOfTheBundle)
{
    const QString shipped =
        platform::Bundle::main().infoValue(QString::fromLatin1(MoreAppsLink::kAddressKey)).toString();
    EXPECT_TRUE(shipped.startsWith(QStringLiteral("https://")));
    EXPECT_EQ(MoreAppsLink::address(), shipped);
    EXPECT_EQ(MoreAppsLink::openableLink(shipped), QUrl(shipped));
}

TEST_F(Preferences, TheWindowIsDressedWithItsStripHeaderAndFixedSize)
{
    auto* prefs = open();
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->findChildren<HeaderVIew*>().size(), 1);
    auto* header = dialog->findChild<HeaderVIew*>();
    EXPECT_EQ(header->color2(), QColor(98, 96, 105));
    EXPECT_EQ(header->color1(), QColor(47, 46, 53));
    EXPECT_EQ(header->size(), header->parentWidget()->size());
    EXPECT_EQ(header->width(), dialog->width());
    EXPECT_GE(prefs->mapTo(dialog, QPoint(0, 0)).y(), PreferencesViewController::kStripHeight);
    close();
}

TEST_F(Preferences, KeyboardStepsTheSlidersByOneAndTen)
{
    auto* prefs = open();
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    ASSERT_TRUE(prefs->soundSlider->hasFocus());
    QTest::keyClick(prefs->soundSlider, Qt::Key_Right);
    EXPECT_EQ(prefs->soundSlider->value(), 51);
    QTest::keyClick(prefs->soundSlider, Qt::Key_PageDown);
    EXPECT_EQ(prefs->soundSlider->value(), 41);
    EXPECT_EQ(storedNumber(QStringLiteral("E_sound_currentVolume")).value_or(-1), double(0.41f));
    QTest::keyClick(prefs->soundSlider, Qt::Key_Tab);
    EXPECT_TRUE(prefs->musicSlider->hasFocus());
    close();
}

TEST_F(Preferences, TheHeaderStandsBehindAllButTheFrontMostTitleBarView)
{
    QWidget frame;
    auto* strip = new NSTitlebarContainerView(&frame);
    auto* titleBar = new QWidget(strip);
    new QHBoxLayout(titleBar);  // a layout is no view and is not moved
    QList<QWidget*> views;
    for (const char* name : {"s0", "s1", "s2"}) {
        views.append(new QWidget(titleBar));
        views.last()->setObjectName(QString::fromLatin1(name));
    }
    auto* prefs = new PreferencesViewController(&frame);
    prefs->addColorHeader();

    QStringList order;
    for (QObject* child : titleBar->children())
        if (child->isWidgetType())
            order.append(qobject_cast<HeaderVIew*>(child) ? QStringLiteral("header") : child->objectName());
    EXPECT_EQ(order, (QStringList{"s2", "header", "s0", "s1"}));
}

TEST_F(Preferences, NoContainerOrNoWindowMeansNoHeader)
{
    QWidget frame;
    new QWidget(&frame);
    auto* prefs = new PreferencesViewController(&frame);
    prefs->addColorHeader();
    EXPECT_TRUE(frame.findChildren<HeaderVIew*>().isEmpty());

    PreferencesViewController alone;
    alone.addColorHeader();
    EXPECT_TRUE(alone.findChildren<HeaderVIew*>().isEmpty());

    QWidget emptyFrame;
    new NSTitlebarContainerView(&emptyFrame);
    auto* inEmpty = new PreferencesViewController(&emptyFrame);
    inEmpty->addColorHeader();
    EXPECT_TRUE(emptyFrame.findChildren<HeaderVIew*>().isEmpty());
}

}  // namespace
