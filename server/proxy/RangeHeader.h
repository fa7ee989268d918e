#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace vantelo {

// The first byte range a client asked for: start and, when given, the
// inclusive end, as the header writes them.
struct RangeRequest {
    qint64 start = 0;
    std::optional<qint64> end;
    bool operator==(const RangeRequest&) const = default;

    // The end as an exclusive bound; none when open or too large for one (a
    // last byte past the song's end means "to the end").
    std::optional<qint64> endExclusive() const;
};

// Reads the first value of a "range" header against ^bytes=(\d+)(-(\d+)?)?
// (case-sensitive, anything after the match ignored). None without a value,
// without a match, with an end before the start, or with a start too large
// for a file offset; so suffix ranges ("bytes=-500") and other units get a
// whole-file answer. An end too large for a file offset is an open end.
std::optional<RangeRequest> parseRangeHeader(const QList<QByteArray>& values);

// The well-formed header value of `range`: "bytes=<start>-[<end>]", the end
// left out where endExclusive() has none.
QByteArray rangeHeaderValue(const RangeRequest& range);

} // namespace vantelo
