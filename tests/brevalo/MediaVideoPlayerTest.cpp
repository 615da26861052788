#include "VideoPlayer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Plays a real two-second clip, made here with ffmpeg's test source, through Qt's media stack.
TEST(MediaVideoPlayer, PlaysAShortClipToItsEnd)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.mp4");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=duration=2:size=160x120:rate=25", "-c:v",
                            "mpeg4", "-an", clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000)) << "ffmpeg did not finish";
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();

    std::unique_ptr<brevalo::VideoPlayer> player = brevalo::makeMediaVideoPlayer();
    int frames = 0;
    QSize frameSize;
    bool ended = false;
    player->setFrameHandler([&](const QImage& frame) {
        ++frames;
        frameSize = frame.size();
    });
    player->setEndHandler([&] { ended = true; });
    player->setSource(QUrl::fromLocalFile(clip));
    player->setMuted(true);
    player->seekToStart();
    player->play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));
    EXPECT_GT(frames, 0);
    EXPECT_EQ(frameSize, QSize(160, 120));
    EXPECT_EQ(player->status(), brevalo::VideoPlayer::Status::Ready);
}

// A frame handler that holds the main thread for a second (as the first conversion of a frame to an image
// can, on a loaded machine) costs frames, not the clip: the bundle's promo clip (H.264 with sound) plays on.
TEST(MediaVideoPlayer, PlaysOnAfterAFrameHandlerThatTakesItsTime)
{
    std::unique_ptr<brevalo::VideoPlayer> player = brevalo::makeMediaVideoPlayer();
    int frames = 0;
    bool failed = false;
    player->setFrameHandler([&](const QImage&) {
        // The slow consumer this test is about, not a wait for something to happen.
        if (++frames == 1)
            QThread::msleep(1000);
    });
    player->setFailureHandler([&] { failed = true; });
    player->setSource(QUrl::fromLocalFile(QStringLiteral(WORDMERE_RESOURCES_DIR "/Farrowlight 2 bannershit.mp4")));
    player->seekToStart();
    player->play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames >= 10 || failed; }, 30000));
    EXPECT_FALSE(failed);
    EXPECT_GE(frames, 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->status() != brevalo::VideoPlayer::Status::Unknown; }, 30000));
    EXPECT_EQ(player->status(), brevalo::VideoPlayer::Status::Ready);
}

// A file with an MP4's first box but nothing playable after it is reported as one the player cannot play;
// a GIF, which the media stack here takes as a clip that may never end, declares its length, by which the
// splash bounds its time.
TEST(MediaVideoPlayer, ReportsAClipItCannotPlayAndTheLengthOfOneItTakes)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.mp4");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\0\0\0\x18"
                          "ftypisom"
                          "\0\0\x02\0"
                          "isommp41",
                          24) +
               QByteArray(4096, '\x5a'));
    file.close();
    {
        std::unique_ptr<brevalo::VideoPlayer> player = brevalo::makeMediaVideoPlayer();
        int failures = 0;
        player->setFailureHandler([&] { ++failures; });
        player->setSource(QUrl::fromLocalFile(broken));
        player->setMuted(true);
        player->play();
        EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, 20000));
        EXPECT_EQ(player->status(), brevalo::VideoPlayer::Status::Failed);
        QTest::qWait(100);
        EXPECT_EQ(failures, 1);
    }
    {
        // Either the player cannot play it, or it declares the length by which the splash bounds it.
        std::unique_ptr<brevalo::VideoPlayer> player = brevalo::makeMediaVideoPlayer();
        qint64 declared = 0;
        bool failed = false;
        player->setDurationHandler([&](qint64 ms) { declared = ms; });
        player->setFailureHandler([&] { failed = true; });
        player->setSource(
            QUrl::fromLocalFile(QStringLiteral(WORDMERE_BREVALO_DIR "/resources/Banners/bannerLumetra.gif")));
        player->setMuted(true);
        player->play();
        EXPECT_TRUE(QTest::qWaitFor([&] { return declared > 0 || failed; }, 20000));
        if (!failed) {
            EXPECT_EQ(player->durationMs(), declared);
        }
    }
}
