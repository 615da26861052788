/*
 * Builds small WAVE files in memory and checks what readWaveFormat makes of them. The helpers
 * nest: numbers become little-endian bytes, these form a chunk body, chunks gain an id and a size,
 * and wave() puts the RIFF header in front. A file that can't be read gives an empty optional,
 * while a readable one may still be refused by isPlayablePcm16, so the two answers are tested
 * apart.
 */
#include <audio/WaveHeader.h>

#include <QtEndian>

#include <gtest/gtest.h>

using namespace wm;

namespace {

QByteArray le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray chunk(const char* id, const QByteArray& body)
{
    // The size field counts the body alone, without the padding. The id must have four characters,
    // hence the space in "fmt ".
    QByteArray c = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    // RIFF chunks start at even offsets: "abc" is written with size 3 but takes four bytes.
    if (body.size() % 2)
        c += '\0';
    return c;
}

QByteArray fmtBody(quint16 tag, quint16 channels, quint32 rate, quint16 bits)
{
    // Bytes per sample frame: 2 channels of 16 bits give 4. With no channels both this and the
    // byte rate become 0.
    const quint16 align = quint16(channels * bits / 8);
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

QByteArray extensibleBody(quint16 subTag, quint16 bits)
{
    // The two tag bytes and the 14 fixed ones make the 16-byte subformat GUID, which carries the
    // real format when the outer tag is 0xFFFE.
    QByteArray guid = le16(subTag) + QByteArray::fromHex("000000001000800000AA00389B71");
    // The 22 counts the bytes that follow it: 2 for the valid bits, 4 for the speaker mask and 16
    // for the GUID.
    return fmtBody(0xFFFE, 2, 44100, bits) + le16(22) + le16(bits) + le32(3) + guid;
}

QByteArray wave(const QByteArray& chunks)
{
    // The RIFF size leaves out its own eight header bytes but includes the four of "WAVE".
    return "RIFF" + le32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

TEST(WaveHeader, ReadsTheFormatAndTellsWhatTheEffectPlayerTakes)
{
    const QByteArray samples(400, '\x01');
    struct Row {
        const char* name;
        QByteArray bytes;
        bool valid;
        bool pcm16;
    };
    const std::vector<Row> rows = {
        {"16-bit mono", wave(chunk("fmt ", fmtBody(1, 1, 44100, 16)) + chunk("data", samples)), true, true},
        {"8-bit", wave(chunk("fmt ", fmtBody(1, 1, 22050, 8)) + chunk("data", samples)), true, false},
        {"float", wave(chunk("fmt ", fmtBody(3, 2, 48000, 32)) + chunk("data", samples)), true, false},
        {"extensible 16-bit PCM", wave(chunk("fmt ", extensibleBody(1, 16)) + chunk("data", samples)), true, true},
        {"extensible float", wave(chunk("fmt ", extensibleBody(3, 32)) + chunk("data", samples)), true, false},
        {"odd chunk before data",
         wave(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + chunk("LIST", "abc") + chunk("data", samples)), true, true},
        {"no channels", wave(chunk("fmt ", fmtBody(1, 0, 44100, 16)) + chunk("data", samples)), true, false},
        {"data before format", wave(chunk("data", samples) + chunk("fmt ", fmtBody(1, 1, 44100, 16))), false, false},
        {"no data", wave(chunk("fmt ", fmtBody(1, 1, 44100, 16))), false, false},
        {"short format", wave(chunk("fmt ", QByteArray(8, '\0')) + chunk("data", samples)), false, false},
        {"not RIFF", QByteArray("ftypM4A ") + QByteArray(100, '\0'), false, false},
        {"truncated", wave(chunk("fmt ", fmtBody(1, 1, 44100, 16))).left(20), false, false},
        {"empty", QByteArray(), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto format = readWaveFormat(row.bytes);
        // Fatal on a mismatch, so the later rows don't run after it.
        ASSERT_EQ(format.has_value(), row.valid);
        if (format) {
            EXPECT_EQ(isPlayablePcm16(*format), row.pcm16);
        }
    }
}

TEST(WaveHeader, DataSizeIsBoundedByTheFile)
{
    QByteArray bytes = wave(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("data", QByteArray(100, '\0')));
    // The file shrinks from 144 to 84 bytes. 44 of these are headers, which leaves 40 bytes of
    // samples although the chunk still says 100.
    bytes.chop(60);  // the data chunk claims more than there is
    const auto format = readWaveFormat(bytes);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->dataBytes, 40u);
    EXPECT_EQ(format->sampleRate, 8000u);
    EXPECT_EQ(format->channels, 1u);
}

}  // namespace
