// The shipped sounds: 16-bit PCM WAV (all the effect player takes) and a music loop that joins cleanly.
#include <audio/WaveHeader.h>

#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace wm;

namespace {

const QString resources = QStringLiteral(WORDMERE_SOURCE_DIR "/resources/");

// A failed run returns an error text instead of asserting, so the comparison in the test fails and
// shows the reason.
QString soxi(const QString& option, const QString& file)
{
    QProcess process;
    process.start("soxi", {option, file});
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return "soxi failed: " + QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

TEST(ShippedSounds, AreSixteenBitPcmWav)
{
    for (const char* name : {"tap", "right", "wrong", "final", "main"}) {
        SCOPED_TRACE(name);
        const QString file = resources + name + ".wav";
        EXPECT_EQ(soxi("-t", file), "wav");
        EXPECT_EQ(soxi("-b", file), "16");
        EXPECT_EQ(soxi("-e", file), "Signed Integer PCM");

        // The header is also read with readWaveFormat(), since a file that soxi accepts could
        // still be one that this parser rejects.
        QFile wav(file);
        ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
        const auto format = readWaveFormat(wav);
        ASSERT_TRUE(format);
        EXPECT_TRUE(isPlayablePcm16(*format));
    }
}

TEST(ShippedSounds, MusicLoopsWithoutAStep)
{
    QFile wav(resources + "main.wav");
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const auto format = readWaveFormat(wav);
    ASSERT_TRUE(format);
    ASSERT_EQ(format->channels, 1);
    // One channel of 2-byte samples: at 44100 Hz, 1411200 data bytes would be 16 s.
    const double seconds = double(format->dataBytes) / (2.0 * format->sampleRate);
    EXPECT_NEAR(seconds, 16.0, 1.0);

    const qint64 dataStart = format->dataOffset;
    wav.seek(dataStart);
    const QByteArray data = wav.readAll();
    // Nothing may follow the sample data, or the last two bytes read would not be the last sample.
    ASSERT_EQ(data.size(), qint64(format->dataBytes));
    const int first = qFromLittleEndian<qint16>(data.constData());
    const int last = qFromLittleEndian<qint16>(data.constData() + data.size() - 2);
    // 32768 / 100 is 327, about 1 percent of full scale. The sample after the last one is the
    // first again, so a bigger difference would be a step in the loop.
    EXPECT_LT(std::abs(first - last), 32768 / 100);
}

}  // namespace
