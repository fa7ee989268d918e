/*
 * Turns the text of a byte-range header into a checked start and optional inclusive end, and
 * writes such a pair back in one normal form. The writer goes through endExclusive(), so an end
 * that has no exclusive bound is written as an open one.
 */
#include "server/proxy/RangeHeader.h"

#include <QRegularExpression>
#include <limits>

namespace vantelo {

std::optional<RangeRequest> parseRangeHeader(const QList<QByteArray>& values)
{
    if (values.isEmpty())
        return std::nullopt;
    // The pattern has no end anchor, so "bytes=0-99,200-299" is read as 0 to 99.
    static const QRegularExpression pattern(QStringLiteral(R"(^bytes=(\d+)(-(\d+)?)?)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(values.first()));
    if (!match.hasMatch())
        return std::nullopt;
    bool valid = false;
    RangeRequest range;
    range.start = match.captured(1).toLongLong(&valid);
    if (!valid)
        return std::nullopt;
    if (match.hasCaptured(3)) {
        const qint64 end = match.captured(3).toLongLong(&valid);
        // An end before the start is no valid range: answered whole, as HTTP asks.
        if (valid && end < range.start)
            return std::nullopt;
        if (valid)
            range.end = end;
    }
    return range;
}

std::optional<qint64> RangeRequest::endExclusive() const
{
    // Adding one to the largest qint64 would overflow, so that end counts as open; an end of 499
    // gives 500.
    if (!end || *end == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return *end + 1;
}

QByteArray rangeHeaderValue(const RangeRequest& range)
{
    const std::optional<qint64> end = range.endExclusive();
    return "bytes=" + QByteArray::number(range.start) + '-' + (end ? QByteArray::number(*end - 1) : QByteArray());
}

} // namespace vantelo
