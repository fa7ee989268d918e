/*
 * Turns a song list's source key into songs: one page to show, a fresh first page, or a play
 * queue. Loading a page needs the current server's client; the key then picks a dedicated loader
 * or a sort and filters that go through songsExt. Play all and the refresh of a playlist or the
 * favourites reuse that page loader, so a change there reaches them too. No state is kept here
 * between calls: page, keyword and filter arrive in a SongListSource copy, and the saved orders
 * are read from the settings each time.
 */
#include "library/lists/SourceSongs.h"

#include "core/settings/SettingsSections.h"
#include "core/storage/CachePaths.h"
#include "core/text/ByteSize.h"
#include "library/actions/ActionMessages.h"
#include "library/lists/DailyRecommendation.h"
#include "library/lists/DeviceSongs.h"
#include "library/lists/FolderContents.h"
#include "library/lists/ListRequests.h"
#include "library/playlists/PlaylistSongs.h"
#include "library/search/LibrarySearch.h"
#include "playback/service/PlayQueueBuilder.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"

#include <algorithm>

namespace vantelo {

namespace {

constexpr int kShuffleLimit = 500;

// How many songs "play all" reads again; 0: all of them.
int playAllLimit(const SongListSource& source, PlayMode playMode)
{
    // Shuffle is tested before the source key, so it also caps the lists named below: a shuffled
    // album asks for 500 songs, the same album in order for all of them.
    if (playMode == PlayMode::shuffle)
        return kShuffleLimit;
    static const QStringList unlimited{QStringLiteral("local_music"), QStringLiteral("starred_music"),
                                       QStringLiteral("album"),       QStringLiteral("artist_song"),
                                       QStringLiteral("suggest"),     QStringLiteral("search"),
                                       QStringLiteral("radio")};
    const QString& type = source.pageInfo.type;
    // The 0 travels as page size through loadSourceSongs into SongsRequest::count, where it means
    // every song.
    if (unlimited.contains(type))
        return 0;
    if (type == QLatin1String("song_list"))
        return source.hasRules ? kShuffleLimit : 0;
    return kShuffleLimit;
}

// What a source key adds to a songsExt request. The list's own keyword and filter go in front of
// these filters, and a random order goes in front of this sort.
struct SongListQuery {
    SortType sort;
    ListFilters filters;
    bool forceRemote = false;
};

// The songsExt lists: their sort and filters by source key.
std::optional<SongListQuery> songListQueryOf(SectionHolder<SortTypeSettings>& sortTypes, const SongListSource& source)
{
    const SortTypeSettings& sorts = sortTypes.get();
    const QString& type = source.pageInfo.type;
    const QString& id = source.pageInfo.id;
    if (type == QLatin1String("artist_song"))
        return SongListQuery{SortType::ratingDesc, {ListFilter{FilterType::artist, id}}};
    if (type == QLatin1String("all_music"))
        return SongListQuery{sorts.allSongSortType, {}};
    if (type == QLatin1String("starred_music"))
        return SongListQuery{sorts.starredSongSortType, {ListFilter{FilterType::favorite, true}}};
    if (type == QLatin1String("album"))
        return SongListQuery{sorts.albumSongSortType,
                             {ListFilter{FilterType::album, id}, ListFilter{FilterType::albumName, source.pageInfo.pageTitle}}};
    // Forced to the server because the local copy keeps no genres and would answer an empty list.
    if (type == QLatin1String("genre"))
        return SongListQuery{sorts.genreSortType, {ListFilter{FilterType::genre, id}}, true};
    return std::nullopt;
}

// A song list shows the songs of a folder page; its sub-folders are browsed elsewhere.
PagedResult<SongEntity> songsOfFolderPage(PagedResult<FolderItem> folder)
{
    PagedResult<SongEntity> songs;
    for (FolderItem& item : folder.items)
        if (SongEntity* song = std::get_if<SongEntity>(&item))
            songs.items.append(std::move(*song));
    // These are copied unchanged from the folder page, so they don't count the songs alone: a page
    // of size 1000 holding 40 sub-folders and 960 songs gives 960 items with pageSize still 1000.
    songs.total = folder.total;
    songs.page = folder.page;
    songs.pageSize = folder.pageSize;
    return songs;
}

} // namespace

QCoro::Task<std::optional<SourceSongsPage>> loadSourceSongs(const ServerRegistry& servers,
                                                            WeakRef<LibraryDatabase> database,
                                                            SettingsSections& settings, SongListSource source,
                                                            std::optional<qint64> page, std::optional<int> pageSize,
                                                            bool shuffle)
{
    // The record is a local of the coroutine and so is held through the awaits below, while client
    // is only a plain pointer obtained from it.
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return std::nullopt;
    QList<SortType> sorts;
    if (shuffle)
        sorts.append(SortType::random);
    ListFilters filters;
    // Only the test trims: a blank keyword adds no filter, while a keyword with spaces around it
    // is passed on as typed.
    if (!source.keyword.trimmed().isEmpty())
        filters.append(ListFilter{FilterType::keyword, source.keyword});
    if (source.filter)
        filters.append(*source.filter);
    const qint64 number = page.value_or(source.page);
    // An explicit 0 counts as a given size and wins over the source's own; play all relies on this
    // to ask for every song.
    const int size = pageSize.value_or(source.pageSize);
    const QString& type = source.pageInfo.type;

    if (type == QLatin1String("suggest")) {
        PagedResult<SongEntity> recommended = co_await dailyRecommendation(
            *client, database, qint64(settings.player.get().longAudioMinDuration) * 60,
            settings.dataFetch.get().suggestionSize,
            settings.dataFetch.get().suggestionListId, false, filters);
        co_return SourceSongsPage{std::move(recommended)};
    }
    if (type == QLatin1String("search")) {
        // The list's id is its keyword (none yet: an empty list); every page
        // is ranked as it lands.
        if (source.pageInfo.id.isEmpty())
            co_return SourceSongsPage{PagedResult<SongEntity>{}};
        LibrarySearchPage found =
            co_await searchLibraryPage(*client, database, source.pageInfo.id, SearchSection::songs, number);
        PagedResult<SongEntity> songs;
        songs.items = std::move(found.songs);
        songs.page = number;
        // Search pages have their own fixed size, so the requested size is not used and the answer
        // reports the one that applies.
        songs.pageSize = kSearchSongsPage;
        co_return SourceSongsPage{std::move(songs)};
    }
    if (type == QLatin1String("local_music")) {
        PagedResult<SongEntity> local =
            co_await deviceSongs(*client, database, filters, settings.sortType.get().localSongSortType,
                                 CachePaths::defaultDownloadDir(), CachePaths::songCacheDir(settings.transform));
        // Summed in 64 bits: 300 files of 10,000,000 bytes make 3,000,000,000, more than a 32-bit
        // int can hold.
        qint64 bytes = 0;
        for (const SongEntity& song : local.items)
            bytes += song.size;
        co_return SourceSongsPage{std::move(local), msg::totalSpaceOccupied.text().arg(formatByteSize(bytes, 2))};
    }
    if (type == QLatin1String("song_list")) {
        sorts.append(settings.sortType.get().songListSongSortType);
        PagedResult<SongEntity> songs = co_await songsInPlaylist(*client, database, source.pageInfo.id,
                                                                 source.pageInfo.pageTitle, size, sorts, number);
        co_return SourceSongsPage{std::move(songs)};
    }
    if (type == QLatin1String("folder")) {
        if (!source.pageInfo.id.trimmed().isEmpty())
            filters.append(ListFilter{FilterType::folder, source.pageInfo.id});
        const QList<SortType> folderSorts{settings.sortType.get().folderSortType};
        PagedResult<FolderItem> folder = co_await foldersExt(*client, database, filters, number, size, folderSorts);
        co_return SourceSongsPage{songsOfFolderPage(std::move(folder))};
    }
    // Keys not handled above end here. One that songListQueryOf doesn't know, such as "radio",
    // gives none, and buildListPlayQueue then stays with the songs already loaded.
    const std::optional<SongListQuery> query = songListQueryOf(settings.sortType, source);
    if (!query)
        co_return std::nullopt;
    SongsRequest request;
    request.count = size;
    request.page = number;
    request.filters = filters + query->filters;
    // The assignment also drops the request's default addTimeDesc. What remains is the saved order
    // alone, or random followed by the saved order when shuffling.
    request.sorts = sorts;
    request.sorts.append(query->sort);
    request.forceRemote = source.forceRemote || query->forceRemote;
    PagedResult<SongEntity> songs = co_await songsExt(*client, database, std::move(request));
    SongQueries queries(database);
    // The items are moved out and replaced by the list that comes back, so total, page and
    // pageSize stay as songsExt answered them.
    songs.items = co_await queries.attachLocalStates(std::move(songs.items));
    co_return SourceSongsPage{std::move(songs)};
}

QCoro::Task<std::optional<PagedResult<SongEntity>>> refreshListSource(const ServerRegistry& servers,
                                                                      WeakRef<LibraryDatabase> database,
                                                                      SettingsSections& settings,
                                                                      SongListSource source)
{
    const QString& type = source.pageInfo.type;
    if (type == QLatin1String("suggest")) {
        const ServerConfigPtr record = currentServerRecord(servers);
        MusicServerApi* client = record ? record->api() : nullptr;
        if (!client)
            co_return std::nullopt;
        // The new id is handed straight to the recommendation with the flag set to true, where
        // loadSourceSongs passes the saved id and false.
        const QString listId = renewSuggestionListId(settings.dataFetch, true);
        PagedResult<SongEntity> picked =
            co_await dailyRecommendation(*client, database, qint64(settings.player.get().longAudioMinDuration) * 60,
                                         settings.dataFetch.get().suggestionSize, listId, true);
        co_return picked;
    }
    if (type != QLatin1String("song_list") && type != QLatin1String("starred_music"))
        co_return std::nullopt;
    // A list already scrolled to page 4 would otherwise read page 4 again; its size, keyword and
    // filter are kept.
    source.page = 1;
    // The source is moved away here, and type refers into it, so type must not be read after this
    // call.
    std::optional<SourceSongsPage> first = co_await loadSourceSongs(servers, database, settings, std::move(source));
    if (!first)
        co_return std::nullopt;
    co_return std::move(first->songs);
}

QCoro::Task<std::optional<PlayQueue>> buildListPlayQueue(const ServerRegistry& servers,
                                                         WeakRef<LibraryDatabase> database,
                                                         SettingsSections& settings, QList<SongEntity> loaded,
                                                         SongListSource source, bool loadAll, std::optional<int> index, PlayMode playMode)
{
    if (loaded.isEmpty() && !loadAll)
        co_return std::nullopt;
    // Copied before any reload because the index only fits the order of the loaded songs. A
    // missing or out-of-range index gives no tapped song, and the search for it below is skipped.
    const std::optional<SongEntity> tapped =
        index && *index >= 0 && *index < loaded.size() ? std::optional<SongEntity>(loaded.at(*index)) : std::nullopt;
    QList<SongEntity> songs = loaded;
    int limit = 0;
    if (loadAll) {
        limit = playAllLimit(source, playMode);
        std::optional<SourceSongsPage> all =
            co_await loadSourceSongs(servers, database, settings, source, 1, limit, playMode == PlayMode::shuffle);
        // A reload that gives none or an empty page leaves the loaded songs in place, so play
        // still has something to work with.
        if (all && !all->songs.items.isEmpty())
            songs = std::move(all->songs.items);
    }
    int start = index.value_or(0);
    if (tapped) {
        // Matched by rowId since positions shift between loads: a song tapped at 7 may sit at 212
        // in the full list, and start then becomes 212. If it had to be prepended, start is 0.
        auto found = std::find_if(songs.cbegin(), songs.cend(),
                                  [&](const SongEntity& song) { return song.rowId == tapped->rowId; });
        if (found == songs.cend()) {
            songs.prepend(*tapped);
            found = songs.cbegin();
            // A random load may miss the tapped song; it takes the last place so the limit still holds.
            if (limit > 0 && songs.size() > limit)
                songs.resize(limit);
        }
        start = int(found - songs.cbegin());
    }
    // Reached with no songs when nothing was loaded and the reload brought nothing either.
    if (songs.isEmpty())
        co_return std::nullopt;
    std::optional<PlayQueue> queue =
        co_await buildPlayQueue(database, settings.player, songs, source.pageInfo, playMode, start);
    co_return queue;
}

} // namespace vantelo
