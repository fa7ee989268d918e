/*
 * Reads the station's library: songs, albums, artists, genres, folders, playlists, lyrics and
 * search results. A fetch method turns its query into parameters, sends them with callApi and
 * gives the reply's list to a reader. Callers hold ids while the station filters by name, so
 * albumNameOf and artistNameOf look into m_names first and, on a miss, list everything to fill it.
 * That works because the list methods note what they read, through notedPage or directly. Random
 * order is made here from a random offset, with a shuffle added for playlists.
 */
#include "server/audio_station/AudioStationApi.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "server/audio_station/AudioStationReplies.h"
#include "server/readers/AudioStationReaders.h"
#include "server/records/ServerConfig.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

namespace vantelo {

namespace {

const QString kStationSongApi = QStringLiteral("SYNO.AudioStation.Song");
const QString kStationSearchApi = QStringLiteral("SYNO.AudioStation.Search");
const QString kStationPlaylistApi = QStringLiteral("SYNO.AudioStation.Playlist");
const QString kStationSongParts = QStringLiteral("song_tag,song_audio,song_rating");
const QString kStationLyricsPlugin = QStringLiteral("AudioStation API");
// The station's largest useful count: what "all songs of an album" asks for.
constexpr qint64 kStationAllSongs = 100000;
// Lyrics candidates a search asks for.
constexpr int kStationLyricsCandidates = 10;
// The distance fetchArtist gives to a name that does not hold the asked one. It has to exceed real
// differences in length, so that such an artist is chosen only when no name matches.
constexpr qint64 kStationNoMatch = 99999;

QString stationNumber(qint64 value) { return QString::number(value); }

QueryItems stationLibraryAll() { return {{QStringLiteral("library"), QStringLiteral("all")}}; }

QueryItems stationSort(const QString& sortBy, const QString& direction)
{
    return {{QStringLiteral("sort_by"), sortBy}, {QStringLiteral("sort_direction"), direction}};
}

QueryItems stationSortOf(const SortCriterion& criterion)
{
    return stationSort(sortKeyFor(criterion.sort, MusicServerType::audioStation),
                       sortOrderFor(criterion, MusicServerType::audioStation));
}

// Without a limit the parameter is left out, which asks for everything from `offset` on. A limit
// of 0 is not the same: it would be sent as "0".
QueryItems stationWindow(qint64 offset, std::optional<qint64> limit)
{
    QueryItems window = {{QStringLiteral("offset"), stationNumber(offset)}};
    if (limit)
        window.emplaceBack(QStringLiteral("limit"), stationNumber(*limit));
    return window;
}

// Items of a reply's list; an absent list is an empty one.
template<typename T, typename ReadAll>
QList<T> stationItems(const JsonReply& reply, std::initializer_list<std::string_view> path, ReadAll readAll)
{
    const std::optional<JsonValue> list = stationDataAt(reply, path);
    if (!list)
        return {};
    return readableItems(readAll(*list));
}

template<typename T>
PagedResult<T> stationPage(QList<T> items, std::optional<qint64> total, qint64 page, qint64 pageSize)
{
    return PagedResult<T>{std::move(items), total, page, pageSize};
}

// One page of a list reply: the items under `list` and the count under
// `total`; the empty page when the station does not list the API.
template<typename T, typename ReadAll>
PagedResult<T> stationPageOf(const std::optional<JsonReply>& reply, std::string_view list, std::string_view total,
                             qint64 page, qint64 pageSize, ReadAll readAll)
{
    // The total stays unset here, so a caller can tell an API that is not listed from an answered
    // call, whose total comes from stationCount.
    if (!reply)
        return stationPage<T>({}, std::nullopt, page, pageSize);
    return stationPage(stationItems<T>(*reply, {list}, readAll), stationCount(*reply, {total}), page, pageSize);
}

// One random criterion anywhere in the list makes the whole request random, whatever the others
// say.
bool stationRandom(const QList<SortCriterion>& sorts)
{
    return std::any_of(sorts.begin(), sorts.end(), [](const SortCriterion& c) { return c.sort == Sort::random; });
}

// The first sort that is not random; none when only random ones were given.
std::optional<SortCriterion> stationOrdered(const QList<SortCriterion>& sorts)
{
    // No sorts at all mean Sort::recentAdd, whereas a list of only random ones gives none. Callers
    // then fall back to the title, so that offsets count along a fixed order.
    const QList<SortCriterion> given = sorts.isEmpty() ? QList<SortCriterion>{{Sort::recentAdd, true}} : sorts;
    for (const SortCriterion& criterion : given) {
        if (criterion.sort != Sort::random)
            return criterion;
    }
    return std::nullopt;
}

} // namespace

// ---- names behind ids

QCoro::Task<std::optional<QString>> AudioStationApi::albumNameOf(QString albumId)
{
    // The names usually come from pages read earlier; only an unknown id costs a request.
    if (const auto name = m_names.albumName(albumId))
        co_return name;
    // Page size 0 leads albumList to offset 0 and no limit, that is, to all albums. The returned
    // page is dropped: what counts is that albumList notes the names in m_names on the way.
    AlbumsQuery all;
    all.page = 1;
    all.pageSize = 0;
    co_await albumList(std::move(all), std::nullopt);
    // A second miss means the station has no such album. The miss is not recorded here, so asking
    // for the same id again lists the albums again.
    co_return m_names.albumName(albumId);
}

// Works like albumNameOf: page 1 with size 0 lists all artists, and artistList notes their names
// before the second lookup.
QCoro::Task<std::optional<QString>> AudioStationApi::artistNameOf(QString artistId)
{
    if (const auto name = m_names.artistName(artistId))
        co_return name;
    co_await artistList(QueryItems(), 1, 0);
    co_return m_names.artistName(artistId);
}

// ---- songs

QCoro::Task<PagedResult<Song>> AudioStationApi::songList(QueryItems filters, QList<SortCriterion> sorts, qint64 offset,
                                                         std::optional<qint64> limit, qint64 page, qint64 pageSize)
{
    // `offset` and `limit` alone decide what is fetched; `page` and `pageSize` are only written
    // into the result. fetchSongs needs this split, because a random window does not lie at the
    // place of the asked page.
    const std::optional<SortCriterion> sort = stationOrdered(sorts);
    QueryItems parameters = stationLibraryAll();
    parameters.emplaceBack(QStringLiteral("additional"), kStationSongParts);
    parameters += sort ? stationSortOf(*sort) : stationSort(QStringLiteral("title"), QStringLiteral("ASC"));
    parameters += stationWindow(offset, limit);
    parameters += filters;
    const std::optional<JsonReply> reply =
        co_await callApi(kStationSongApi, QStringLiteral("list"), QStringLiteral("3"), parameters);
    co_return notedPage(stationPageOf<Song>(reply, "songs", "total", page, pageSize, [this](JsonValue list) {
        return readAudioStationSongs(list, config().id());
    }));
}

// Ids become name filters first, then the window is worked out, then songList fetches it. Errors
// while fetching are logged and passed on, but an id without a name gives an empty page.
QCoro::Task<PagedResult<Song>> AudioStationApi::fetchSongs(SongsQuery query)
{
    const auto empty = stationPage<Song>({}, std::nullopt, query.page, query.pageSize);
    QueryItems filters;
    if (query.artistId) {
        // An unknown id has to end the call. Merely leaving out the filter would return songs of
        // every artist.
        const std::optional<QString> name = co_await artistNameOf(*query.artistId);
        if (!name)
            co_return empty;
        filters.emplaceBack(QStringLiteral("album_artist"), *name);
    }
    if (query.albumId) {
        // The same rule as for the artist: without a name there is no album filter, and the result
        // would be too wide.
        const std::optional<QString> name = co_await albumNameOf(*query.albumId);
        if (!name)
            co_return empty;
        filters.emplaceBack(QStringLiteral("album"), *name);
    }
    // Favorites are the songs rated 5, so with favoritesOnly set a separately asked rating is
    // ignored.
    if (query.favoritesOnly)
        filters.emplaceBack(QStringLiteral("rating_filter"), stationNumber(5));
    else if (query.rating)
        filters.emplaceBack(QStringLiteral("rating_filter"), stationNumber(qint64(*query.rating)));
    if (query.keyword)
        filters.emplaceBack(QStringLiteral("filter"), *query.keyword);
    if (query.genreId)
        filters.emplaceBack(QStringLiteral("genre"), *query.genreId);

    // Page 3 with 50 songs a page gives start 100 and end 150. The cast comes before the
    // multiplication, so large products do not overflow int. A page size of 0 makes start and end
    // equal, and the call below then sends no limit.
    qint64 start = qint64(query.page - 1) * query.pageSize;
    qint64 end = qint64(query.page) * query.pageSize;
    try {
        if (query.random || stationRandom(query.sorts)) {
            // One song first, for the total; then a window at a random place.
            const PagedResult<Song> probe = co_await songList(filters, query.sorts, 0, qint64(1), 1, 1);
            const qint64 total = probe.total.value_or(0);
            // Only a library larger than one page gets a random place; a smaller one keeps the
            // window of the asked page. The query's filters apply to the probe as well, so the
            // total counts just the songs that match.
            if (total > query.pageSize) {
                // With 120 songs and a page size of 50, start falls between 0 and 69, so the
                // window stays inside the list. Inside the window the songs keep the station's
                // order.
                start = QRandomGenerator::global()->bounded(total - query.pageSize);
                end = start + query.pageSize;
            }
        }
        co_return co_await songList(filters, query.sorts, start,
                                    end > start ? std::optional<qint64>(end - start) : std::nullopt, query.page,
                                    query.pageSize);
    } catch (const std::exception&) {
        // Logged, then passed on: an empty page would read as a songless
        // library and end a forced sync "complete".
        logDebug(QStringLiteral("failed to load songs: ") + errorText(std::current_exception()));
        throw;
    }
}

// The whole album comes in one reply: no offset is sent and the limit is the fixed large one.
// `page` and `pageSize` do not steer the request and are only carried into the result.
QCoro::Task<PagedResult<Song>> AudioStationApi::fetchAlbumSongs(QString albumId, int pageSize, int page)
{
    const std::optional<QString> name = co_await albumNameOf(albumId);
    if (!name)
        co_return stationPage<Song>({}, std::nullopt, page, pageSize);
    QueryItems parameters = {{QStringLiteral("limit"), stationNumber(kStationAllSongs)}};
    parameters += stationLibraryAll();
    parameters.emplaceBack(QStringLiteral("album"), *name);
    parameters.emplaceBack(QStringLiteral("additional"), kStationSongParts);
    parameters += stationSort(QStringLiteral("title"), QStringLiteral("ASC"));
    const std::optional<JsonReply> reply =
        co_await callApi(kStationSongApi, QStringLiteral("list"), QStringLiteral("3"), parameters, true);
    co_return notedPage(stationPageOf<Song>(reply, "songs", "total", page, pageSize, [this](JsonValue list) {
        return readAudioStationSongs(list, config().id());
    }));
}

// Asks by id and so needs no name lookup. An API that is not listed and a reply without songs both
// give none.
QCoro::Task<std::optional<Song>> AudioStationApi::fetchSong(QString songId)
{
    QueryItems parameters = stationLibraryAll();
    parameters.emplaceBack(QStringLiteral("id"), songId);
    parameters.emplaceBack(QStringLiteral("additional"), kStationSongParts);
    const std::optional<JsonReply> reply =
        co_await callApi(kStationSongApi, QStringLiteral("getinfo"), QStringLiteral("3"), parameters, true);
    if (!reply)
        co_return std::nullopt;
    QList<Song> songs = stationItems<Song>(*reply, {"songs"}, [this](JsonValue list) {
        return readAudioStationSongs(list, config().id());
    });
    if (songs.isEmpty())
        co_return std::nullopt;
    co_return songs.first();
}

// Takes the song's own lyrics when there are some and otherwise searches by title and artist.
// Errors of the first call reach the caller; those of the search are logged and give an empty
// list, since candidates are only an extra.
QCoro::Task<QList<LyricsInfo>> AudioStationApi::fetchLyrics(Song song)
{
    QueryItems ofSong = {{QStringLiteral("id"), song.id}};
    const std::optional<JsonReply> reply = co_await callApi(QStringLiteral("SYNO.AudioStation.Lyrics"),
                                                            QStringLiteral("getlyrics"), QStringLiteral("2"), ofSong);
    if (!reply)
        co_return QList<LyricsInfo>();
    const QString lyrics = stationText(*reply, {"lyrics"}).value_or(QString());
    // Several artists become one text, "A" and "B" giving "A/B", which serves both as the shown
    // artist and as the search term.
    const QString artist = song.artists.join(u'/');
    // Trimming is only for the test: lyrics of nothing but white space count as none, while real
    // lyrics are passed on unchanged.
    if (!lyrics.trimmed().isEmpty())
        co_return QList<LyricsInfo>{{song.title, artist, song.id, kStationLyricsPlugin, lyrics}};

    QList<LyricsInfo> found;
    try {
        const QueryItems parameters = {{QStringLiteral("title"), song.title},
                                       {QStringLiteral("artist"), artist},
                                       {QStringLiteral("limit"), stationNumber(kStationLyricsCandidates)},
                                       {QStringLiteral("additional"), QStringLiteral("full_lyrics")}};
        const std::optional<JsonReply> search = co_await callApi(QStringLiteral("SYNO.AudioStation.LyricsSearch"),
                                                                   QStringLiteral("searchlyrics"), QStringLiteral("2"),
                                                                   parameters);
        // Without a reply there is no list, and the empty result is returned without an error.
        const std::optional<JsonValue> list = search ? stationDataAt(*search, {"lyrics"}) : std::nullopt;
        simdjson::dom::array entries;
        if (list && list->get_array().get(entries) == simdjson::SUCCESS) {
            QSet<QString> seen;
            for (JsonValue entry : entries) {
                // A field that is absent or no text becomes an empty text, so a candidate is not
                // lost for lack of a title or plugin name.
                auto text = [&](const char* pointer) {
                    std::string_view value;
                    return entry.at_pointer(pointer).get_string().get(value) == simdjson::SUCCESS
                               ? json::toQString(value)
                               : QString();
                };
                const QString id = text("/id");
                // The first candidate of an id wins. Those without an id share the empty one, so
                // just one of them is kept.
                if (seen.contains(id))
                    continue;
                seen.insert(id);
                found.append(LyricsInfo{text("/title"), text("/artist"), id, text("/plugin"),
                                        text("/additional/full_lyrics")});
            }
        }
    } catch (const std::exception&) {
        logDebug(QStringLiteral("failed to search lyrics: ") + errorText(std::current_exception()));
        co_return QList<LyricsInfo>();
    }
    co_return found;
}

// ---- albums

QCoro::Task<PagedResult<Album>> AudioStationApi::albumList(AlbumsQuery query, std::optional<QString> artistName)
{
    // Only the first criterion is used. Unlike songList, which passes over random ones, this takes
    // it as it is.
    const SortCriterion sort = query.sorts.isEmpty() ? SortCriterion{Sort::recentAdd, true} : query.sorts.first();
    QueryItems parameters = stationSortOf(sort);
    parameters += stationLibraryAll();
    parameters.emplaceBack(QStringLiteral("additional"), QStringLiteral("avg_rating"));
    // Page 2 with 30 albums a page asks for offset 30 and limit 30. Page size 0 gives offset 0 and
    // no limit, which albumNameOf and fetchAlbum use to get everything.
    parameters += stationWindow(qint64(query.page - 1) * query.pageSize,
                                query.pageSize > 0 ? std::optional<qint64>(query.pageSize) : std::nullopt);
    // The filter comes from the parameter; query.artistId is not looked at here, so a caller has
    // to turn the id into a name first, as fetchAlbums does.
    if (artistName)
        parameters.emplaceBack(QStringLiteral("artist"), *artistName);
    if (query.keyword)
        parameters.emplaceBack(QStringLiteral("filter"), *query.keyword);
    if (query.genreId)
        parameters.emplaceBack(QStringLiteral("genre"), *query.genreId);
    const std::optional<JsonReply> reply = co_await callApi(QStringLiteral("SYNO.AudioStation.Album"), QStringLiteral("list"), QStringLiteral("3"), parameters);
    co_return notedPage(stationPageOf<Album>(reply, "albums", "total", query.page, query.pageSize,
                                             [this](JsonValue list) { return readAudioStationAlbums(list, config().id()); }));
}

QCoro::Task<PagedResult<Album>> AudioStationApi::fetchAlbums(AlbumsQuery query)
{
    const auto empty = stationPage<Album>({}, std::nullopt, query.page, query.pageSize);
    // The station keeps no play history to sort by.
    if (std::any_of(query.sorts.begin(), query.sorts.end(), [](const SortCriterion& c) {
            return c.sort == Sort::recentPlay || c.sort == Sort::oftenPlay;
        }))
        co_return empty;
    std::optional<QString> artist;
    if (query.artistId) {
        // An unknown artist ends in the empty page, because albumList without a name would list
        // the albums of all artists.
        artist = co_await artistNameOf(*query.artistId);
        if (!artist)
            co_return empty;
    }
    co_return co_await albumList(std::move(query), std::move(artist));
}

// Finds the album by filtering the list with its name and then comparing ids. If the name is not
// known yet, albumNameOf lists all albums first, so one call may send two list requests.
QCoro::Task<std::optional<Album>> AudioStationApi::fetchAlbum(QString albumId)
{
    const std::optional<QString> name = co_await albumNameOf(albumId);
    if (!name)
        co_return std::nullopt;
    AlbumsQuery query;
    // With size 0 the offset is 0 whatever page the query holds, and no limit is sent. A limit
    // could cut off the wanted album behind others whose names also match.
    query.pageSize = 0;
    query.keyword = *name;
    const PagedResult<Album> found = co_await albumList(std::move(query), std::nullopt);
    // The filter matches parts of names: the album is the one of this id.
    for (const Album& album : found.items) {
        if (album.id == albumId)
            co_return album;
    }
    co_return std::nullopt;
}

// ---- artists

QCoro::Task<PagedResult<Artist>> AudioStationApi::artistList(QueryItems filters, qint64 page, qint64 pageSize)
{
    // Serves filtered pages for fetchArtists and complete lists for artistNameOf and fetchArtist.
    // The caller's filters are added as they are.
    QueryItems parameters = stationLibraryAll();
    parameters.emplaceBack(QStringLiteral("additional"), QStringLiteral("avg_rating"));
    parameters += stationSort(QStringLiteral("name"), QStringLiteral("ASC"));
    // Page size 0 drops the limit, and the offset is then 0 for any page.
    parameters += stationWindow((page - 1) * pageSize, pageSize > 0 ? std::optional<qint64>(pageSize) : std::nullopt);
    parameters += filters;
    const std::optional<JsonReply> reply = co_await callApi(QStringLiteral("SYNO.AudioStation.Artist"), QStringLiteral("list"), QStringLiteral("3"), parameters);
    co_return notedPage(stationPageOf<Artist>(reply, "artists", "total", page, pageSize, [this](JsonValue list) {
        return readAudioStationArtists(list, config().id());
    }));
}

// A keyword or a genre goes through artistList; a plain listing goes through the search API.
QCoro::Task<PagedResult<Artist>> AudioStationApi::fetchArtists(ArtistsQuery query)
{
    if (query.keyword || query.genreId) {
        QueryItems filters;
        if (query.keyword)
            filters.emplaceBack(QStringLiteral("filter"), *query.keyword);
        if (query.genreId)
            filters.emplaceBack(QStringLiteral("genre"), *query.genreId);
        co_return co_await artistList(std::move(filters), query.page, query.pageSize);
    }
    // Without a filter the search lists every artist, the fastest way the station has.
    QueryItems parameters = {{QStringLiteral("keyword"), QString()}};
    parameters += stationSort(QStringLiteral("title"), QStringLiteral("ASC"));
    parameters += stationLibraryAll();
    parameters += stationWindow(qint64(query.page - 1) * query.pageSize, qint64(query.pageSize));
    const std::optional<JsonReply> reply =
        co_await callApi(kStationSearchApi, QStringLiteral("list"), QStringLiteral("1"), parameters);
    // The reply of the search API can hold artists, albums and songs, so the count of the artists
    // has a name of its own, "artistTotal".
    co_return notedPage(stationPageOf<Artist>(reply, "artists", "artistTotal", query.page, query.pageSize,
                                              [this](JsonValue list) { return readAudioStationArtists(list, config().id()); }));
}

// Turns the id into a name, filters the artists by it and takes the best match by name. The ids of
// the artists found are not compared, unlike in fetchAlbum.
QCoro::Task<std::optional<Artist>> AudioStationApi::fetchArtist(QString artistId)
{
    const std::optional<QString> name = co_await artistNameOf(artistId);
    if (!name)
        co_return std::nullopt;
    QueryItems byName = {{QStringLiteral("filter"), *name}};
    const PagedResult<Artist> found = co_await artistList(std::move(byName), 1, 0);
    if (found.items.isEmpty())
        co_return std::nullopt;
    // The closest name: the shortest that holds the asked one.
    const Artist* closest = nullptr;
    qint64 closestDistance = 0;
    for (const Artist& artist : found.items) {
        // Asked for "Sun", the name "Sunset" is 3 away and "Sun" itself 0, so "Sun" wins. The
        // comparison heeds case: "sundown" does not hold "Sun" and gets 99999.
        const qint64 distance = !name->isEmpty() && artist.name.contains(*name)
                                    ? std::abs(qint64(artist.name.size()) - qint64(name->size()))
                                    : kStationNoMatch;
        // The first artist is always taken, so `closest` is set after one round. The strict
        // comparison keeps the earlier of two equally close names.
        if (!closest || distance < closestDistance) {
            closest = &artist;
            closestDistance = distance;
        }
    }
    // Cannot be null, as the list is not empty here. If no name held the asked one, this is the
    // first artist of the list.
    co_return *closest;
}

// ---- genres, folders and search

QCoro::Task<QList<Genre>> AudioStationApi::fetchGenres()
{
    // No limit is sent, so the genres come in one reply.
    QueryItems parameters = {{QStringLiteral("offset"), stationNumber(0)}};
    parameters += stationSort(QStringLiteral("name"), QStringLiteral("ASC"));
    const std::optional<JsonReply> reply = co_await callApi(QStringLiteral("SYNO.AudioStation.Genre"), QStringLiteral("list"), QStringLiteral("3"), parameters);
    QList<Genre> genres;
    const std::optional<JsonValue> list = reply ? stationDataAt(*reply, {"genres"}) : std::nullopt;
    simdjson::dom::array entries;
    if (list && list->get_array().get(entries) == simdjson::SUCCESS) {
        QSet<QString> seen;
        for (JsonValue entry : entries) {
            std::string_view name;
            // An entry without a text name is passed over, since the name is all that is read from
            // it.
            if (entry.at_key("name").get_string().get(name) != simdjson::SUCCESS)
                continue;
            const QString text = json::toQString(name);
            // The name is also what fetchSongs and the lists send as the genre filter, so a second
            // entry of the same name would lead to the same songs.
            if (seen.contains(text))
                continue;
            seen.insert(text);
            genres.append(newGenre(text, text, QStringLiteral("default"), serverTypeName(MusicServerType::audioStation)));
        }
    }
    // Orders by the key newGenre sets, which may differ from the station's order by name. The
    // stable sort leaves genres with equal keys in the order they came.
    std::stable_sort(genres.begin(), genres.end(),
                     [](const Genre& a, const Genre& b) { return a.sortKey < b.sortKey; });
    co_return genres;
}

// Lists one page of a folder, with subfolders and songs mixed in the order the station sends. Each
// entry's "type" decides how it is read.
QCoro::Task<PagedResult<FolderEntry>> AudioStationApi::fetchFolder(FolderQuery query)
{
    QueryItems parameters = {{QStringLiteral("limit"), stationNumber(query.pageSize)},
                             {QStringLiteral("offset"), stationNumber(qint64(query.page - 1) * query.pageSize)}};
    parameters += stationLibraryAll();
    parameters.emplaceBack(QStringLiteral("additional"), kStationSongParts);
    // The empty list is handled apart, because stationOrdered would turn it into Sort::recentAdd;
    // a folder without a given order is listed by title.
    const std::optional<SortCriterion> sort = query.sorts.isEmpty() ? std::nullopt : stationOrdered(query.sorts);
    parameters += sort ? stationSortOf(*sort) : stationSort(QStringLiteral("title"), QStringLiteral("ASC"));
    if (query.folderId)
        parameters.emplaceBack(QStringLiteral("id"), *query.folderId);
    const std::optional<JsonReply> reply = co_await callApi(QStringLiteral("SYNO.AudioStation.Folder"), QStringLiteral("list"), QStringLiteral("2"), parameters);
    PagedResult<FolderEntry> page{{}, std::nullopt, query.page, query.pageSize};
    if (!reply)
        co_return page;
    page.total = stationCount(*reply, {"total"});
    const std::optional<JsonValue> list = stationDataAt(*reply, {"items"});
    simdjson::dom::array entries;
    if (!list || list->get_array().get(entries) != simdjson::SUCCESS)
        co_return page;
    qint64 position = 0;
    // Entries with no type or another one are left out, while the total stays the station's count.
    // A page may therefore hold fewer items than were asked for without being the last.
    for (JsonValue entry : entries) {
        std::string_view type;
        if (entry.at_key("type").get_string().get(type) != simdjson::SUCCESS)
            continue;
        if (type == "folder") {
            auto text = [&](const char* key) {
                std::string_view value;
                return entry.at_key(key).get_string().get(value) == simdjson::SUCCESS ? json::toQString(value)
                                                                                     : QString();
            };
            bool personal = false;
            // A flag that is absent or no boolean counts as false, and the folder is still listed.
            if (entry.at_key("is_personal").get_bool().get(personal) != simdjson::SUCCESS)
                personal = false;
            // A personal folder titled "Music" is shown as "Music (home)".
            const QString title = text("title") + (personal ? QStringLiteral(" (home)") : QString());
            page.items.append(ServerFolder{serverTypeName(MusicServerType::audioStation), text("id"), title, text("path")});
        } else if (type == "file") {
            // A song that cannot be read is logged and left out; without this handler it would
            // cost the caller the whole folder page.
            try {
                page.items.append(audioStationSongFromJson(entry, position, config().id()));
            } catch (const ReplyReadError& error) {
                logWarning(QStringLiteral("读取文件夹歌曲失败: ") + QString::fromUtf8(error.what()));
            }
            // Counts files and not folders. It also advances for a song that could not be read, so
            // the songs after it keep their positions. The count starts at 0 on each page.
            ++position;
        }
    }
    co_return page;
}

// One request brings artists, albums and songs together, sorted by title. There is no paging: the
// call starts at offset 0 with a limit of 500.
QCoro::Task<SearchResult> AudioStationApi::fetchSearch(SearchQuery query)
{
    QueryItems parameters = {{QStringLiteral("limit"), stationNumber(500)}, {QStringLiteral("offset"), stationNumber(0)}};
    parameters += stationLibraryAll();
    parameters.emplaceBack(QStringLiteral("keyword"), query.keyword);
    parameters += stationSort(QStringLiteral("title"), QStringLiteral("ASC"));
    parameters.emplaceBack(QStringLiteral("additional"), kStationSongParts);
    const std::optional<JsonReply> reply =
        co_await callApi(kStationSearchApi, QStringLiteral("list"), QStringLiteral("1"), parameters);
    SearchResult result;
    if (!reply)
        co_return result;
    const QString& serverId = config().id();
    result.artists = stationItems<Artist>(*reply, {"artists"},
                                          [&](JsonValue list) { return readAudioStationArtists(list, serverId); });
    result.albums = stationItems<Album>(*reply, {"albums"},
                                        [&](JsonValue list) { return readAudioStationAlbums(list, serverId); });
    result.songs = stationItems<Song>(*reply, {"songs"},
                                      [&](JsonValue list) { return readAudioStationSongs(list, serverId); });
    // The lists do not pass through notedPage, so their names are noted here. Opening an album or
    // artist from the search then needs no full listing to find its name.
    m_names.note(result.artists);
    m_names.note(result.albums);
    m_names.note(result.songs);
    co_return result;
}

// ---- playlists

QCoro::Task<PagedResult<Playlist>> AudioStationApi::fetchPlaylists(int pageSize)
{
    // The result is always page 1. A page size of 0 or less sends no limit and so asks for all
    // playlists.
    QueryItems parameters = stationLibraryAll();
    parameters += stationWindow(0, pageSize > 0 ? std::optional<qint64>(pageSize) : std::nullopt);
    const std::optional<JsonReply> reply =
        co_await callApi(kStationPlaylistApi, QStringLiteral("list"), QStringLiteral("2"), parameters, true);
    const ServerCredentials* credentials = currentCredentials(config());
    // The login name is handed to the reader as the owner; without credentials it is empty.
    const QString owner = credentials ? credentials->username : QString();
    co_return stationPageOf<Playlist>(reply, "playlists", "total", 1, pageSize, [&](JsonValue list) {
        return readAudioStationPlaylists(list, owner, config().id());
    });
}

// One "getinfo" call gives the playlist's record, a window of its songs and the total.
// fetchPlaylist uses the record, fetchPlaylistSongs the songs and the total, and
// sendUpdatePlaylist the songs with their positions.
QCoro::Task<AudioStationApi::PlaylistWindow> AudioStationApi::playlistWindow(QString playlistId, qint64 offset,
                                                                             qint64 limit)
{
    QueryItems parameters = stationLibraryAll();
    parameters.emplaceBack(QStringLiteral("id"), playlistId);
    parameters.emplaceBack(QStringLiteral("additional"),
                           QStringLiteral("songs_song_tag,songs_song_audio,songs_song_rating"));
    parameters.emplaceBack(QStringLiteral("sort_direction"), QStringLiteral("ASC"));
    parameters += {{QStringLiteral("limit"), stationNumber(limit)}, {QStringLiteral("offset"), stationNumber(offset)}};
    const std::optional<JsonReply> reply =
        co_await callApi(kStationPlaylistApi, QStringLiteral("getinfo"), QStringLiteral("2"), parameters, true);
    PlaylistWindow window;
    const std::optional<JsonValue> first = reply ? stationDataAt(*reply, {"playlists"}) : std::nullopt;
    simdjson::dom::array playlists;
    // An API that is not listed, a reply without the list and an empty list all give a window
    // without a playlist, with no songs and a total of 0. The size check has to come before the
    // first element is taken.
    if (!first || first->get_array().get(playlists) != simdjson::SUCCESS || playlists.size() == 0)
        co_return window;
    const JsonValue playlist = playlists.at(0);
    const ServerCredentials* credentials = currentCredentials(config());
    window.playlist = audioStationPlaylistOf(playlist, credentials ? credentials->username : QString(), config().id());
    // The total covers the whole playlist, not just the window, and stays 0 when the reply has
    // none.
    int64_t total = 0;
    if (playlist.at_pointer("/additional/songs_total").get_int64().get(total) == simdjson::SUCCESS)
        window.songTotal = total;
    // Set from the total, since the window may hold a single song. The access is valid because the
    // playlist was assigned just above.
    window.playlist->songCount = window.songTotal;
    JsonValue songs;
    if (playlist.at_pointer("/additional/songs").get(songs) == simdjson::SUCCESS && songs.is_array()) {
        // With offset 20 the first three songs get the removal ids "20", "21" and "22".
        // stationRemovedRun reads these numbers back when entries are removed.
        window.songs = readableItems(readAudioStationSongs(songs, config().id()));
        // Entries are addressed by their place in the playlist.
        for (qsizetype i = 0; i < window.songs.size(); ++i)
            window.songs[i].removeId = stationNumber(offset + i);
    }
    m_names.note(window.songs);
    co_return window;
}

// A limit of 1 keeps the reply small: the songs are not used, and the song count comes from the
// total.
QCoro::Task<std::optional<Playlist>> AudioStationApi::fetchPlaylist(QString playlistId)
{
    const PlaylistWindow window = co_await playlistWindow(std::move(playlistId), 0, 1);
    co_return window.playlist;
}

// A plain request reads the asked page. A random one ignores the page number for the window and
// needs two calls, the first only for the total.
QCoro::Task<PagedResult<Song>> AudioStationApi::fetchPlaylistSongs(PlaylistSongsQuery query)
{
    qint64 offset = qint64(query.page - 1) * query.pageSize;
    const bool random = stationRandom(query.sorts);
    if (random) {
        const PlaylistWindow probe = co_await playlistWindow(query.playlistId, 0, 1);
        // With 80 songs and a page size of 30 the offset falls between 0 and 49. A playlist that
        // fits in one page starts at 0 and is returned whole.
        offset = probe.songTotal > query.pageSize ? QRandomGenerator::global()->bounded(probe.songTotal - query.pageSize)
                                                  : 0;
    }
    PlaylistWindow window = co_await playlistWindow(query.playlistId, offset, query.pageSize);
    // A window alone would still be a run in playlist order, so it is shuffled too. The removal
    // ids were set before this, so each song still names its real place in the playlist.
    if (random)
        std::shuffle(window.songs.begin(), window.songs.end(), *QRandomGenerator::global());
    co_return stationPage(std::move(window.songs), window.songTotal, query.page, query.pageSize);
}

} // namespace vantelo
