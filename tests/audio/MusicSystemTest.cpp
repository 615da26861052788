/*
 * Checks the music side against the fake backend: which track file is opened, what play, pause,
 * stop and release do to the one loaded player, and how volume, border and mute reach both the
 * player and the stored settings. The fixture supplies a fresh backend and a bundle with both
 * track formats; tests that need other files or an unreadable track set up their own. The launch
 * test runs the program's start in child processes and hands settings back and forth through the
 * standard defaults, which is why synchronize() is called on both sides.
 */
#include "AudioTestSupport.h"
#include "FakeAudioBackend.h"

#include <audio/MusicSystem.h>
#include <audio/SoundSystem.h>

#include <platform/Defaults.h>

#include <gtest/gtest.h>

#include <support/TestEnv.h>

#include <QFile>

#include <cstdio>
#include <limits>

using namespace wm;

using audiotest::storedFlag;
using audiotest::storedNumber;

namespace {

const QString borderKey = QStringLiteral("E_music_volumeBorder");
const QString volumeKey = QStringLiteral("E_music_currentVolume");
const QString mutedKey = QStringLiteral("E_music_isMuted");

// gtest builds a new fixture for each test, so `opened` counts only the players of the test at
// hand.
class Music : public ::testing::Test {
protected:
    std::shared_ptr<FakeAudioBackend> backend = FakeAudioBackend::install();
    audiotest::TempBundle bundle{{"main.wav", "main.m4a"}};
};

TEST_F(Music, ReadyBeforeAnythingElseMakesNoInstance)
{
    EXPECT_FALSE(MusicSystem::ready());
    EXPECT_FALSE(MusicSystem::fileName());
    EXPECT_TRUE(backend->opened.empty());
}

TEST_F(Music, TrackOpensFromWavBeforeM4aAndLoopsWithoutEnd)
{
    MusicSystem::Play();
    EXPECT_TRUE(MusicSystem::ready());
    // Both formats are in the bundle and the wav wins; sound effects look for the m4a first.
    EXPECT_EQ(MusicSystem::fileName(), "main.wav");
    ASSERT_EQ(backend->opened.size(), 1u);
    const auto track = backend->last();
    EXPECT_EQ(track->use, AudioUse::music);
    EXPECT_EQ(track->loops, -1);
    EXPECT_EQ(track->prepareCalls, 1);
    EXPECT_TRUE(MusicSystem::inPlay());

    MusicSystem::release();
    EXPECT_FALSE(track->alive);
    EXPECT_FALSE(MusicSystem::ready());

    // With the wav gone, only a new lookup can end at the m4a, which shows that release() dropped
    // the old player and its file name.
    QFile::remove(bundle.root() + "/Resources/main.wav");
    MusicSystem::Play();
    EXPECT_EQ(MusicSystem::fileName(), "main.m4a") << "released music loads afresh";
}

TEST_F(Music, PauseAndPlayResumeTheLoadedTrack)
{
    MusicSystem::Play();
    const auto track = backend->last();
    MusicSystem::Pause();
    EXPECT_FALSE(MusicSystem::inPlay());
    // The bundle has no file called "other". The name is not looked up while a track is loaded:
    // the same player gets its second play() and nothing more is opened.
    MusicSystem::Play("other");
    EXPECT_TRUE(MusicSystem::inPlay());
    EXPECT_EQ(backend->opened.size(), 1u) << "another name plays the track already loaded";
    EXPECT_EQ(track->playCalls, 2);
    EXPECT_EQ(track->pauseCalls, 1);
    MusicSystem::Stop();
    EXPECT_EQ(track->stopCalls, 1);
    EXPECT_FALSE(MusicSystem::inPlay());
}

TEST_F(Music, NoOutputDeviceMeansNotInPlay)
{
    backend->startsPlaying = false;
    MusicSystem::Play();
    // ready() tells that a player is loaded, inPlay() that it is running; here the file opens but
    // play() fails.
    EXPECT_TRUE(MusicSystem::ready());
    EXPECT_FALSE(MusicSystem::inPlay());
}

TEST_F(Music, RefusedVolumeMakesNoInstance)
{
    // 2.0 is turned away before an instance is made, so the track is not even opened.
    MusicSystem::SetVolume(2.0f);
    EXPECT_FALSE(MusicSystem::ready());
    EXPECT_TRUE(backend->opened.empty());
    MusicSystem::SetBorderVolume(0.5f);
    EXPECT_FALSE(MusicSystem::ready()) << "setting the border makes no instance";
}

TEST_F(Music, VolumeZeroMutesAndUnmutingPlaysAtTheBorder)
{
    // The border differs from the volume so that the two can be told apart: after SetVolume(0) and
    // unmuting, the volume reads 0.3, while the stored value remains 0.
    MusicSystem::SetBorderVolume(0.3f);
    MusicSystem::SetVolume(0.0f);
    EXPECT_TRUE(MusicSystem::isMuted());
    EXPECT_FLOAT_EQ(MusicSystem::currentVolume(), 0.0f);
    EXPECT_EQ(storedFlag(mutedKey), true);

    MusicSystem::Mute(false);
    EXPECT_FALSE(MusicSystem::isMuted());
    EXPECT_EQ(storedFlag(mutedKey), false);
    EXPECT_FLOAT_EQ(MusicSystem::currentVolume(), 0.3f);
    EXPECT_EQ(storedNumber(volumeKey), 0.0) << "the stored volume stays 0";
}

TEST_F(Music, MuteSilencesWithoutPausingAndKeepsTheVolume)
{
    MusicSystem::SetVolume(0.4f);
    MusicSystem::Play();
    const auto track = backend->last();
    MusicSystem::Mute(true);
    EXPECT_FLOAT_EQ(MusicSystem::currentVolume(), 0.0f);
    EXPECT_TRUE(MusicSystem::isMuted());
    EXPECT_TRUE(MusicSystem::inPlay());
    // Neither count can be negative, so a sum of 0 proves that muting works through the volume
    // alone.
    EXPECT_EQ(track->pauseCalls + track->stopCalls, 0);
    // The float 0.4f widens to about 0.400000006, not to the double 0.4, so an exact comparison
    // needs the same widening.
    EXPECT_EQ(storedNumber(volumeKey), double(0.4f));
    MusicSystem::Mute(false);
    EXPECT_FLOAT_EQ(MusicSystem::currentVolume(), 0.4f);
}

TEST(MusicMissing, MissingTrackLeavesAnInstanceWithoutPlayer)
{
    const auto backend = FakeAudioBackend::install();
    const audiotest::TempBundle bundle({"tap.wav"});
    audiotest::StdoutCapture console;
    MusicSystem::Play();
    MusicSystem::Pause();
    MusicSystem::Stop();
    MusicSystem::SetVolume(0.0f);
    // Undoes the mute that volume 0 brought, so the stored flag ends as false while the stored
    // volume stays 0.
    MusicSystem::Mute(false);
    MusicSystem::release();
    EXPECT_FALSE(MusicSystem::inPlay());
    EXPECT_FALSE(MusicSystem::isMuted()) << "false without a player, whatever is stored";
    EXPECT_FALSE(MusicSystem::ready());
    EXPECT_EQ(MusicSystem::currentTime(), 0.0f);
    EXPECT_EQ(MusicSystem::currentVolume(), 0.0f);
    EXPECT_FALSE(MusicSystem::fileName());
    EXPECT_EQ(storedNumber(volumeKey), 0.0) << "settings are still stored";
    EXPECT_EQ(storedFlag(mutedKey), false);
    EXPECT_EQ(console.text(), "");

    // A track is available now, yet the failed search is remembered. release() lets a track that
    // had loaded be loaded again, but it does not reset a failed first try.
    const audiotest::TempBundle later({"main.wav"});
    MusicSystem::Play();
    EXPECT_FALSE(MusicSystem::ready()) << "no second try within the run";
    EXPECT_TRUE(backend->opened.empty());
}

TEST(MusicMissing, UnopenableTrackLeavesNoPlayer)
{
    const auto backend = FakeAudioBackend::install();
    // The wav is found but cannot be opened, and the readable m4a beside it is not used instead.
    backend->unreadable = {"main.wav"};
    const audiotest::TempBundle bundle({"main.wav", "main.m4a"});
    MusicSystem::Play();
    EXPECT_FALSE(MusicSystem::ready());
}

TEST(MusicStored, HandEditedVolumeIsClampedWhereItReachesThePlayer)
{
    // Written straight to the settings, past the range check in SetVolume. The player gets 1.0 and
    // the stored 5.0 is not corrected.
    platform::Defaults::standard().set(volumeKey, 5.0);
    const auto backend = FakeAudioBackend::install();
    const audiotest::TempBundle bundle({"main.wav"});
    MusicSystem::Play();
    EXPECT_FLOAT_EQ(backend->last()->volume, 1.0f);
    EXPECT_EQ(storedNumber(volumeKey), 5.0);
}

// One launch: the settings the program makes at start, then what the two volume models hold.
TESTENV_CHILD(audioLaunch)
{
    const auto backend = FakeAudioBackend::install();
    const audiotest::TempBundle bundle({"main.wav", "tap.wav"});
    // 50 percent of the border becomes the volume when none is stored: 0.15 for music, 0.5 for
    // effects.
    MusicSystem::SetParams(0.3f, 50);
    SoundSystem::SetParams(1.0f, 50);
    MusicSystem::Play();
    std::printf("%g %g\n", double(MusicSystem::currentVolume()), double(backend->last()->volume));
    // A failed write gives exit code 1, so the parent stops at its exit code check instead of
    // comparing old settings.
    return platform::Defaults::standard().synchronize() ? 0 : 1;
}

TEST(MusicLaunch, FirstLaunchStoresBorderAndVolumeLaterLaunchesOnlyTheBorder)
{
    auto& defaults = platform::Defaults::standard();
    auto first = testenv::runChild("audioLaunch");
    ASSERT_EQ(first.exitCode, 0) << first.err.constData();
    EXPECT_EQ(first.out, "0.15 0.15\n");
    // The child stored its values from another process; this brings them into view here before
    // they are compared.
    defaults.synchronize();
    EXPECT_EQ(storedNumber(borderKey), double(0.3f));
    EXPECT_EQ(storedNumber(volumeKey), double(0.15f));
    EXPECT_EQ(storedFlag(mutedKey), false);
    EXPECT_EQ(storedNumber("E_sound_volumeBorder"), 1.0);
    EXPECT_EQ(storedNumber("E_sound_currentVolume"), 0.5);

    // The learner turned the music down and something moved the border.
    defaults.set(volumeKey, 0.05f);
    defaults.set(borderKey, 0.9f);
    defaults.set("E_sound_currentVolume", 0.2f);
    // The changed values must be written out before the second child starts, or it would not see
    // them.
    ASSERT_TRUE(defaults.synchronize());
    auto second = testenv::runChild("audioLaunch");
    ASSERT_EQ(second.exitCode, 0) << second.err.constData();
    EXPECT_EQ(second.out, "0.05 0.05\n");
    defaults.synchronize();
    // The border is set again at every launch, so 0.9 gives way to 0.3, while the 0.05 volume
    // survives.
    EXPECT_EQ(storedNumber(borderKey), double(0.3f));
    EXPECT_EQ(storedNumber(volumeKey), double(0.05f));
    EXPECT_EQ(storedNumber("E_sound_currentVolume"), double(0.2f));
}

}  // namespace
