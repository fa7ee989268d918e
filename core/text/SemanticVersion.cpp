/*
 * Parses both versions into numbers and lets the first differing part decide, so "1.10" ranks
 * above "1.9".
 */
#include "core/text/SemanticVersion.h"

#include <QStringList>
#include <stdexcept>

namespace vantelo {

namespace {
QList<qint64> parseParts(const QString& version)
{
    QList<qint64> parts;
    for (const QString& part : version.split(u'.')) {
        bool ok = false;
        const qint64 value = part.toLongLong(&ok, 10);
        // An empty part fails too, so "", "1." and "1..2" throw.
        if (!ok)
            throw std::invalid_argument("Invalid version part: " + part.toStdString());
        parts << value;
    }
    return parts;
}
} // namespace

int semanticVersionCompare(const QString& a, const QString& b)
{
    // Both are parsed in full first, so a bad part beyond the shared ones still throws.
    const QList<qint64> left = parseParts(a);
    const QList<qint64> right = parseParts(b);
    const qsizetype shared = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < shared; ++i) {
        if (left[i] != right[i])
            return left[i] > right[i] ? 1 : -1;
    }
    return 0;
}

} // namespace vantelo
