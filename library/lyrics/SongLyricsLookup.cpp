/*
 * Finds lyrics by asking the preferred source and then, if that brings nothing, the other one.
 * Both entry points meet in loadSongLyrics: lookUpLyrics merely turns a queue song into a
 * SongEntity first. The song is refreshed from the server before either source is asked, and the
 * title and artist of the query then replace the refreshed ones. The result names the source whose
 * answer it holds.
 */
#include "library/lyrics/SongLyricsLookup.h"

#include "core/settings/CustomApiConfig.h"
#include "library/songs/SongDetail.h"
#include "playback/queue/QueueSong.h"
#include "server/clients/MusicServerApi.h"
#include "server/lyrics/CustomLyricsClient.h"
#include "server/registry/ServerRegistry.h"

namespace vantelo {

namespace {

bool found(const QList<LyricsInfo>& candidates)
{
    // The first candidate alone is judged: a blank first one followed by a filled second still
    // counts as nothing found.
    return !candidates.isEmpty() && !candidates.first().lyric.trimmed().isEmpty();
}

QString customLyricsAddress(const CustomApiConfig& config)
{
    return config.lyricUrl.value_or(QString()).trimmed();
}

} // namespace

QCoro::Task<LyricsLookupResult> loadSongLyrics(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                               NativeHttpClientHolder& http, SectionHolder<CustomApiConfig>& customApi,
                                               SongEntity song, LyricsQuery query)
{
    // Holding the record keeps its client alive across the waits.
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return LyricsLookupResult{LyricsSource::none, {}};

    const CustomApiConfig config = customApi.get();
    const QString customAddress = customLyricsAddress(customApi.get());
    // A source named in the query wins over the settings. Without one, an empty address always
    // leads to the server, whatever preferServerApi says.
    const LyricsSource preferred = query.source.value_or(
        !customAddress.isEmpty() && !config.preferServerApi ? LyricsSource::custom : LyricsSource::server);
    if (preferred == LyricsSource::none)
        co_return LyricsLookupResult{LyricsSource::none, {}};

    SongEntity fresh = co_await refreshSongFromServer(*client, database, std::move(song));
    const QString title = query.title.value_or(fresh.title);
    const QString artist = query.artist.value_or(fresh.artists.join(QLatin1Char('/')));

    // The server is queried with asked and the custom service with described, and both carry the
    // query's overrides. An artist override becomes a single list entry, so "A/B" is not split
    // into two artists.
    Song asked = fresh;
    asked.title = title;
    if (query.artist)
        asked.artists = QStringList{artist};
    const LyricsSong described{title, artist, fresh.album, fresh.path};

    if (preferred == LyricsSource::server) {
        QList<LyricsInfo> answer = co_await client->getLyrics(asked);
        // Without a custom address there is nothing to fall back on, so the server's answer is
        // final even when empty.
        if (found(answer) || customAddress.isEmpty())
            co_return LyricsLookupResult{LyricsSource::server, std::move(answer)};
        QList<LyricsInfo> custom =
            co_await searchCustomLyrics(http, customAddress, config.authentication, described, fresh.duration, query.limit);
        co_return LyricsLookupResult{LyricsSource::custom, std::move(custom)};
    }
    QList<LyricsInfo> custom =
        co_await searchCustomLyrics(http, customAddress, config.authentication, described, fresh.duration, query.limit);
    if (found(custom))
        co_return LyricsLookupResult{LyricsSource::custom, std::move(custom)};
    QList<LyricsInfo> answer = co_await client->getLyrics(asked);
    co_return LyricsLookupResult{LyricsSource::server, std::move(answer)};
}

QCoro::Task<LyricsLookupResult> lookUpLyrics(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                             NativeHttpClientHolder& http, SectionHolder<CustomApiConfig>& customApi,
                                             QueueSong song, LyricsQuery query)
{
    SongEntity asked;
    asked.serverType = song.serverType;
    asked.serverId = song.serverId;
    asked.sectionId = song.sectionId;
    asked.rowId = song.rowId.text();
    asked.id = song.itemId.text();
    asked.title = song.title;
    asked.album = song.album;
    asked.albumId = song.albumId;
    // Splitting an empty string would give a list holding one empty name, so a missing artist
    // becomes an empty list instead; "A/B" becomes A and B.
    asked.artists = song.artist.isEmpty() ? QStringList() : song.artist.split(QLatin1Char('/'));
    asked.path = song.path.isEmpty() ? std::nullopt : std::optional<QString>(song.path);
    asked.duration = wholeSeconds(song.duration);
    asked.mediaSourceId = song.mediaSourceId;
    co_return co_await loadSongLyrics(servers, database, http, customApi, std::move(asked), std::move(query));
}

} // namespace vantelo
