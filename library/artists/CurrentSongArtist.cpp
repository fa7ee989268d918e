/*
 * Leads from a song or album to the page of its artist. The stored row, found by its id on the
 * current server, yields a duplicate-free list of artist ids, and the length of that list decides
 * between an error outcome, the chooser page and a fetch of the one artist's details. The chooser
 * is handed the song or album id and the filter, not the artists found here. Both navigations
 * close the now-playing panel; the error outcomes leave it open.
 */
#include "library/artists/CurrentSongArtist.h"

#include "core/logging/Log.h"
#include "core/shell/SharedUiState.h"
#include "library/actions/ActionMessages.h"
#include "library/artists/ArtistDetail.h"
#include "library/hotkeys/AppNavigator.h"
#include "playback/player/NowPlaying.h"
#include "playback/queue/QueueSong.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/AlbumQueries.h"
#include "store/db/SongQueries.h"

#include <QVariant>

namespace vantelo {

namespace {

// Texts in first-seen order, without repeats or the empty text.
QStringList orderedSet(std::initializer_list<const QStringList*> lists)
{
    // The linear search keeps the order, which matters because the caller takes the first id and
    // the first name: "7", "", "7", "9" gives "7", "9".
    QStringList set;
    for (const QStringList* list : lists)
        for (const QString& text : *list)
            if (!text.isEmpty() && !set.contains(text))
                set.append(text);
    return set;
}

std::optional<QString> joinedOrNone(const QStringList& names)
{
    // None for an empty list lets the caller fall back with value_or.
    return names.isEmpty() ? std::nullopt : std::optional<QString>(names.join(QLatin1Char('/')));
}

} // namespace

QCoro::Task<Outcome> openArtistPageOfCurrentSong(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                 const NowPlaying& player, AppNavigator& navigator,
                                                 SharedUiState& shared, ArtistPageOfSong request, BusyScope busy)
{
    // A given song id wins over the queue. The id is copied before the first wait, as the queue's
    // current song may change meanwhile.
    std::optional<QString> songId = request.songId;
    if (!songId)
        if (const QueueSong* current = player.currentSong())
            songId = current->itemId.text();
    // Holding the record keeps its client alive across the waits.
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client || (!request.albumId && !songId)) {
        logWarning(QStringLiteral("当前歌曲或专辑不存在，禁止跳转歌手页面"));
        co_return Outcome::none();
    }

    // At most one of the two is filled: an album id takes precedence even when a song id is given
    // too.
    std::optional<AlbumEntity> album;
    std::optional<SongEntity> song;
    if (request.albumId)
        album = co_await AlbumQueries(database).queryAlbumByServerItemId(*request.albumId, record->id());
    else
        song = co_await SongQueries(database).querySongByServerItemId(record->id(), *songId);

    const QStringList none;
    // An unset optional differs from both true and false, so both flags hold; true leaves only
    // albumArtists, false only songArtists.
    const bool songArtists = request.onlyLoadAlbumArtist != true;
    const bool albumArtists = request.onlyLoadAlbumArtist != false;
    // A row that was not found contributes the empty list, so an unknown song ends in the same
    // error as one without artist ids.
    const QStringList ids = orderedSet({
        song && songArtists ? &song->artistIds : &none,
        song && albumArtists ? &song->albumArtistIds : &none,
        album && songArtists ? &album->artistIds : &none,
        album && albumArtists ? &album->albumArtistIds : &none,
    });
    if (ids.isEmpty())
        co_return Outcome::error(msg::artistInfoNotFound.text());
    if (ids.size() > 1) {
        // Unset travels as an empty text, which keeps the three states apart.
        const QString onlyAlbumArtists =
            request.onlyLoadAlbumArtist ? QString::fromLatin1(*request.onlyLoadAlbumArtist ? "true" : "false") : QString();
        navigator.push(QStringLiteral("/select_artist"),
                       {{QStringLiteral("songId"), request.albumId ? QString() : songId.value_or(QString())},
                        {QStringLiteral("albumId"), request.albumId.value_or(QString())},
                        {QStringLiteral("onlyLoadAlbumArtist"), onlyAlbumArtists}});
        closeNowPlayingPanel(shared);
        co_return Outcome::none();
    }

    // The names need not be parallel to the ids; the empty name is the safe guess.
    const QStringList names = orderedSet({song ? &song->artists : &none, song ? &song->albumArtists : &none,
                                          album ? &album->artists : &none, album ? &album->albumArtists : &none});
    std::optional<ArtistEntity> artist;
    {
        // Held for this block only, so the busy state ends before the navigation, and also when
        // the read throws.
        const std::shared_ptr<void> loading = busyWhile(busy);
        // ids holds exactly one entry here; names may be empty, and value(0) then gives an empty
        // text where first() would be out of range.
        artist = co_await artistDetailExt(*client, database, ids.first(), names.value(0));
    }
    if (!artist)
        co_return Outcome::error(msg::artistInfoNotFound.text());
    // A name the server sent is kept. Otherwise the stored row supplies it: album artists "A" and
    // "B" become "A/B", and without album artists the plain artists are joined.
    if (artist->name.isEmpty()) {
        std::optional<QString> name;
        if (album)
            name = joinedOrNone(album->albumArtists).value_or(album->artists.join(QLatin1Char('/')));
        else if (song)
            name = joinedOrNone(song->albumArtists).value_or(song->artists.join(QLatin1Char('/')));
        artist->name = name.value_or(QString());
    }
    navigator.push(QStringLiteral("/artist_info"), {{QStringLiteral("artist"), QVariant::fromValue(*artist)}});
    closeNowPlayingPanel(shared);
    co_return Outcome::none();
}

} // namespace vantelo
