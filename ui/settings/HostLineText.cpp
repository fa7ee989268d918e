/*
 * Builds the texts of a server line's row from its position in the list and its optional quality,
 * with hostLineSubtitle() joining the other two.
 */
#include "ui/settings/HostLineText.h"

#include "library/downloads/DownloadQuality.h"
#include "ui/settings/LibraryLinesTexts.h"

namespace vantelo {

QString hostLineLabel(int position)
{
    if (position == 0)
        return libraryLinesText::mainNetwork.text();
    // The main line takes position 0, so the position is already the backup's number: 2 gives
    // "Backup network 2".
    return libraryLinesText::backupNetwork.text() + QLatin1Char(' ') + QString::number(position);
}

QString hostLineQualityName(const std::optional<AudioQuality>& quality)
{
    return quality ? audioQualityLabel(*quality) : libraryLinesText::defaultQuality.text();
}

QString hostLineSubtitle(int position, const std::optional<AudioQuality>& quality)
{
    return hostLineLabel(position) + QStringLiteral(" | ") + hostLineQualityName(quality);
}

} // namespace vantelo
