/*
 * Turns the bytes of a binary property list into a tree of variants, or into nothing as soon as
 * one part is malformed or over a limit. The read starts at the end of the input: the trailer
 * gives the field widths, the object count, the root and the place of the offset table, and the
 * root is then decoded recursively through that table. References, lengths and offsets come from
 * the input, so each is checked against the table or the object area before it is followed. Work,
 * nesting and decoded bytes are counted across the whole read, and a failure deep in the tree
 * fails the whole result.
 */
#include "BinaryPlistReader.h"

#include "PlistNode.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <cstring>
#include <vector>

namespace platform::plist {

namespace {

// Property-list dates count seconds from 2001-01-01 UTC; this is that moment in Unix milliseconds.
constexpr qint64 kPlistEpochMs = 978307200000LL;

// Good for one read: the counters are never reset, and the bytes and limits are borrowed, so both
// must outlive the reader.
class Reader {
public:
    Reader(const QByteArray& bytes, const ReadLimits& limits)
        : data_(reinterpret_cast<const uchar*>(bytes.constData())), size_(quint64(bytes.size())), limits_(limits)
    {
    }

    std::optional<QVariant> read()
    {
        // This check must come first, as it keeps `size_ - 32` below from wrapping around on short
        // input.
        if (size_ < 8 + 32 || std::memcmp(data_, "bplist00", 8) != 0)
            return std::nullopt;
        const uchar* trailer = data_ + size_ - 32;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        numObjects_ = be(trailer + 8, 8);
        const quint64 top = be(trailer + 16, 8);
        tableOffset_ = be(trailer + 24, 8);
        // A width of 0 would divide by zero in the table check below, and one above 8 would not
        // fit the 64-bit result of `be`.
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return std::nullopt;
        if (numObjects_ == 0 || numObjects_ > quint64(limits_.maxObjects) || top >= numObjects_)
            return std::nullopt;
        // The offset table must lie between the header and the trailer.
        if (tableOffset_ < 8 || tableOffset_ > size_ - 32 || numObjects_ > (size_ - 32 - tableOffset_) / offsetSize_)
            return std::nullopt;
        // One flag per object, allocated only after the count has passed `maxObjects`, so a forged
        // count cannot claim much memory.
        onStack_.assign(size_t(numObjects_), false);
        return object(top, 0);
    }

private:
    // Reads `n` big-endian bytes, so 01 02 gives 258. It checks nothing: the caller must have made
    // sure that the bytes exist and that `n` is at most 8.
    quint64 be(const uchar* p, unsigned n) const
    {
        quint64 v = 0;
        for (unsigned i = 0; i < n; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    // Counts `n` more bytes of text or data against the limit.
    bool spend(quint64 n)
    {
        // Compares with what is left instead of adding first, so that a huge `n` cannot wrap past
        // the limit.
        if (n > quint64(limits_.maxValueBytes) - quint64(valueBytes_))
            return false;
        valueBytes_ += qint64(n);
        return true;
    }

    // The object data must end before the offset table.
    bool inBody(quint64 pos, quint64 len) const { return pos <= tableOffset_ && len <= tableOffset_ - pos; }

    std::optional<quint64> offsetOf(quint64 ref) const
    {
        if (ref >= numObjects_)
            return std::nullopt;
        // Cannot run past the table: `ref` is below the object count, and `read` has checked that
        // the table holds that many entries.
        const quint64 off = be(data_ + tableOffset_ + ref * offsetSize_, offsetSize_);
        if (off < 8 || off >= tableOffset_)
            return std::nullopt;
        return off;
    }

    // A length: the low nibble, or (for 0xF) an integer object that follows the marker.
    std::optional<quint64> length(quint64& pos, uchar marker) const
    {
        const quint64 low = marker & 0x0f;
        if (low != 0x0f)
            return low;
        if (!inBody(pos, 1))
            return std::nullopt;
        const uchar intMarker = data_[pos++];
        if ((intMarker & 0xf0) != 0x10)
            return std::nullopt;
        // The nibble is a power of two: after a marker 0x5F, the bytes 10 14 mean a one-byte
        // length of 20, and `pos` ends on the first content byte. The length itself is not yet
        // checked against the data; callers do that.
        const unsigned n = 1u << (intMarker & 0x0f);
        if (n > 8 || !inBody(pos, n))
            return std::nullopt;
        const quint64 v = be(data_ + pos, n);
        pos += n;
        return v;
    }

    std::optional<std::vector<quint64>> refs(quint64& pos, quint64 count) const
    {
        // The count is bounded by division before it is multiplied or reserved, so a huge one
        // neither overflows nor allocates. With two-byte references and 10 bytes left before the
        // table, at most 5 pass.
        if (count > numObjects_ * 2 + 2 || count > (tableOffset_ - std::min(pos, tableOffset_)) / refSize_ ||
            !inBody(pos, count * refSize_))
            return std::nullopt;
        std::vector<quint64> out;
        out.reserve(size_t(count));
        for (quint64 i = 0; i < count; ++i) {
            out.push_back(be(data_ + pos, refSize_));
            pos += refSize_;
        }
        return out;
    }

    std::optional<QVariant> object(quint64 ref, int depth)
    {
        // Depth bounds the recursion and so the call stack. Visits bound the time: 30 arrays that
        // each list the next one twice are few objects without a cycle, yet would take about a
        // billion visits.
        if (depth > limits_.maxDepth || ++visits_ > limits_.maxVisits)
            return std::nullopt;
        const auto off = offsetOf(ref);
        // An object that is still being decoded further up is a cycle. One that is merely shared
        // has its flag cleared by then and is decoded again.
        if (!off || onStack_[size_t(ref)])
            return std::nullopt;
        quint64 pos = *off;
        const uchar marker = data_[pos++];
        const uchar type = marker & 0xf0;
        switch (type) {
        case 0x00:
            if (marker == 0x08)
                return QVariant(false);
            if (marker == 0x09)
                return QVariant(true);
            return std::nullopt;
        case 0x10: {
            const unsigned n = 1u << (marker & 0x0f);
            if (n > 16 || !inBody(pos, n))
                return std::nullopt;
            if (n == 16) {  // 128-bit integers: only values that fit 64 bits
                // `be` holds 8 bytes at most, so the two halves are read apart; the upper one must
                // be all zeros or all ones.
                const quint64 hi = be(data_ + pos, 8);
                if (hi != 0 && hi != ~quint64(0))
                    return std::nullopt;
                return QVariant(qint64(be(data_ + pos + 8, 8)));
            }
            const quint64 v = be(data_ + pos, n);
            return QVariant(qint64(v));  // 8-byte integers are signed, shorter ones unsigned
        }
        case 0x20: {
            const unsigned n = 1u << (marker & 0x0f);
            if ((n != 4 && n != 8) || !inBody(pos, n))
                return std::nullopt;
            const quint64 bits = be(data_ + pos, n);
            if (n == 4) {
                float f;
                const quint32 b32 = quint32(bits);
                // `be` has already put the bits in host order, so copying them gives the right
                // value on any machine.
                std::memcpy(&f, &b32, 4);
                return QVariant(double(f));
            }
            double d;
            std::memcpy(&d, &bits, 8);
            return QVariant(d);
        }
        case 0x30: {
            if (marker != 0x33 || !inBody(pos, 8))
                return std::nullopt;
            const quint64 bits = be(data_ + pos, 8);
            double secs;
            std::memcpy(&secs, &bits, 8);
            // Keeps the conversion to `qint64` defined: NaN and infinities are refused, and 1e11
            // seconds is 1e14 ms, well within range.
            if (!std::isfinite(secs) || std::fabs(secs) > 1e11)
                return std::nullopt;
            return QVariant(QDateTime::fromMSecsSinceEpoch(kPlistEpochMs + qint64(secs * 1000), QTimeZone::utc()));
        }
        case 0x40: {
            const auto n = length(pos, marker);
            if (!n || !inBody(pos, *n) || !spend(*n))
                return std::nullopt;
            return QVariant(QByteArray(reinterpret_cast<const char*>(data_ + pos), qsizetype(*n)));
        }
        case 0x50: {
            const auto n = length(pos, marker);
            // Charged at two bytes a character, the size in a QString: 10 characters cost 20.
            if (!n || !inBody(pos, *n) || !spend(*n * 2))
                return std::nullopt;
            return QVariant(QString::fromLatin1(reinterpret_cast<const char*>(data_ + pos), qsizetype(*n)));
        }
        case 0x60: {
            const auto n = length(pos, marker);
            // The test against half the input size comes first, so that `*n * 2` cannot wrap
            // around and slip through the range check.
            if (!n || *n > size_ / 2 || !inBody(pos, *n * 2) || !spend(*n * 2))
                return std::nullopt;
            QString s(qsizetype(*n), Qt::Uninitialized);
            for (quint64 i = 0; i < *n; ++i)
                s[qsizetype(i)] = QChar(char16_t(be(data_ + pos + 2 * i, 2)));
            return QVariant(s);
        }
        case 0x70: {  // UTF-8 string (newer writers)
            const auto n = length(pos, marker);
            // A UTF-8 byte yields at most one UTF-16 unit, so twice the byte count is an upper
            // bound on the decoded text.
            if (!n || !inBody(pos, *n) || !spend(*n * 2))
                return std::nullopt;
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(data_ + pos), qsizetype(*n)));
        }
        case 0x80: {
            // The nibble is the byte count less one, unlike the power of two used for integers.
            // The value stays a `Uid`, distinct from a number, and is not followed here.
            const unsigned n = (marker & 0x0f) + 1u;
            if (n > 8 || !inBody(pos, n))
                return std::nullopt;
            return QVariant::fromValue(Uid{be(data_ + pos, n)});
        }
        case 0xa0:
        // Sets are read like arrays, and come out as a list in stored order.
        case 0xc0: {
            const auto n = length(pos, marker);
            if (!n)
                return std::nullopt;
            const auto members = refs(pos, *n);
            if (!members)
                return std::nullopt;
            // Set only while the members are decoded, so that a member leading back here is
            // refused while a later reference to this object still works.
            onStack_[size_t(ref)] = true;
            QVariantList list;
            list.reserve(qsizetype(members->size()));
            for (quint64 m : *members) {
                auto item = object(m, depth + 1);
                if (!item) {
                    onStack_[size_t(ref)] = false;
                    return std::nullopt;
                }
                list.append(*item);
            }
            onStack_[size_t(ref)] = false;
            return QVariant(list);
        }
        case 0xd0: {
            const auto n = length(pos, marker);
            if (!n)
                return std::nullopt;
            const auto keys = refs(pos, *n);
            if (!keys)
                return std::nullopt;
            // All key references come first, then as many value references; `pos` already stands
            // behind the keys, and entry i of one list belongs to entry i of the other.
            const auto values = refs(pos, *n);
            if (!values)
                return std::nullopt;
            onStack_[size_t(ref)] = true;
            QVariantMap map;
            bool ok = true;
            for (size_t i = 0; ok && i < keys->size(); ++i) {
                auto key = object((*keys)[i], depth + 1);
                // A key that is not text fails the whole dictionary before its value is decoded.
                // When a key occurs twice, the later value replaces the earlier one.
                auto value =
                    key && key->metaType().id() == QMetaType::QString ? object((*values)[i], depth + 1) : std::nullopt;
                if (!value)
                    ok = false;
                else
                    map.insert(key->toString(), *value);
            }
            onStack_[size_t(ref)] = false;
            if (!ok)
                return std::nullopt;
            return QVariant(map);
        }
        default:
            return std::nullopt;
        }
    }

    const uchar* data_;
    quint64 size_;
    const ReadLimits& limits_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    quint64 numObjects_ = 0;
    quint64 tableOffset_ = 0;
    std::vector<bool> onStack_;
    qint64 visits_ = 0;
    qint64 valueBytes_ = 0;
};

}  // namespace

std::optional<QVariant> readBinary(const QByteArray& bytes, const ReadLimits& limits)
{
    return Reader(bytes, limits).read();
}

}  // namespace platform::plist
