/*
 * Reads songs, albums, artists, genres, folders, playlists and search results from an Emby or
 * Jellyfin server and turns the JSON replies into the program's records. A paged fetch collects
 * query items, awaits get() and passes the reply to itemsPage, which takes the total and runs a
 * reader over the items. m_dialect decides which fields, filters and status checks apply to a
 * server. Fetches limited to a music section await getMusicLibraries before they add the section
 * to the query. Search starts its song, album and artist fetches together and lets allPages walk
 * through the first two.
 */
#include "server/emby_jellyfin/MediaBrowserApi.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "server/emby_jellyfin/MediaBrowserReplies.h"
#include "server/navidrome/AwaitBoth.h"
#include "server/readers/EmbyReaders.h"
#include "server/readers/ReaderSupport.h"
#include "server/records/ServerConfig.h"

namespace vantelo {

namespace {

// Search reads songs and albums in steps of this size until allPages finds the end.
constexpr int kSearchPageSize = 500;
// Album artists use this size whatever the query asks for, both for the limit and for the start
// index.
constexpr int kAlbumArtistPageSize = 500;
// Shared by similar songs and similar artists.
constexpr int kSimilarItems = 20;
// Upper limit for a playlist in random order, sent in place of the query's page size.
constexpr int kRandomPlaylistSongs = 300;

QString number(qint64 value) { return QString::number(value); }
// Pages count from 1 while the server counts items from 0: page 3 of 500 starts at 1000. A page
// size of 0 gives 0 for every page. The product is taken in 64 bits, so a high page number does
// not overflow an int.
QString startIndex(qint64 page, qint64 pageSize) { return number((page - 1) * pageSize); }
QString trueOrFalse(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Lists every year of the range, both ends included, in the direction the range is given: 1999 to
// 2001 gives "1999,2000,2001" and 2001 to 1999 gives "2001,2000,1999".
QString yearsText(const YearRange& years)
{
    QStringList list;
    const int step = years.from <= years.to ? 1 : -1;
    // The end is tested after the year is added, so the last year is included and a range of one
    // year still yields that year. Since the loop ends only on equality, step must point towards
    // years.to.
    for (int year = years.from;; year += step) {
        list.append(number(year));
        if (year == years.to)
            break;
    }
    return list.join(u',');
}

// The texts a playlist's songs sort by on Emby; the playlist's own order is "ListItemOrder".
QString playlistSongSortText(Sort sort)
{
    // Several sorts expand to more than one field so that songs of one album stay in disc and
    // track order. A sort without a case here yields an empty text.
    switch (sort) {
    case Sort::id: return QStringLiteral("ListItemOrder");
    case Sort::album: return QStringLiteral("Album,ParentIndexNumber,IndexNumber");
    case Sort::artist: return QStringLiteral("Artist,Album,ParentIndexNumber,IndexNumber,SortName");
    case Sort::title: return QStringLiteral("SortName");
    case Sort::random: return QStringLiteral("Random");
    default: return QString();
    }
}

// An empty page whose total is unknown (nullopt), which differs from a known total of 0. It also
// serves itemsPage as the blank it fills in.
template<typename T>
PagedResult<T> noPage(qint64 page, qint64 pageSize)
{
    return PagedResult<T>{{}, std::nullopt, page, pageSize};
}

} // namespace

// Shared last step of the paged fetches: readAll turns the reply's item list into records, and
// page and pageSize are only copied into the result. With readItems false the list stays empty,
// but the total is still taken from the body.
template<typename T, typename ReadAll>
PagedResult<T> MediaBrowserApi::itemsPage(const HttpResponse& response, qint64 page, qint64 pageSize, bool readItems,
                                          ReadAll readAll) const
{
    const JsonReply reply(response.body);
    PagedResult<T> result = noPage<T>(page, pageSize);
    result.total = mediaBrowserTotal(reply.root());
    if (readItems) {
        ItemsRead<T> read = readAll(mediaBrowserItems(reply.root()));
        // Counted before read is moved from on the next line. Entries that could not be read are
        // missing from items, and allPages needs their number to tell how full the page really
        // was.
        result.unreadable = read.failures.size();
        result.items = readableItems(std::move(read));
    }
    return result;
}

// For replies used as a plain list: the total and the number of unreadable entries are dropped.
QList<Song> MediaBrowserApi::songsOf(const HttpResponse& response) const
{
    const JsonReply reply(response.body);
    return readableItems(
        readEmbySongs(mediaBrowserItems(reply.root()), currentSectionId(), config().id(), m_dialect.isEmby));
}

// ---- songs

QCoro::Task<PagedResult<Song>> MediaBrowserApi::fetchSongs(SongsQuery query)
{
    // A server that cannot filter by genre gets no request at all; an empty page is returned
    // instead of songs from other genres. It is labelled page 1 whatever page was asked for.
    if (query.genreId && !m_dialect.filtersByGenre)
        co_return noPage<Song>(1, query.pageSize);
    co_await getMusicLibraries();
    // A random query replaces the chosen sorts altogether, since a further criterion has no
    // meaning beside a random order.
    const QList<SortCriterion> sorts = query.random ? QList<SortCriterion>{SortCriterion{Sort::random, false}}
                                                    : query.sorts;
    QueryItems parameters = {{QStringLiteral("IncludeItemTypes"), QStringLiteral("Audio")},
                             {QStringLiteral("Recursive"), QStringLiteral("true")},
                             {QStringLiteral("Fields"), m_dialect.songFields},
                             {QStringLiteral("StartIndex"), startIndex(query.page, query.pageSize)},
                             {QStringLiteral("Limit"), number(query.pageSize)},
                             {QStringLiteral("ImageTypeLimit"), QStringLiteral("1")},
                             {QStringLiteral("EnableImageTypes"), QStringLiteral("Primary")}};
    parameters += sortParameters(serverType(), sorts, SortListing::songs);
    // The filters from here on are added only when set; one that is left out puts no limit on the
    // result.
    if (query.favoritesOnly)
        parameters.emplaceBack(QStringLiteral("isFavorite"), trueOrFalse(true));
    if (query.keyword)
        parameters.emplaceBack(QStringLiteral("SearchTerm"), *query.keyword);
    if (query.years)
        parameters.emplaceBack(QStringLiteral("Years"), yearsText(*query.years));
    // The album and the section both narrow the query by where the songs lie, so the section is
    // added only when no album is given.
    if (query.albumId)
        parameters.emplaceBack(QStringLiteral("ParentId"), *query.albumId);
    else
        addSection(parameters);
    if (query.artistId)
        parameters.emplaceBack(QStringLiteral("ArtistIds"), *query.artistId);
    if (query.genreId)
        parameters.emplaceBack(QStringLiteral("GenreIds"), *query.genreId);
    const HttpResponse response = co_await get(userItems(), parameters);
    // On dialects with songsOnlyFrom200 another status gives a page without songs; the other
    // dialects read whatever list the body holds.
    const bool readItems = !m_dialect.songsOnlyFrom200 || response.statusCode == 200;
    co_return itemsPage<Song>(response, query.page, query.pageSize, readItems, [this](JsonValue items) {
        return readEmbySongs(items, currentSectionId(), config().id(), m_dialect.isEmby);
    });
}

// Asks for the whole album in one reply, so the two unnamed numbers have no effect and the result
// is labelled page 1 with size 0. Songs come by disc, then track, then name; a status other than
// 200 leaves the page without songs.
QCoro::Task<PagedResult<Song>> MediaBrowserApi::fetchAlbumSongs(QString albumId, int, int)
{
    const QueryItems parameters = {{QStringLiteral("ParentId"), albumId},
                                   {QStringLiteral("Fields"), m_dialect.albumSongFields},
                                   {QStringLiteral("SortBy"), QStringLiteral("ParentIndexNumber,IndexNumber,SortName")}};
    const HttpResponse response = co_await get(userItems(), parameters);
    co_return itemsPage<Song>(response, 1, 0, response.statusCode == 200, [this](JsonValue items) {
        return readEmbySongs(items, currentSectionId(), config().id(), m_dialect.isEmby);
    });
}

QCoro::Task<std::optional<Song>> MediaBrowserApi::fetchSong(QString songId)
{
    const HttpResponse response = co_await get(userItems() + u'/' + songId);
    if (response.statusCode != 200)
        co_return std::nullopt;
    const JsonReply reply(response.body);
    // The reply is the song itself and not a list under "Items", so it goes straight to the
    // single-item reader instead of through itemsPage.
    co_return embySongFromJson(reply.root(), currentSectionId(), config().id(), m_dialect.isEmby);
}

// The unnamed count has no effect: kSimilarItems is always the limit. A status other than 200
// gives an empty list, the same as having no similar songs.
QCoro::Task<QList<Song>> MediaBrowserApi::fetchSimilarSongs(QString songId, int)
{
    const QueryItems parameters = {{QStringLiteral("Limit"), number(kSimilarItems)},
                                   {QStringLiteral("Fields"), m_dialect.similarSongFields},
                                   {QStringLiteral("userId"), userId()}};
    const HttpResponse response =
        co_await get(QStringLiteral("Items/") + songId + QStringLiteral("/Similar"), parameters);
    if (response.statusCode != 200)
        co_return QList<Song>();
    co_return songsOf(response);
}

// ---- albums

QCoro::Task<PagedResult<Album>> MediaBrowserApi::fetchAlbums(AlbumsQuery query)
{
    co_await getMusicLibraries();
    QueryItems parameters = sortParameters(serverType(), query.sorts, SortListing::albums);
    parameters += QueryItems{{QStringLiteral("IncludeItemTypes"), QStringLiteral("MusicAlbum")},
                             {QStringLiteral("Recursive"), QStringLiteral("true")},
                             {QStringLiteral("Fields"), m_dialect.albumFields},
                             {QStringLiteral("ImageTypeLimit"), QStringLiteral("1")},
                             {QStringLiteral("EnableImageTypes"), m_dialect.albumImageTypes},
                             {QStringLiteral("StartIndex"), startIndex(query.page, query.pageSize)}};
    // A page size of 0 means no limit. startIndex then gives 0 as well, so the request covers the
    // full list from its beginning.
    if (query.pageSize > 0)
        parameters.emplaceBack(QStringLiteral("Limit"), number(query.pageSize));
    addSection(parameters);
    if (query.artistId)
        parameters.emplaceBack(QStringLiteral("artistIds"), *query.artistId);
    if (query.keyword)
        parameters.emplaceBack(QStringLiteral("SearchTerm"), *query.keyword);
    if (query.years)
        parameters.emplaceBack(QStringLiteral("Years"), yearsText(*query.years));
    if (query.favoritesOnly)
        parameters.emplaceBack(QStringLiteral("isFavorite"), trueOrFalse(true));
    if (query.genreId)
        parameters.emplaceBack(QStringLiteral("GenreIds"), *query.genreId);
    const HttpResponse response = co_await get(userItems(), parameters);
    co_return itemsPage<Album>(response, query.page, query.pageSize, true, [this](JsonValue items) {
        return readEmbyAlbums(items, currentSectionId(), config().id(), m_dialect.isEmby);
    });
}

QCoro::Task<std::optional<Album>> MediaBrowserApi::fetchAlbum(QString albumId)
{
    const HttpResponse response = co_await get(userItems() + u'/' + albumId);
    if (response.statusCode != 200)
        co_return std::nullopt;
    const JsonReply reply(response.body);
    // Albums have a separate reader for each server, where songs and artists use one reader with
    // an isEmby flag.
    co_return m_dialect.isEmby ? embyAlbumFromJson(reply.root(), currentSectionId(), config().id())
                               : jellyfinAlbumFromJson(reply.root(), currentSectionId(), config().id());
}

// ---- artists

QCoro::Task<PagedResult<Artist>> MediaBrowserApi::artistPage(QString path, ArtistsQuery query, int pageSize)
{
    // Common to artists and album artists, which differ in path and page size. The pageSize
    // argument is the one that counts here; query.pageSize is not read, so the start index, the
    // limit and the result all agree. As with songs, a genre the server cannot filter by gives an
    // empty page.
    if (query.genreId && !m_dialect.filtersByGenre)
        co_return noPage<Artist>(1, pageSize);
    co_await getMusicLibraries();
    QueryItems parameters = {{QStringLiteral("SortBy"), QStringLiteral("SortName")},
                             {QStringLiteral("SortOrder"), QStringLiteral("Ascending")},
                             {QStringLiteral("Recursive"), QStringLiteral("true")},
                             {QStringLiteral("Fields"), QStringLiteral("PrimaryImageAspectRatio,SortName,BasicSyncInfo")},
                             {QStringLiteral("ImageTypeLimit"), QStringLiteral("1")},
                             {QStringLiteral("StartIndex"), startIndex(query.page, pageSize)},
                             {QStringLiteral("EnableImageTypes"), QStringLiteral("Primary,Backdrop,Banner,Thumb")},
                             {QStringLiteral("userId"), userId()}};
    // fetchSearch relies on this: it passes 0 to receive all matching artists in one reply.
    if (pageSize > 0)
        parameters.emplaceBack(QStringLiteral("Limit"), number(pageSize));
    addSection(parameters);
    if (query.keyword)
        parameters.emplaceBack(QStringLiteral("SearchTerm"), *query.keyword);
    if (query.favoritesOnly)
        parameters.emplaceBack(QStringLiteral("isFavorite"), trueOrFalse(true));
    if (query.genreId)
        parameters.emplaceBack(QStringLiteral("GenreIds"), *query.genreId);
    const HttpResponse response = co_await get(path, parameters);
    co_return itemsPage<Artist>(response, query.page, pageSize, true, [this](JsonValue items) {
        return readEmbyArtists(items, currentSectionId(), config().id(), m_dialect.isEmby);
    });
}

QCoro::Task<PagedResult<Artist>> MediaBrowserApi::fetchArtists(ArtistsQuery query)
{
    // Read before the call because arguments are evaluated in no fixed order: inside the call,
    // query could already have been moved from.
    const int pageSize = query.pageSize;
    co_return co_await artistPage(QStringLiteral("Artists"), std::move(query), pageSize);
}

// Pages are always kAlbumArtistPageSize long, so page 2 starts at item 500 even if the query names
// a smaller size.
QCoro::Task<PagedResult<Artist>> MediaBrowserApi::fetchAlbumArtists(ArtistsQuery query)
{
    co_return co_await artistPage(QStringLiteral("Artists/AlbumArtists"), std::move(query), kAlbumArtistPageSize);
}

QCoro::Task<std::optional<Artist>> MediaBrowserApi::fetchArtist(QString artistId)
{
    // Begins with a record holding just the id and the server's details, so a status other than
    // 200 still gives the caller an artist and not nullopt.
    Artist artist = readers::newArtist(serverType(), config().id(), currentSectionId());
    artist.itemId = artistId;
    const HttpResponse response = co_await get(userItems() + u'/' + artistId);
    if (response.statusCode == 200)
        artist = embyArtistFromJson(JsonReply(response.body).root(), currentSectionId(), config().id(),
                                    m_dialect.isEmby);
    // The similar artists are an extra: without them the artist is still shown.
    artist.similarArtists = std::vector<Artist>();
    // Only the second request is guarded; an exception from the first one still reaches the
    // caller. The empty list is set after artist may have been replaced by the reader's record, so
    // push_back finds a list to add to, and a failed request leaves it empty rather than unset.
    try {
        const QueryItems parameters = {{QStringLiteral("limit"), number(kSimilarItems)},
                                       {QStringLiteral("Fields"),
                                        QStringLiteral("BasicSyncInfo,SortName,Overview,PrimaryImageAspectRatio")}};
        const HttpResponse similar =
            co_await get(QStringLiteral("Artists/") + artistId + QStringLiteral("/Similar"), parameters);
        const JsonReply reply(similar.body);
        for (Artist& one : readableItems(readEmbyArtists(mediaBrowserItems(reply.root()), currentSectionId(),
                                                         config().id(), m_dialect.isEmby)))
            artist.similarArtists->push_back(std::move(one));
    } catch (const std::exception&) {
        // The message says that fetching similar artists failed, followed by the artist id and the
        // error. std::current_exception() yields the error only while it is being handled, so this
        // call has to stay inside the catch block.
        logWarning(QStringLiteral("获取相似艺术家失败 ") + artistId + QStringLiteral(": ")
                   + errorText(std::current_exception()));
    }
    co_return artist;
}

// ---- genres and folders

QCoro::Task<QList<Genre>> MediaBrowserApi::fetchGenres()
{
    // Without a music library there is nothing to list, and the genre request is not sent.
    const QList<MSSection> libraries = co_await getMusicLibraries();
    if (libraries.isEmpty())
        co_return QList<Genre>();
    QueryItems parameters = {{QStringLiteral("SortBy"), QStringLiteral("SortName")},
                             {QStringLiteral("SortOrder"), QStringLiteral("Ascending")},
                             {QStringLiteral("Recursive"), QStringLiteral("true")}};
    // Emby is asked for genres of music albums only; the other server gets no item type, but a
    // list of extra fields.
    if (m_dialect.isEmby)
        parameters += QueryItems{{QStringLiteral("StartIndex"), QStringLiteral("0")},
                                 {QStringLiteral("IncludeItemTypes"), QStringLiteral("MusicAlbum")}};
    else
        parameters += QueryItems{{QStringLiteral("Fields"), QStringLiteral("PrimaryImageAspectRatio,ItemCounts")},
                                 {QStringLiteral("StartIndex"), QStringLiteral("0")}};
    parameters.emplaceBack(QStringLiteral("userId"), userId());
    addSection(parameters);
    const HttpResponse response = co_await get(QStringLiteral("Genres"), parameters);
    const JsonReply reply(response.body);
    QList<Genre> genres;
    // Genres need just an id and a name, so they are built from the general named items. The list
    // is not paged and carries no total.
    for (const MediaBrowserNamedItem& item : mediaBrowserNamedItems(mediaBrowserItems(reply.root())))
        genres.append(newGenre(item.id, item.name, currentSectionId(), serverTypeName(serverType())));
    co_return genres;
}

QCoro::Task<PagedResult<FolderEntry>> MediaBrowserApi::fetchFolder(FolderQuery query)
{
    QString folderId;
    // A query without a folder opens the top level: the selected section or, if none is selected,
    // the first library.
    if (query.folderId) {
        folderId = *query.folderId;
    } else {
        const QList<MSSection> libraries = co_await getMusicLibraries();
        // Must come before first() below: the argument of value_or is evaluated even when a
        // section is selected, and first() may not be called on an empty list. The page returned
        // has a known total of 0, not an unknown one.
        if (libraries.isEmpty())
            co_return PagedResult<FolderEntry>{{}, 0, query.page, query.pageSize};
        folderId = config().selectedSectionKey.value_or(libraries.first().key);
    }
    const QueryItems parameters = {
        {QStringLiteral("ParentId"), folderId},
        {QStringLiteral("EnableImageTypes"), QStringLiteral("Primary,Backdrop,Thumb")},
        {QStringLiteral("ImageTypeLimit"), QStringLiteral("1")},
        {QStringLiteral("SortBy"), QStringLiteral("IsFolder,SortName")},
        {QStringLiteral("StartIndex"), startIndex(query.page, query.pageSize)},
        {QStringLiteral("Limit"), number(query.pageSize)},
        {QStringLiteral("Fields"), QStringLiteral("BasicSyncInfo,ProductionYear,AudioInfo,SortName,MediaSources,"
                                                  "DateCreated,ProductionYear,CanDelete")}};
    const HttpResponse response = co_await get(userItems(), parameters);
    const JsonReply reply(response.body);
    PagedResult<FolderEntry> page{{}, mediaBrowserTotal(reply.root()), query.page, query.pageSize};
    // Songs and folders share one list in the server's order. An entry that is neither audio nor a
    // folder is left out, while the total stays as the server gave it, so a page can hold fewer
    // entries than the total suggests: of 2 folders, 3 songs and 1 picture, 5 are kept.
    for (JsonValue item : json::asArray(mediaBrowserItems(reply.root()), "Items")) {
        const MediaBrowserNamedItem entry = mediaBrowserNamedItem(item);
        if (entry.type == QStringLiteral("Audio"))
            page.items.append(embySongFromJson(item, currentSectionId(), config().id(), m_dialect.isEmby));
        else if (entry.isFolder)
            page.items.append(ServerFolder{serverTypeName(serverType()), entry.id, entry.name, entry.name});
    }
    co_return page;
}

// ---- search

template<typename T, typename Fetch>
QCoro::Task<QList<T>> MediaBrowserApi::allPages(Fetch fetch)
{
    // Pages are fetched one after the other, since only the last reply tells whether another is
    // needed. fetch is held by value, so what it captured lives as long as this coroutine.
    QList<T> all;
    for (int page = 1;; ++page) {
        const PagedResult<T> result = co_await fetch(page);
        all += result.items;
        // Unreadable entries count as read: 498 songs and 2 broken entries make a full page of 500
        // and must not pass for a short last one.
        const qsizetype read = result.items.size() + result.unreadable;
        // Size 0 means everything came at once. Without a total, paging goes on until a page comes
        // back empty. With one, there must be items left and the page must have been full: for
        // 1200 items in pages of 500, pages 1 and 2 go on, as 1200 is above 500 and 1000, and page
        // 3 stops, as it is not above 1500. A short page also ends the loop, so a total set too
        // high cannot keep it running.
        const bool more = result.pageSize != 0
                          && ((!result.total && read > 0)
                              || (result.total && *result.total > qint64(page) * result.pageSize
                                  && read >= result.pageSize));
        if (!more)
            break;
    }
    co_return all;
}

QCoro::Task<SearchResult> MediaBrowserApi::fetchSearch(SearchQuery query)
{
    const QString keyword = query.keyword;
    // The lambda is no coroutine itself: it moves a fresh query into fetchSongs, which takes it by
    // value, so the task it returns does not depend on the lambda's locals.
    QCoro::Task<QList<Song>> songTask = allPages<Song>([this, keyword](int page) {
        SongsQuery songs;
        songs.pageSize = kSearchPageSize;
        songs.page = page;
        songs.keyword = keyword;
        return fetchSongs(std::move(songs));
    });
    QCoro::Task<QList<Album>> albumTask = allPages<Album>([this, keyword](int page) {
        AlbumsQuery albums;
        albums.pageSize = kSearchPageSize;
        albums.page = page;
        albums.keyword = keyword;
        return fetchAlbums(std::move(albums));
    });
    ArtistsQuery artists;
    artists.keyword = keyword;
    // Size 0 asks for all artists in one reply, so this fetch does without allPages.
    artists.pageSize = 0;
    QCoro::Task<PagedResult<Artist>> artistTask = fetchArtists(std::move(artists));
    // QCoro tasks start when they are created, so all three searches are already under way here.
    // awaitBoth joins two at a time, hence the nesting: rest holds the albums first and the artist
    // page second.
    auto [songs, rest] = co_await awaitBoth(std::move(songTask), awaitBoth(std::move(albumTask), std::move(artistTask)));
    SearchResult result;
    result.songs = std::move(songs);
    result.albums = std::move(rest.first);
    result.artists = std::move(rest.second.items);
    co_return result;
}

// ---- playlists

QCoro::Task<PagedResult<Playlist>> MediaBrowserApi::fetchPlaylists(int pageSize)
{
    // The two servers get their own parameter sets, with keys spelled differently. Only Emby's set
    // is tied to the selected section, through ParentId, which is why only that branch awaits the
    // libraries first; the key is empty when no section is selected.
    QueryItems parameters;
    if (m_dialect.isEmby) {
        co_await getMusicLibraries();
        parameters = {{QStringLiteral("sortBy"), QStringLiteral("SortName")},
                      {QStringLiteral("sortOrder"), QStringLiteral("Ascending")},
                      {QStringLiteral("ParentId"), config().selectedSectionKey.value_or(QString())},
                      {QStringLiteral("IncludeItemTypes"), QStringLiteral("Playlist")},
                      {QStringLiteral("Recursive"), QStringLiteral("true")},
                      {QStringLiteral("fields"), QStringLiteral("BasicSyncInfo,CanDelete,Container,"
                                                                "PrimaryImageAspectRatio,ProductionYear,Status,"
                                                                "EndDate,Prefix")},
                      {QStringLiteral("startIndex"), QStringLiteral("0")},
                      {QStringLiteral("ImageTypeLimit"), QStringLiteral("1")},
                      {QStringLiteral("EnableImageTypes"), QStringLiteral("Primary,Backdrop,Thumb")}};
        // The list always starts at 0, so pageSize works as a cap on the number of playlists, and
        // 0 lifts it.
        if (pageSize > 0)
            parameters.emplaceBack(QStringLiteral("Limit"), number(pageSize));
    } else {
        parameters = {{QStringLiteral("sortBy"), QStringLiteral("SortName")},
                      {QStringLiteral("sortOrder"), QStringLiteral("Ascending")},
                      {QStringLiteral("recursive"), QStringLiteral("true")},
                      {QStringLiteral("includeItemTypes"), QStringLiteral("Playlist")},
                      {QStringLiteral("fields"), QStringLiteral("PrimaryImageAspectRatio,SortName,CanDelete")},
                      {QStringLiteral("startIndex"), QStringLiteral("0")},
                      {QStringLiteral("mediaTypes"), QStringLiteral("Audio")}};
        if (pageSize > 0)
            parameters.emplaceBack(QStringLiteral("limit"), number(pageSize));
    }
    const HttpResponse response = co_await get(userItems(), parameters);
    // The signed-in user's name is passed to the reader as owner, or an empty name when there are
    // no credentials.
    const QString owner = currentCredentials(config()) ? currentCredentials(config())->username : QString();
    // Capturing by reference is enough, because itemsPage runs the lambda before it returns, while
    // owner still exists.
    co_return itemsPage<Playlist>(response, 1, pageSize, true, [&](JsonValue items) {
        return readEmbyPlaylists(items, owner, currentSectionId(), config().id(), m_dialect.isEmby);
    });
}

QCoro::Task<std::optional<Playlist>> MediaBrowserApi::fetchPlaylist(QString playlistId)
{
    const HttpResponse response = co_await get(userItems() + u'/' + playlistId);
    const JsonReply reply(response.body);
    const QString owner = currentCredentials(config()) ? currentCredentials(config())->username : QString();
    // The body is the playlist item itself, so there is no "Items" list to unpack first.
    co_return embyPlaylistOf(reply.root(), owner, currentSectionId(), config().id(), m_dialect.isEmby);
}

QCoro::Task<PagedResult<Song>> MediaBrowserApi::fetchPlaylistSongs(PlaylistSongsQuery query)
{
    // sorts.first() below needs at least one criterion, so defaultSortCriteria() must not be
    // empty.
    const QList<SortCriterion> sorts = query.sorts.isEmpty() ? defaultSortCriteria() : query.sorts;
    // Filled by one of three requests; all of them answer with a song list that the same reader
    // handles at the end.
    HttpResponse response;
    if (m_dialect.isEmby) {
        // Each criterion adds its own fields, so album followed by title becomes
        // "Album,ParentIndexNumber,IndexNumber,SortName". There is one SortOrder for the whole
        // list, taken from the first criterion; the directions of later ones are not sent.
        QStringList sortBy;
        for (const SortCriterion& sort : sorts)
            sortBy.append(playlistSongSortText(sort.sort));
        const QueryItems parameters = {
            {QStringLiteral("Fields"),
             QStringLiteral("PrimaryImageAspectRatio,Overview,PremiereDate,ProductionYear,MediaSources,CanDelete")},
            {QStringLiteral("userId"), userId()},
            {QStringLiteral("ImageTypeLimit"), QStringLiteral("1")},
            {QStringLiteral("startIndex"), startIndex(query.page, query.pageSize)},
            {QStringLiteral("limit"), number(query.pageSize)},
            {QStringLiteral("SortBy"), sortBy.join(u',')},
            {QStringLiteral("SortOrder"), sortOrderFor(sorts.first(), serverType())},
            {QStringLiteral("ParentId"), query.playlistId}};
        response = co_await get(userItems(), parameters);
    } else if (m_dialect.randomPlaylistFromItems && sortsRandomly(sorts)) {
        // A random order has no fixed pages to step through, so neither start index nor page size
        // is sent: one request brings up to kRandomPlaylistSongs songs. The result still carries
        // the query's page and page size.
        const QueryItems parameters = {{QStringLiteral("ParentId"), query.playlistId},
                                       {QStringLiteral("SortBy"), QStringLiteral("Random")},
                                       {QStringLiteral("limit"), number(kRandomPlaylistSongs)},
                                       {QStringLiteral("fields"), QStringLiteral("Chapters")},
                                       {QStringLiteral("ExcludeLocationTypes"), QStringLiteral("Virtual")},
                                       {QStringLiteral("EnableTotalRecordCount"), QStringLiteral("false")},
                                       {QStringLiteral("CollapseBoxSetItems"), QStringLiteral("false")}};
        response = co_await get(userItems(), parameters);
    } else {
        // No sort is sent on this path, so the songs arrive in the order the server keeps for the
        // playlist, whatever sorts the query holds.
        const QueryItems parameters = {
            {QStringLiteral("fields"), QStringLiteral("SortName,CanDelete,MediaSources,DateCreated,CanDelete")},
            {QStringLiteral("userId"), userId()},
            {QStringLiteral("startIndex"), startIndex(query.page, query.pageSize)},
            {QStringLiteral("limit"), number(query.pageSize)}};
        response = co_await get(QStringLiteral("Playlists/") + query.playlistId + QStringLiteral("/Items"), parameters);
    }
    co_return itemsPage<Song>(response, query.page, query.pageSize, true, [this](JsonValue items) {
        return readEmbySongs(items, currentSectionId(), config().id(), m_dialect.isEmby);
    });
}

} // namespace vantelo
