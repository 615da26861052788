/*
 * Plays effects through the fake backend and compares the text on standard output exactly, along
 * with the backend's records and the registered players. The cases are the choice of file, a
 * missing or unreadable sound, and the + or - that ends the play line. The backend and the bundle
 * have to be in place before Play, and the capture starts just ahead of it so that only that
 * call's text is compared.
 */
#include "AudioTestSupport.h"
#include "FakeAudioBackend.h"

#include <audio/SoundSystem.h>

#include <gtest/gtest.h>

using namespace wm;

namespace {

// The order is the reverse of the one for music, where the wav comes first.
TEST(SoundPlayback, M4aIsTriedBeforeWav)
{
    struct Row {
        const char* name;
        QStringList files;
        QString expected;
    };
    const std::vector<Row> rows = {
        {"both", {"tap.m4a", "tap.wav"}, "tap.m4a"},
        {"wav only", {"tap.wav"}, "tap.wav"},
        {"m4a only", {"tap.m4a"}, "tap.m4a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new backend for each row keeps the count of opened players at 1.
        const auto backend = FakeAudioBackend::install();
        const audiotest::TempBundle bundle(row.files);
        audiotest::StdoutCapture console;
        SoundSystem::Play("tap", "tap");
        EXPECT_EQ(SoundSystem::fileName("tap"), row.expected);
        EXPECT_EQ(backend->opened.size(), 1u);
        EXPECT_EQ(console.text(), "SoundSystem: tap+ \n");
        // Clears the entry for "tap", so that the next row does not start by replacing this row's
        // player.
        SoundSystem::remove();
    }
}

TEST(SoundPlayback, MissingSoundPrintsThreeLinesAndRegistersNothing)
{
    const auto backend = FakeAudioBackend::install();
    // Holds another sound only, so both extensions fail for "tap" and each is listed on a line of
    // its own.
    const audiotest::TempBundle bundle({"right.wav"});
    audiotest::StdoutCapture console;
    SoundSystem::Play("tap", "tap");
    EXPECT_EQ(console.text(), "SoundSystem: Can't find file 'tap'! Avalible extensions: \n"
                              "SoundSystem: .m4a \n"
                              "SoundSystem: .wav \n");
    EXPECT_TRUE(SoundManager::_currentPlayers().empty());
    EXPECT_TRUE(backend->opened.empty());
}

TEST(SoundPlayback, UnreadableFileIsNamedAndTheOtherExtensionIsNotTried)
{
    const auto backend = FakeAudioBackend::install();
    // The m4a is found first and fails to open, which ends the search although tap.wav would open.
    // The fake records successful opens only, so `opened` stays empty.
    backend->unreadable = {"tap.m4a"};
    const audiotest::TempBundle bundle({"tap.m4a", "tap.wav"});
    audiotest::StdoutCapture console;
    SoundSystem::Play("tap", "tap");
    EXPECT_EQ(console.text(), "SoundSystem: Can't play file 'tap.m4a'! \n");
    EXPECT_TRUE(SoundManager::_currentPlayers().empty());
    EXPECT_TRUE(backend->opened.empty());
}

TEST(SoundPlayback, PlayLineTellsWhetherTheSoundIsHeard)
{
    struct Row {
        const char* name;
        bool muted;
        bool device;
        bool debugInfo;
        QByteArray expected;
    };
    // A minus has two separate causes here: muted with a working device, and no device at an
    // audible volume.
    const std::vector<Row> rows = {
        {"heard", false, true, true, "SoundSystem: right+ \n"},
        {"muted", true, true, true, "SoundSystem: right- \n"},
        {"no output device", false, false, true, "SoundSystem: right- \n"},
        {"debug info off", false, true, false, ""},
    };
    const audiotest::TempBundle bundle({"right.wav"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto backend = FakeAudioBackend::install();
        backend->startsPlaying = row.device;
        // The volume and the debug switch outlive a row, so both are set every time. Volume 0 is
        // what mutes.
        SoundSystem::SetVolume(row.muted ? 0.0f : 0.5f);
        SoundSystem::DebugInfo(row.debugInfo);
        audiotest::StdoutCapture console;
        SoundSystem::Play("right", "right");
        EXPECT_EQ(console.text(), row.expected);
        const auto state = backend->last();
        // Asserted, because the lines below read through the pointer.
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->playCalls, 1) << "started even when silent";
        EXPECT_EQ(state->prepareCalls, 1);
        EXPECT_FLOAT_EQ(state->volume, row.muted ? 0.0f : 0.5f);
        EXPECT_NE(SoundSystem::GetSoundPlayer("right"), nullptr) << "registered even when silent";
    }
}

}  // namespace
