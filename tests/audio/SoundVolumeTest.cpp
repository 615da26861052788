/*
 * Checks how the volume of sound effects is kept and applied: the border and the chosen volume in
 * the settings, the mute flag, and the value that reaches live and new players. Three numbers can
 * differ and are compared separately: the stored volume, the one SoundSystem reports, and the one
 * on the player. The tests with the fixture work in this process, while values edited by hand are
 * read by a child process that starts afresh.
 */
#include "AudioTestSupport.h"
#include "FakeAudioBackend.h"

#include <audio/SoundSystem.h>

#include <platform/Defaults.h>

#include <gtest/gtest.h>

#include <support/TestEnv.h>

#include <cmath>
#include <limits>

using namespace wm;

using audiotest::storedFlag;
using audiotest::storedNumber;

namespace {

const QString borderKey = QStringLiteral("E_sound_volumeBorder");
const QString volumeKey = QStringLiteral("E_sound_currentVolume");
const QString mutedKey = QStringLiteral("E_sound_isMuted");
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

class SoundVolume : public ::testing::Test {
protected:
    std::shared_ptr<FakeAudioBackend> backend = FakeAudioBackend::install();
    audiotest::TempBundle bundle{{"tap.wav", "right.wav", "wrong.wav"}};
};

TEST_F(SoundVolume, NothingStoredGivesFullVolumeUnmuted)
{
    EXPECT_FLOAT_EQ(SoundSystem::borderVolume(), 1.0f);
    EXPECT_FLOAT_EQ(SoundSystem::currentVolume(), 1.0f);
    EXPECT_FALSE(SoundSystem::isMuted());
    EXPECT_FLOAT_EQ(SoundManager::_currentVolume(), 1.0f);
    // Reading falls back to full volume without writing it, so a first launch can still be
    // recognised.
    EXPECT_FALSE(storedNumber(volumeKey));
}

TEST_F(SoundVolume, SetParamsOnFirstLaunchStoresHalfTheBorder)
{
    SoundSystem::SetParams(1.0f, 50);
    EXPECT_EQ(storedNumber(borderKey), 1.0);
    // 50 percent of the border 1.0. Both numbers are exact in binary, so no float conversion is
    // needed to compare them.
    EXPECT_EQ(storedNumber(volumeKey), 0.5);
    EXPECT_EQ(storedFlag(mutedKey), false);
    EXPECT_FLOAT_EQ(SoundSystem::currentVolume(), 0.5f);
}

TEST_F(SoundVolume, SetDefaultVolumeLeavesAStoredVolumeAlone)
{
    // A stored 0 counts as a choice, not as a lack of one: neither the default of 0.7 nor the 50
    // percent from SetParams replaces it.
    SoundSystem::SetVolume(0.0f);
    SoundSystem::SetDefaultVolume(0.7f);
    SoundSystem::SetParams(1.0f, 50);
    EXPECT_EQ(storedNumber(volumeKey), 0.0);
    EXPECT_TRUE(SoundSystem::isMuted());
}

TEST_F(SoundVolume, SetVolumeZeroMutesAndSilencesLivePlayers)
{
    SoundSystem::Play("tap", "tap");
    const auto tap = backend->last();
    // Unlike Mute(), this silences the player through its volume and does not stop it.
    SoundSystem::SetVolume(0.0f);
    EXPECT_TRUE(SoundSystem::isMuted());
    EXPECT_EQ(storedFlag(mutedKey), true);
    EXPECT_EQ(storedNumber(volumeKey), 0.0);
    EXPECT_FLOAT_EQ(SoundSystem::currentVolume(), 0.0f);
    EXPECT_FLOAT_EQ(tap->volume, 0.0f);
    EXPECT_EQ(tap->stopCalls, 0) << "a volume change keeps the sound playing";
    EXPECT_TRUE(tap->playing);
}

TEST_F(SoundVolume, MuteStopsEveryLiveEffectAndKeepsThemRegistered)
{
    SoundSystem::SetVolume(0.6f);
    SoundSystem::Play("tap", "tap");
    SoundSystem::Play("right", "right");
    const auto tap = backend->opened[0];
    const auto right = backend->opened[1];

    // Mute() stops each live player and also sets its volume to 0. The entries stay, so unmuting
    // can reach the same players again.
    SoundSystem::Mute(true);
    for (const auto& state : {tap, right}) {
        EXPECT_EQ(state->stopCalls, 1);
        EXPECT_FLOAT_EQ(state->volume, 0.0f);
    }
    EXPECT_TRUE(SoundSystem::isMuted());
    EXPECT_EQ(storedFlag(mutedKey), true);
    EXPECT_FLOAT_EQ(SoundSystem::currentVolume(), 0.0f);

    SoundSystem::Mute(false);
    for (const auto& state : {tap, right}) {
        // One stop from muting and one from unmuting; the volume returns to the chosen 0.6.
        EXPECT_EQ(state->stopCalls, 2) << "unmuting stops them too";
        EXPECT_FLOAT_EQ(state->volume, 0.6f);
        EXPECT_TRUE(state->alive);
    }
    EXPECT_NE(SoundSystem::GetSoundPlayer("tap"), nullptr);
    EXPECT_NE(SoundSystem::GetSoundPlayer("right"), nullptr);
    // Muting did not touch the stored volume, which is where the 0.6 comes back from.
    EXPECT_EQ(storedNumber(volumeKey), double(0.6f));
    EXPECT_EQ(storedFlag(mutedKey), false);
}

TEST_F(SoundVolume, UnmuteAfterVolumeZeroReportsTheBorderWhileNewSoundsStartSilent)
{
    // The border is set apart from full volume so that the 0.8 reported after unmuting can only
    // come from it. The chosen volume is still 0, and that is what a new player receives.
    SoundSystem::SetBorderVolume(0.8f);
    SoundSystem::SetVolume(0.0f);
    SoundSystem::Mute(false);
    EXPECT_FLOAT_EQ(SoundSystem::currentVolume(), 0.8f);
    EXPECT_EQ(storedNumber(volumeKey), 0.0);

    SoundSystem::Play("tap", "tap");
    EXPECT_FLOAT_EQ(backend->last()->volume, 0.0f) << "a new sound starts at the chosen volume";
}

TEST_F(SoundVolume, PerPlayPercentagesScaleTheEffectiveVolumeToSixDecimals)
{
    SoundSystem::SetVolume(0.5f);
    struct Row {
        const char* name;
        float percent;
        float expected;
    };
    // The start volume is multiplied by the percentage: 0.5 × 30 / 100 = 0.15, and 0.5 × 400 / 100
    // = 2.0, which the player receives as 1.0.
    const std::vector<Row> rows = {
        {"half", 50.0f, 0.25f},
        {"thirty", 30.0f, 0.15f},
        {"full keeps the start volume", 100.0f, 0.5f},
        {"above 100 reaches the player clamped", 400.0f, 1.0f},
        {"not a number reaches the player as silence", nan, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each play replaces the one before under the same id but opens a new player, so the index
        // in `opened` equals the row number.
        SoundSystem::Play("tap", "tap", row.percent);
        // Compared exactly: rounding to six decimals removes the last-digit noise that a plain
        // float product could carry.
        EXPECT_EQ(backend->last()->volume, row.expected);
    }
    // For the first row these are 0.5 and then 0.25.
    EXPECT_EQ(backend->opened[0]->volumes.size(), 2u) << "start volume, then the scaled one";
    EXPECT_EQ(backend->opened[2]->volumes.size(), 1u) << "100 % sets no second volume";
}

// One run of the program with a stored volume edited by hand: plays "tap" and prints the volume the
// player got and the volume the engine reports.
TESTENV_CHILD(handEditedSoundVolume)
{
    const auto backend = FakeAudioBackend::install();
    const audiotest::TempBundle bundle({"tap.wav"});
    {
        // Swallows the play line. The block has to close before the printf below, or the parent
        // would get no numbers.
        audiotest::StdoutCapture quiet;
        SoundSystem::Play("tap", "tap");
    }
    std::printf("%g %g\n", double(backend->last()->volume), double(SoundSystem::currentVolume()));
    return 0;
}

TEST(SoundVolumeStored, HandEditedVolumeIsClampedWhereItReachesThePlayer)
{
    struct Row {
        const char* name;
        // A QVariant, because a settings file edited by hand can hold text where a number belongs.
        QVariant stored;
        QByteArray expected;
    };
    // The first number printed is the player's volume, the second the reported one. For 7.5 the
    // player gets 1 while 7.5 is still reported, and text reads as 0 in both places.
    const std::vector<Row> rows = {
        {"above one", 7.5, "1 7.5\n"},
        {"below zero", -3.0, "0 -3\n"},
        {"not a number", std::nan(""), "0 nan\n"},
        {"text", QStringLiteral("loud"), "0 0\n"},
        {"in range", 0.25, "0.25 0.25\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::Defaults::standard().set(volumeKey, row.stored);
        // The child reads the settings from storage, so they must be written out before it starts.
        ASSERT_TRUE(platform::Defaults::standard().synchronize());
        const auto result = testenv::runChild("handEditedSoundVolume");
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        EXPECT_EQ(result.out, row.expected);
        // Compared as text, because a NaN is not equal to itself and that row would fail as a
        // number.
        EXPECT_EQ(platform::Defaults::standard().object(volumeKey)->toString(), row.stored.toString())
            << "the stored value stays as it was";
    }
}

}  // namespace
