#include "VideoPlayer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
