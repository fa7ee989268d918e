/*
 * Searches songs, albums and artists for a keyword, on the server when it may be asked and
 * otherwise in the local database. searchLibrary tries searchServer first and, when that gives no
 * page, runs searchLocalSection once per section and merges the results. searchLibraryPage goes
 * straight to the local section for further pages. Every path ends in ranked(), which orders the
 * lists off the UI thread. The functions keep no state between calls, so the caller holds the page
 * number and the rows already shown.
 */
#include "library/search/LibrarySearch.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "library/lists/ListRequests.h"
#include "library/search/SearchRanking.h"
#include "server/records/ServerConfig.h"
#include "store/db/AlbumQueries.h"
#include "store/db/ArtistQueries.h"
#include "store/db/SongQueries.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace vantelo {

namespace {

// Ranks the page's lists on a worker thread: the UI thread only waits for it.
QCoro::Task<LibrarySearchPage> ranked(LibrarySearchPage page, QString keyword)
{
    // The page is moved into the lambda, which sorts its own copy while the caller waits. The
    // explicit move on return is needed because a captured variable would otherwise be copied.
    co_return co_await QtConcurrent::run([page = std::move(page), keyword]() mutable {
        rankByMatch(page.songs, keyword, [](const Song& song) { return song.title; });
        rankByMatch(page.albums, keyword, [](const Album& album) { return album.title; });
        rankByMatch(page.artists, keyword, [](const Artist& artist) { return artist.name; });
        return std::move(page);
    });
}

// The server's answer for everything matching, stored; none when the server
// is not asked or failed (logged).
QCoro::Task<std::optional<LibrarySearchPage>> searchServer(WeakRef<MusicServerApi> client,
                                                           WeakRef<LibraryDatabase> database, QString keyword)
{
    // An empty optional means "search locally". It differs from a page without matches, which
    // searchLibrary returns as the server's final answer.
    if (!asksServer(*client, false))
        co_return std::nullopt;
    // The try also covers storing and ranking, so a database failure after a good answer is logged
    // too and leads to the local search.
    try {
        SearchQuery query;
        query.keyword = keyword;
        // Everything comes in this one answer, so the "more" flags of the page stay false and no
        // further page is offered.
        query.everything = true;
        SearchResult found = co_await client->search(std::move(query));
        LibrarySearchPage page;
        // Stored without touching the local state of songs already stored.
        if (!found.songs.isEmpty())
            page.songs = co_await storeServerSongs(database, std::move(found.songs));
        // The sort keys are computed before the entity is built, so the stored rows and the
        // returned page both carry them.
        for (Album& album : found.albums)
            page.albums.append(buildAlbumEntity(computeAlbumSortKeys(album)));
        if (!page.albums.isEmpty())
            co_await AlbumQueries(database).saveAlbums(page.albums);
        for (const Artist& artist : found.artists)
            page.artists.append(buildArtistEntity(artist));
        if (!page.artists.isEmpty())
            co_await ArtistQueries(database).saveArtists(page.artists);
        co_return co_await ranked(std::move(page), keyword);
    } catch (...) {
        logError(QStringLiteral("search error: ") + errorText(std::current_exception()));
    }
    co_return std::nullopt;
}

// Fills the list of one section and leaves the others empty, so callers can merge several results
// or rank a single one. Nothing is caught here: a failing query reaches the caller.
QCoro::Task<LibrarySearchPage> searchLocalSection(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                  QString keyword, SearchSection section, qint64 page)
{
    // Both values are copied before the first wait and limit the query to one server and, when one
    // is selected, one section of it.
    const QString serverId = client->config().id();
    const std::optional<QString> sectionId = client->config().selectedSectionKey;
    LibrarySearchPage found;
    switch (section) {
    case SearchSection::songs:
        found.songs = co_await SongQueries(database).searchSongsByTitle(keyword, serverId, sectionId, page,
                                                                        kSearchSongsPage);
        // A full page is taken as a sign of more: 100 songs set the flag, 99 do not. With exactly
        // 100 matches the next page is simply empty.
        found.moreSongs = found.songs.size() >= kSearchSongsPage;
        break;
    case SearchSection::albums:
        // Only the items of the paged answer are used; the flag below follows the same full-page
        // rule with 50 rows.
        found.albums =
            (co_await AlbumQueries(database).searchAlbums(keyword, serverId, sectionId, page, kSearchStripPage)).items;
        found.moreAlbums = found.albums.size() >= kSearchStripPage;
        break;
    case SearchSection::artists:
        if (client->serverType() == MusicServerType::audioStation) {
            // Its artists come whole from the artist list with a keyword filter.
            if (page == 1)
                found.artists = co_await artistsExt(client, database, {ListFilter{FilterType::keyword, keyword}});
        } else {
            found.artists = co_await ArtistQueries(database).searchArtists(keyword, serverId, sectionId, page,
                                                                           kSearchStripPage);
            found.moreArtists = found.artists.size() >= kSearchStripPage;
        }
        break;
    }
    co_return found;
}

} // namespace

QCoro::Task<LibrarySearchPage> searchLibrary(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                             QString keyword)
{
    std::optional<LibrarySearchPage> fromServer = co_await searchServer(client, database, keyword);
    // Already ranked by searchServer, so it is returned as it is, even when it is empty.
    if (fromServer)
        co_return std::move(*fromServer);
    // One query after the other: they share the database's one connection.
    LibrarySearchPage page = co_await searchLocalSection(client, database, keyword, SearchSection::songs, 1);
    LibrarySearchPage albums = co_await searchLocalSection(client, database, keyword, SearchSection::albums, 1);
    LibrarySearchPage artists = co_await searchLocalSection(client, database, keyword, SearchSection::artists, 1);
    // Each local result has only its own section filled, so the lists and flags can be moved over
    // without losing anything.
    page.albums = std::move(albums.albums);
    page.moreAlbums = albums.moreAlbums;
    page.artists = std::move(artists.artists);
    page.moreArtists = artists.moreArtists;
    // Ranking waits until the three sections are merged, so one worker run sorts them all.
    co_return co_await ranked(std::move(page), keyword);
}

QCoro::Task<LibrarySearchPage> searchLibraryPage(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                 QString keyword, SearchSection section, qint64 page)
{
    LibrarySearchPage found = co_await searchLocalSection(client, database, keyword, section, page);
    // Ranks this page alone; the two sections not asked for are empty and cost nothing.
    co_return co_await ranked(std::move(found), keyword);
}

} // namespace vantelo
