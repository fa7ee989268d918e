#pragma once

#include <QByteArray>
#include <QList>
#include <ostream>

namespace vantelo::test {

// How a listener that serves a file of some size answers one "range" value:
// 200 the whole file, 206 the bytes from `first` to the end, 416 nothing.
struct ByteRangeCase {
    const char* name;
    QByteArray range;
    int status;
    qint64 first = 0;

    // The content-range such an answer carries for a file of `size` bytes.
    QByteArray contentRange(qint64 size) const
    {
        if (status == 416)
            return "bytes */" + QByteArray::number(size);
        if (status == 206)
            return "bytes " + QByteArray::number(first) + '-' + QByteArray::number(size - 1) + '/'
                   + QByteArray::number(size);
        return {};
    }
    // The body for a file `content`.
    QByteArray body(const QByteArray& content) const { return status == 416 ? QByteArray() : content.mid(first); }
};

inline void PrintTo(const ByteRangeCase& c, std::ostream* out) { *out << c.range.constData(); }

// Ranges at and past the limits of a file offset and of the file; every file
// used with them is smaller than 9,999,999 bytes.
inline QList<ByteRangeCase> byteRangeLimitCases()
{
    return {
        {"EndAtInt64Max", "bytes=0-9223372036854775807", 206, 0},
        {"EndPastInt64", "bytes=2-99999999999999999999", 206, 2},
        {"EndPastTheFile", "bytes=1-9999999", 206, 1},
        {"Suffix", "bytes=-5", 200},
        {"NegativeStart", "bytes=-1-5", 200},
        {"EndBeforeStart", "bytes=5-3", 200},
        {"StartPastTheFile", "bytes=9999999-", 416},
        {"StartAtInt64Max", "bytes=9223372036854775807-9223372036854775807", 416},
    };
}

} // namespace vantelo::test
