/*
 * Picks the quality to stream at and works out where a song's local file is or would be. The path
 * lookup tries the download, then the cached file with the song's own suffix, then the cached
 * transcoded file.
 */
#include "core/settings/StreamQuality.h"

#include <QDir>
#include <QFileInfo>

namespace vantelo {

AudioQuality streamQualityFor(const TransformSettings& settings, const StreamQualityFacts& facts)
{
    // Tested first, so compatible mode on a DLNA player overrides even a quality set for the host.
    if (facts.dlnaPlayer && settings.dlnaCompatibleMode)
        return AudioQuality::high;
    if (facts.hostQuality)
        return *facts.hostQuality;
    return facts.mobileNetwork ? settings.ngOnlineAudioQuality : settings.wifiOnlineAudioQuality;
}

QString cachedSongPath(const CachedSongQuery& query)
{
    if (query.downloadPath) {
        const QString downloaded = QDir(query.musicFolder).filePath(*query.downloadPath);
        if (QFileInfo::exists(downloaded))
            return downloaded;
    }
    const QString base = query.songCacheFolder + QLatin1Char('/') + query.songId + QLatin1Char('.');
    const QString formatName = enumName(query.transcodeFormat);
    const QString ownSuffix = base + query.suffix;
    // When the song is already in the transcode format both candidate names are the same, so a
    // second lookup is pointless.
    if (QFileInfo::exists(ownSuffix) || query.suffix == formatName)
        return ownSuffix;
    const QString transcoded = base + formatName;
    if (QFileInfo::exists(transcoded))
        return transcoded;
    // Nothing is cached, so this path may not exist yet. For a flac song with mp3 as the format,
    // origin quality gives the .flac name and other qualities the .mp3 name.
    return query.streamQuality == AudioQuality::origin ? ownSuffix : transcoded;
}

} // namespace vantelo
