#pragma once

#include "core/settings/AudioFormat.h"
#include "core/settings/AudioQuality.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/TransformSettings.h"
#include "model/records/RowId.h"

#include <optional>

namespace vantelo {

class ConnectivityState;
class ServerRegistry;

// What the effective streaming quality depends on at the moment of asking.
struct StreamQualityFacts {
    bool dlnaPlayer = false;                 // the current player type is DLNA
    std::optional<AudioQuality> hostQuality; // the quality of the access address in use, if set
    bool mobileNetwork = false;              // the current network is a mobile one
};

// DLNA in compatible mode streams high; otherwise the address's own quality,
// else the mobile or the other-network setting.
AudioQuality streamQualityFor(const TransformSettings& settings, const StreamQualityFacts& facts);

// The effective quality now: the current server's address in use (the one
// at its client's current index) and the current network kind of `connectivity`. `dlnaPlayer`:
// whether the current player type is DLNA.
AudioQuality currentStreamQuality(const ServerRegistry& registry, SectionHolder<TransformSettings>& transform,
                                  const ConnectivityState& connectivity, bool dlnaPlayer);

struct Song;

// The server's stream address of the song (its id and media source, the
// stored transcoding format and the current quality); nothing when the song's
// server is not a configured one.
std::optional<QString> streamUrlForSong(const ServerRegistry& registry, SectionHolder<TransformSettings>& transform,
                                        const ConnectivityState& connectivity, const Song& song, bool dlnaPlayer);
// The same for a song known by its server, item and media source ids.
std::optional<QString> streamUrlForItem(const ServerRegistry& registry, SectionHolder<TransformSettings>& transform,
                                        const ConnectivityState& connectivity, const QString& serverId, const QString& itemId,
                                        const std::optional<QString>& mediaSourceId, bool dlnaPlayer);

// Where a song's file lies on this device, or where the song cache would keep it.
struct CachedSongQuery {
    RowKey rowKey;                       // names the cached file: one copy per song and server
    QString suffix;                      // the song's own file suffix, e.g. "flac"
    std::optional<QString> downloadPath; // relative to the music folder
    QString musicFolder;
    QString songCacheFolder;
    AudioFormat transcodeFormat = AudioFormat::mp3;
    AudioQuality streamQuality = AudioQuality::origin;
};

// The downloaded file when it exists inside the music folder; else the
// cached file (the song's key made safe as a file name) under the song's
// suffix, then under the transcoding format's name; else the path the cache
// would use (own suffix for origin quality, the format's name otherwise).
QString cachedSongPath(const CachedSongQuery& query);

} // namespace vantelo
