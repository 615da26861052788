// The real Qt backend on this machine. Without an audio output device nothing may start, crash or
// hang; with one, the sounds play.
#include "AudioTestSupport.h"
#include "ConsoleCapture.h"
#include "TestEnv.h"

#include <audio/MusicSystem.h>
#include <audio/QtAudioBackend.h>
#include <audio/SoundSystem.h>

#include <platform/Bundle.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace wm;

namespace {

const QString shippedResources = QStringLiteral(WORDMERE_SOURCE_DIR "/resources");

// Gives the backend 20 rounds to handle queued events. Deferred deletes are sent by hand because
// processEvents() does not deliver them while no event loop is running, and objects given to
// deleteLater() would otherwise pile up.
void letTheBackendWork()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(QtBackend, OpensOnlyFilesItCanPlay)
{
    QTemporaryDir dir;
    // Returns the full path for use in a row. The QFile closes when the lambda returns, so the
    // bytes are on disk before openFile reads them.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.path() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QFile tap(shippedResources + "/tap.wav");
    ASSERT_TRUE(tap.open(QIODevice::ReadOnly));
    const QByteArray goodWav = tap.readAll();
    QByteArray eightBit = goodWav;
    // Byte 34 fits a file whose format chunk comes first: 12 bytes of RIFF header, 8 of chunk
    // header, then 14 bytes of fields before the sample size. The rest of the sound is untouched,
    // so only the sample size can decide the result.
    eightBit[34] = 8;  // bits per sample of the format chunk

    struct Row {
        const char* name;
        QString path;
        AudioUse use;
        bool opens;
    };
    // The two 8-bit rows hold the same bytes: refused as an effect, opened as music. What a file
    // must satisfy depends on the use it is opened for, not only on its content.
    const std::vector<Row> rows = {
        {"shipped effect", shippedResources + "/tap.wav", AudioUse::effect, true},
        {"shipped music", shippedResources + "/main.wav", AudioUse::music, true},
        {"missing file", dir.path() + "/none.wav", AudioUse::effect, false},
        {"garbage named wav", write("bad.wav", "not a wave file at all"), AudioUse::effect, false},
        {"8-bit effect", write("eight.wav", eightBit), AudioUse::effect, false},
        {"8-bit music", write("eight-music.wav", eightBit), AudioUse::music, true},
        {"m4a without its header", write("bad.m4a", QByteArray(64, 'x')), AudioUse::effect, false},
        {"empty m4a", write("empty.m4a", ""), AudioUse::effect, false},
    };
    QtAudioBackend backend;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto player = backend.openFile(row.path, row.use, &error);
        EXPECT_EQ(player != nullptr, row.opens) << error.toStdString();
        if (player) {
            EXPECT_EQ(player->filePath(), row.path);
            // Opening works without an output device but playing does not, so the expected value
            // is asked of the machine instead of being fixed.
            EXPECT_EQ(player->play(), QtAudioBackend::hasOutputDevice());
            EXPECT_EQ(player->isPlaying(), QtAudioBackend::hasOutputDevice());
        }
    }
    // Lets events left by the released players run while `backend` still exists.
    letTheBackendWork();
}

TEST(QtBackend, AMusicPlayerHeldBackForTheFirstFrameKeepsWhatItIsAskedAndPlaysOnceTheWindowHasPainted)
{
    // Switched on before openFile, so that the player made next is one that waits.
    QtAudioBackend::holdMediaPlayersUntilFirstFrame();
    QtAudioBackend backend;
    const auto player = backend.openFile(shippedResources + "/main.wav", AudioUse::music, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->prepareToPlay());
    player->setNumberOfLoops(-1);
    player->setVolume(0.4f);
    // While it waits, the player only notes the request. It therefore reports that it is playing
    // even on a machine without a device, and its time stays at 0.
    EXPECT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->currentTime(), 0.0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(player->isPlaying());  // no frame yet: still waiting

    // Showing a window leads to the first paint, which ends the wait; handling events alone, as
    // above, does not.
    QWidget window;
    window.resize(200, 100);
    window.show();
    // Made after the first paint: without an output device the music ends there, with one it goes on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->isPlaying() == QtAudioBackend::hasOutputDevice(); }, 5000));
    // With a device the wait above is met at once, because the held player already said it was
    // playing. Checking again after more events shows that the state lasts once the real player
    // has taken over.
    letTheBackendWork();
    EXPECT_EQ(player->isPlaying(), QtAudioBackend::hasOutputDevice());
    // Both were set before the real player existed and must have been carried over to it.
    EXPECT_EQ(player->numberOfLoops(), -1);
    EXPECT_FLOAT_EQ(player->volume(), 0.4f);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    letTheBackendWork();
}

