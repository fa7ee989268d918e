/*
 * Keeps a random pick of songs for the day by marking them in the database with a list id.
 * renewSuggestionListId makes and saves the id, which begins with the day; dailyRecommendation
 * takes an id and reads the songs marked with it. When too few are found, or a new pick is forced,
 * it clears the marks, picks through songsExt, marks the picked songs and reads them back.
 */
#include "library/lists/DailyRecommendation.h"

#include "core/settings/SettingsSections.h"
#include "core/text/RandomText.h"
#include "core/time/Clock.h"
#include "library/lists/ListRequests.h"
#include "model/lists/SongFilter.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "store/db/SongQueries.h"

namespace vantelo {

QString renewSuggestionListId(SectionHolder<DataFetchSettings>& dataFetch, bool force)
{
    DataFetchSettings& settings = dataFetch.get();
    const QString today = Clock::instance().now().toString(QStringLiteral("yyyy-MM-dd"));
    // The day at the front of the id is its expiry: yesterday's id, or an empty one, does not
    // start with today's text and is replaced.
    if (force || !settings.suggestionListId.startsWith(today)) {
        settings.suggestionListId = today + QLatin1Char(' ') + randomAlphanumeric(9);
        saveSection(dataFetch);
    }
    return settings.suggestionListId;
}

QCoro::Task<PagedResult<SongEntity>> dailyRecommendation(WeakRef<MusicServerApi> client,
                                                         WeakRef<LibraryDatabase> database,
                                                         qint64 maxDurationSeconds, int size, QString listId,
                                                         bool force, ListFilters filters)
{
    SongQueries songs(database);
    const QString serverId = client->config().id();
    const std::optional<QString> section = client->config().selectedSectionKey;
    QList<SongEntity> marked = co_await songs.queryDailyRecommendedSongs(listId, serverId, section);
    if (marked.size() < size || force) {
        // The old marks go first; with `force` and an unchanged `listId` the earlier songs would
        // otherwise be read back among the new ones.
        co_await songs.clearRecommendDates(section, serverId);
        SongsRequest pick;
        pick.count = size;
        pick.filters = {ListFilter{FilterType::maxDuration, maxDurationSeconds}};
        pick.sorts = {SortType::random};
        const PagedResult<SongEntity> picked = co_await songsExt(client, database, std::move(pick));
        // This has to come before the loop, which dereferences each song's localSong.
        const QList<SongEntity> withState = co_await songs.attachLocalStates(picked.items);
        QList<LocalSong> marks;
        for (const SongEntity& song : withState) {
            LocalSong local = *song.localSong;  // cached files and offsets stay
            local.recommendDate = listId;
            marks.append(local);
        }
        co_await songs.saveLocalSongs(marks);
        marked = co_await songs.queryDailyRecommendedSongs(listId, serverId, section);
    }
    PagedResult<SongEntity> result;
    // The size is tested before filtering: with size 30, 29 marked songs give an empty list, while
    // 30 marked songs of which the filters keep 4 give those 4.
    if (marked.size() >= size)
        result.items = filterSongsInMemory(std::move(marked), filters, client->serverType());
    result.total = result.items.size();
    result.page = 1;
    result.pageSize = size;
    co_return result;
}

} // namespace vantelo
