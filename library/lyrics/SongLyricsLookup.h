#pragma once

#include "core/async/WeakRef.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/SectionHolder.h"
#include "model/records/LyricsInfo.h"
#include "model/records/LyricsSource.h"
#include "model/records/Song.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <QList>
#include <optional>
#include <utility>

namespace vantelo {

class NativeHttpClientHolder;
class ServerRegistry;
struct QueueSong;

// Which lookup answered, and its candidates (best first).
using LyricsLookupResult = std::pair<LyricsSource, QList<LyricsInfo>>;

struct LyricsQuery {
    std::optional<LyricsSource> source; // none: the preferred one of the settings
    std::optional<QString> title;       // none: the song's title
    std::optional<QString> artist;      // none: the song's artists joined with "/"
    int limit = 1;                      // candidates asked of the custom interface
};

// Lyrics for a song, from the current server's lyrics interface or the user's
// custom one ("lyricUrl" of the custom API settings). The custom interface is
// preferred when it has an address and "preferServerApi" is off. When the
// preferred source finds nothing (no candidate, or a blank first one), the
// other is asked and its answer returned with its source, whatever it holds;
// the custom interface only when it has an address. The song is read again
// first (its server id may be all the caller has). Without a current server
// the answer is `none` with no candidates.
QCoro::Task<LyricsLookupResult> loadSongLyrics(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                               NativeHttpClientHolder& http, SectionHolder<CustomApiConfig>& customApi,
                                               SongEntity song, LyricsQuery query = {});

// The lookup of a play-queue song, for the player's lyrics loading.
QCoro::Task<LyricsLookupResult> lookUpLyrics(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                             NativeHttpClientHolder& http, SectionHolder<CustomApiConfig>& customApi,
                                             QueueSong song, LyricsQuery query = {});

} // namespace vantelo
