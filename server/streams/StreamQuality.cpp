/*
 * Decides the quality at which songs are streamed, obtains their stream address from the server's
 * client and works out where a song's file lies locally. The decision itself depends on nothing
 * but its arguments; a second function collects the facts for it from the registry and the network
 * state, and the address building puts the result into its request. The local lookup stands apart:
 * it takes format and quality from its query and consults the disk.
 */
#include "server/streams/StreamQuality.h"

#include "core/platform/Connectivity.h"
#include "core/storage/SafeFileName.h"
#include "model/records/Song.h"
#include "server/clients/MusicServerApi.h"
#include "server/clients/ServerQueries.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace vantelo {

AudioQuality streamQualityFor(const TransformSettings& settings, const StreamQualityFacts& facts)
{
    // The order of these checks is the precedence: compatible mode wins even over a quality set on
    // the address.
    if (facts.dlnaPlayer && settings.dlnaCompatibleMode)
        return AudioQuality::high;
    if (facts.hostQuality)
        return *facts.hostQuality;
    return facts.mobileNetwork ? settings.ngOnlineAudioQuality : settings.wifiOnlineAudioQuality;
}

AudioQuality currentStreamQuality(const ServerRegistry& registry, SectionHolder<TransformSettings>& transform,
                                  const ConnectivityState& connectivity, bool dlnaPlayer)
{
    StreamQualityFacts facts;
    facts.dlnaPlayer = dlnaPlayer;
    facts.mobileNetwork = connectivity.current() == ConnectivityResult::mobile;
    if (const MusicServerApi* current = currentServerEntry(registry)) {
        const QList<HostInfo>& hosts = current->config().hosts;
        const int index = current->currentHostIndex;
        // An index outside the list, say 2 with two addresses, falls back to the first address.
        // With no addresses hostQuality stays unset, and the network settings decide.
        if (index >= 0 && index < hosts.size())
            facts.hostQuality = hosts.at(index).audioQuality;
        else if (!hosts.isEmpty())
            facts.hostQuality = hosts.first().audioQuality;
    }
    return streamQualityFor(transform.get(), facts);
}

std::optional<QString> streamUrlForSong(const ServerRegistry& registry, SectionHolder<TransformSettings>& transform,
                                        const ConnectivityState& connectivity, const Song& song, bool dlnaPlayer)
{
    return streamUrlForItem(registry, transform, connectivity, song.serverId, song.id, song.mediaSourceId, dlnaPlayer);
}

std::optional<QString> streamUrlForItem(const ServerRegistry& registry, SectionHolder<TransformSettings>& transform,
                                        const ConnectivityState& connectivity, const QString& serverId, const QString& itemId,
                                        const std::optional<QString>& mediaSourceId, bool dlnaPlayer)
{
    MusicServerApi* api = serverApiById(registry, serverId);
    if (!api)
        return std::nullopt;
    StreamRequest request;
    request.itemId = ItemId(itemId);
    request.mediaSourceId = mediaSourceId;
    request.format = transform.get().transcodeFormats;
    request.quality = currentStreamQuality(registry, transform, connectivity, dlnaPlayer);
    return api->streamUrl(request);
}

QString cachedSongPath(const CachedSongQuery& query)
{
    if (query.downloadPath) {
        const QString downloaded = QDir(query.musicFolder).filePath(*query.downloadPath);
        // A download path that leads out of the music folder, or whose file is gone, is passed
        // over and the lookup goes on with the cache.
        if (isInsideFolder(query.musicFolder, downloaded) && QFileInfo::exists(downloaded))
            return downloaded;
    }
    // Server ids and suffixes become file names: made safe, they stay in the folder.
    const QString base = query.songCacheFolder + QLatin1Char('/') + safeFileName(query.rowKey.text()) + QLatin1Char('.');
    const QString formatName = enumName(query.transcodeFormat);
    const QString ownSuffix = base + safeFileName(query.suffix);
    // When suffix and format name are equal there is no second candidate to try, so this path is
    // the answer whether or not the file exists.
    if (QFileInfo::exists(ownSuffix) || query.suffix == formatName)
        return ownSuffix;
    const QString transcoded = base + formatName;
    if (QFileInfo::exists(transcoded))
        return transcoded;
    // Neither file exists here. For a "flac" song and a format named "mp3", origin quality gives
    // the .flac path and another quality the .mp3 path.
    return query.streamQuality == AudioQuality::origin ? ownSuffix : transcoded;
}

} // namespace vantelo
