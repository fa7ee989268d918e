/*
 * Joins two strings; blankness is tested on trimmed copies, but the originals are joined.
 */
#include "core/text/TitleArtist.h"

namespace vantelo {

QString joinTitleAndArtist(const QString& a, const QString& b)
{
    if (!a.trimmed().isEmpty() && !b.trimmed().isEmpty())
        return a + QStringLiteral(" - ") + b;
    return a + b;
}

} // namespace vantelo
