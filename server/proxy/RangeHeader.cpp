#include "server/proxy/RangeHeader.h"

#include <QRegularExpression>

namespace vantelo {

std::optional<RangeRequest> parseRangeHeader(const QList<QByteArray>& values)
{
    if (values.isEmpty())
        return std::nullopt;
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
        range.end = match.captured(3).toLongLong(&valid);
        // An end before the start is no valid range: answered whole, as HTTP asks.
        if (!valid || *range.end < range.start)
            return std::nullopt;
    }
    return range;
}

} // namespace vantelo