TEST(QtBackend, SelectsGStreamerUnlessTheEnvironmentNamesABackend)
{
    // The environment belongs to the whole process, so the value is put back at the end for the
    // tests that follow.
    const QByteArray before = qgetenv("QT_MEDIA_BACKEND");
    qunsetenv("QT_MEDIA_BACKEND");
    QtAudioBackend::selectMediaBackend();
    EXPECT_EQ(qgetenv("QT_MEDIA_BACKEND"), "gstreamer");
    // A value that is already set is left alone, whatever it names.
    qputenv("QT_MEDIA_BACKEND", "another");
    QtAudioBackend::selectMediaBackend();
    EXPECT_EQ(qgetenv("QT_MEDIA_BACKEND"), "another");
    qputenv("QT_MEDIA_BACKEND", before);
}

TEST(QtBackend, TheMissingDeviceWarningReachesTheConsoleOncePerRun)
{
    testsupport::ConsoleCapture console;
    // Called twice to show that a repeat changes nothing: three device warnings still give one
    // line, and other warnings still come through each time.
    QtAudioBackend::selectMediaBackend();
    QtAudioBackend::selectMediaBackend();
    for (int sound = 0; sound < 3; ++sound)
        qWarning("No audio device detected");
    qWarning("Another warning");
    qWarning("Another warning");
    EXPECT_EQ(console.lines(), (QStringList{"No audio device detected", "Another warning", "Another warning"}));
}

TEST(QtBackendSmoke, PlaysEveryShippedSoundAndRunsTheMusic)
{
    // A bundle of the test's own with copies of the shipped sounds: nothing the program does to its bundle
    // can reach the source tree.
    QTemporaryDir bundle(testenv::root() + "/bundle-XXXXXX");
    ASSERT_TRUE(QDir().mkpath(bundle.path() + "/Resources"));
    for (const char* name : {"tap", "right", "wrong", "final", "main"}) {
        const QString file = QString::fromLatin1(name) + ".wav";
        ASSERT_TRUE(QFile::copy(shippedResources + u'/' + file, bundle.path() + "/Resources/" + file)) << name;
    }
    platform::Bundle::setMainRoot(bundle.path());
    // The play line ends in + when the sound is heard and in - when it is not, so the expected
    // text fits either kind of machine.
    const char sign = QtAudioBackend::hasOutputDevice() ? '+' : '-';

    // Grows beside the plays and is compared once at the end. Only play lines belong in it, so a
    // line from muting, the music or a finished sound would fail the test.
    QByteArray expected;
    audiotest::StdoutCapture console;
    SoundSystem::SetParams(1.0f, 50);
    for (const char* name : {"tap", "right", "wrong", "final"}) {
        SoundSystem::Play(name, name);
        expected += QByteArray("SoundSystem: ") + name + sign + " \n";
        EXPECT_EQ(SoundSystem::fileName(name), QString(name) + ".wav");
    }
    SoundSystem::Play("tap", "tap");  // cuts the first tap off
    expected += QByteArray("SoundSystem: tap") + sign + " \n";
    letTheBackendWork();
    // Muting and unmuting each stop the live effects, here on real players that may still be
    // sounding.
    SoundSystem::Mute(true);
    SoundSystem::Mute(false);
    letTheBackendWork();

    MusicSystem::SetParams(0.3f, 50);
    MusicSystem::Play();
    EXPECT_EQ(MusicSystem::fileName(), "main.wav");
    EXPECT_EQ(MusicSystem::inPlay(), QtAudioBackend::hasOutputDevice());
    letTheBackendWork();
    MusicSystem::Pause();
    EXPECT_FALSE(MusicSystem::inPlay());
    MusicSystem::Play();
    EXPECT_EQ(MusicSystem::inPlay(), QtAudioBackend::hasOutputDevice());
    // 50 percent of the 0.3 border; pausing and playing again has not changed it.
    EXPECT_FLOAT_EQ(MusicSystem::currentVolume(), 0.15f);
    letTheBackendWork();
    // Both sides are released while output is still captured, so that anything printed during the
    // release or by late events counts in the comparison.
    MusicSystem::release();
    SoundSystem::remove();
    letTheBackendWork();

    EXPECT_EQ(console.text(), expected);
}

}  // namespace
