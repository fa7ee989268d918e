#include "store/sync/ServerSyncRunner.h"

#include "core/async/OffMainThread.h"
#include "core/bloc/TextForm.h"
#include "core/logging/Log.h"
#include "core/settings/DataFetchSettings.h"
#include "core/text/RandomText.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/AlbumQueries.h"
#include "store/db/AlbumRows.h"
#include "store/db/ArtistQueries.h"
#include "store/db/SongQueries.h"
#include "store/db/StaleRows.h"
#include "store/db/SyncRunState.h"
#include "store/sync/LibrarySyncWrites.h"
#include "store/sync/PagedListing.h"
#include "store/sync/SyncProgressLabels.h"

#include <QScopeGuard>
#include <QThreadPool>
#include <QTimeZone>
#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <utility>

namespace vantelo {

namespace {

// Thrown by a run's cancellation check; the run reports itself and ends.
struct SyncCancelled {};

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

std::optional<qint64> scannedSongCount(const std::optional<MusicServerInfo>& info)
{
    if (info && info->scanStatus)
        return info->scanStatus->count;
    return std::nullopt;
}

// Subsonic servers addressed with the password form: many of them cannot
// list the whole library, and are then read album by album.
bool usesPasswordForm(const MusicServerApi& client)
{
    if (client.serverType() != MusicServerType::subsonic)
        return false;
    const ServerCredentials* credentials = currentCredentials(client.config());
    return credentials && credentials->useLegacyAuth;
}

// Album song requests of the album-by-album pass sent at once.
constexpr qsizetype kAlbumRequestsInFlight = 4;

// Album page writes queued on the database thread while the listing goes on:
// a write held up (by a checkpoint, say) holds up the pages behind it only
// once this many wait.
constexpr qsizetype kAlbumWritesQueued = 4;

// The same for song page pairs (rows of a few MB each): enough for the
// listing to ride out a step of the search index build queued between them.
constexpr qsizetype kSongWritesQueued = 16;

// Writes queued on the database thread while a listing goes on, oldest first.
template<typename T>
class QueuedWrites {
public:
    explicit QueuedWrites(qsizetype most) : m_most(most) {}

    // Queues `write` (begun already), then awaits the oldest ones while more
    // than `most` wait; a failed one throws, the others stay queued.
    QCoro::Task<> add(QCoro::Task<T> write, LifeGuard life)
    {
        m_writing.push_back(std::move(write));
        while (qsizetype(m_writing.size()) > m_most) {
            QCoro::Task<T> oldest = std::move(m_writing.front());
            m_writing.pop_front();
            co_await guarded(life, std::move(oldest));
        }
    }

    // Awaits every write left, failed or not, keeping the first failure in
    // `failure` unless it holds one already; a runner gone meanwhile waits
    // for nothing more.
    QCoro::Task<> finish(std::exception_ptr& failure, LifeGuard life)
    {
        while (!m_writing.empty() && life.alive()) {
            QCoro::Task<T> oldest = std::move(m_writing.front());
            m_writing.pop_front();
            try {
                co_await guarded(life, std::move(oldest));
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }

private:
    std::deque<QCoro::Task<T>> m_writing;
    qsizetype m_most;
};

// Rows per step of the search index build after a first sync: large steps
// write fewer index segments; a search waits for one step at most.
constexpr int kSearchIndexStepRows = 25000;

// The rows a first sync stores before the next step of its search index
// build, `indexed` rows being indexed or in a step already: a quarter of
// those, at least `least` and at most a full step. The steps run between
// the page writes, so at most a step is left for the end of the listing,
// and a large library still gets few index segments, nearly all full steps.
qint64 searchStepRows(qint64 indexed, qint64 least)
{
    return std::clamp<qint64>(indexed / 4, least, kSearchIndexStepRows);
}

// Built on a worker, rows and all: the main loop only hands them on, and the
// database thread, which every write waits for, only writes them.
QCoro::Task<SyncedSongRows> songRows(const QList<Song>& songs, const std::optional<QString>& syncId)
{
    return offMainThread([songs, syncId] {
        QList<SongEntity> entities;
        entities.reserve(songs.size());
        for (const Song& song : songs)
            entities.append(buildSongFromRecord(song, syncId));
        return syncedSongRows(std::move(entities));
    });
}

// Awaits both tasks (already started) and then gives both results; a failure
// of either is rethrown once neither request is in flight any more.
// `arrived`, when set, sees each page as it comes, before the other one.
template<typename T>
QCoro::Task<PagePair<T>> bothPages(QCoro::Task<PagedResult<T>> first, QCoro::Task<PagedResult<T>> second,
                                   std::function<void(const PagedResult<T>&, bool firstPage)> arrived = {})
{
    std::exception_ptr error;
    PagePair<T> pair;
    try {
        pair.first = co_await std::move(first);
        if (arrived)
            arrived(pair.first, true);
    } catch (...) {
        error = std::current_exception();
    }
    try {
        pair.second = co_await std::move(second);
        if (arrived)
            arrived(pair.second, false);
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    if (error)
        std::rethrow_exception(error);
    co_return pair;
}

// The rows of one page pair, each page's begun on a worker as soon as that
// page came: neither waits for the other page, and the two are made at once.
struct PairRows {
    std::optional<QCoro::Task<SyncedSongRows>> first;
    std::optional<QCoro::Task<SyncedSongRows>> second;
};

// The rows of both pages, in page order, each page's apart: joining them
// would copy both on the main loop. A task not awaited yet when the other
// one failed stays in `rows`, for the caller to let it finish.
QCoro::Task<std::vector<SyncedSongRows>> pairRows(PairRows& rows)
{
    std::vector<SyncedSongRows> pages;
    for (std::optional<QCoro::Task<SyncedSongRows>>* page : {&rows.first, &rows.second}) {
        if (!*page)
            continue;
        QCoro::Task<SyncedSongRows> making = std::move(**page);
        page->reset();
        pages.push_back(co_await std::move(making));
    }
    co_return pages;
}

// Lets go of a listing's pages on a thread of the shared pool: freeing a
// pair's thousand records, each a few dozen texts, takes the main loop
// milliseconds at a time.
template<typename T>
void releaseOffMainThread(PagePair<T> pair)
{
    QThreadPool::globalInstance()->start([held = std::move(pair)]() mutable { PagePair<T> released = std::move(held); });
}

// The albums of a pair as the rows to store, and the albums themselves when
// their songs are read album by album.
struct AlbumPairRows {
    QList<AlbumEntity> entities;
    QList<Album> albums;
};

// Made on a worker, where the pair's records are freed too: a thousand
// albums take the main loop milliseconds to copy, build and free.
QCoro::Task<AlbumPairRows> albumPairRows(PagePair<Album> pair, QString runId, bool keepAlbums)
{
    return offMainThread([pair = std::move(pair), runId = std::move(runId), keepAlbums]() mutable {
        const PagePair<Album> read = std::move(pair);
        AlbumPairRows rows;
        rows.entities.reserve(read.first.items.size() + read.second.items.size());
        for (const QList<Album>* page : {&read.first.items, &read.second.items}) {
            for (const Album& album : *page)
                rows.entities.append(copyAlbumWithSyncId(buildAlbumEntity(album), runId));
        }
        if (keepAlbums)
            rows.albums = read.items();
        return rows;
    });
}

// Audio Station lists albums without a creation time worth sorting by: the
// stored times follow the server's listing order instead.
const QDateTime& audioStationAlbumEpoch()
{
    static const QDateTime epoch(QDate(1997, 11, 12), QTime(0, 0), QTimeZone::utc());
    return epoch;
}

} // namespace

// One synchronisation run of one server section: the three passes and their
// task-list entries.
class LibrarySyncRun {
public:
    using OperationPtr = ServerSyncRunner::OperationPtr;

    LibrarySyncRun(BackgroundTaskSink add, MusicServerApi& client, QString runId, OperationPtr operation,
                   LibraryDatabase& database, SectionHolder<DataFetchSettings>& dataFetch, LifeGuard life,
                   bool songsListed)
        : m_dataFetch(dataFetch),
          m_songsListed(songsListed),
          m_life(std::move(life)),
          m_add(std::move(add)),
          m_client(client),
          m_serverId(client.config().id()),
          m_sectionId(client.currentSectionId()),
          m_runId(std::move(runId)),
          m_pageSize(ServerSyncRunner::pageSizeFor(client.serverType())),
          m_operation(std::move(operation)),
          m_database(database)
    {
    }

    bool running() const { return !m_operation->cancelled; }
    void checkCancelled() const
    {
        if (!running())
            throw SyncCancelled{};
    }

    // `serverCount`: the song count the server told, when it did.
    QCoro::Task<> syncSongs(qint64 localCount, bool force, std::optional<qint64> serverCount);
    QCoro::Task<> syncAlbums();
    QCoro::Task<> syncArtists();
    // Awaits the pages asked ahead of a pass that never used them (the run
    // ended before it), so no request outlives the run.
    QCoro::Task<> settle();

private:
    // Every wait of the run: a runner destroyed meanwhile unwinds the run.
    template<typename T>
    QCoro::Task<T> bound(QCoro::Task<T> task) const
    {
        return guarded(m_life, std::move(task));
    }

    template<typename Queries>
    Queries queries() const
    {
        return Queries(m_database);
    }

    void showPass(BackgroundTaskType pass, qint64 count) const
    {
        m_add(AddBackgroundTaskEvent{syncPassTask(pass, syncProgressLabel(pass, count))});
    }
    void endPass(BackgroundTaskType pass) const { m_add(RemoveBackgroundTaskEvent{pass}); }
    // Lists the pass's task, then runs `listing` (which ends the task itself);
    // a failure takes the task off the list before it ends the run.
    QCoro::Task<> listedAs(BackgroundTaskType pass, std::function<QCoro::Task<>()> listing);

    // Pages `page` and `page + 1`; the rows of each page are begun on a
    // worker (into `rows`, which must outlive the task) as soon as it comes,
    // while the pair before is still written.
    QCoro::Task<PagePair<Song>> fetchSongPagesAndRows(int page, QList<SortCriterion> sorts, PairRows& rows);
    QCoro::Task<std::optional<PagePair<Album>>> fetchAlbumPages(int page);
    QCoro::Task<> storeSongs(const QList<Song>& songs, const std::optional<QString>& syncId);
    QCoro::Task<> storeRows(SyncedSongRows rows);
    QCoro::Task<bool> fetchSongsOfAlbums(const QList<Album>& albums);
    // `endsRun`: the run's last sweep, which notes the run finished when
    // every listing of it reached its end.
    QCoro::Task<> sweep(SyncedTable table, const ListingWalk& walk, const QString& what, bool endsRun = false);
    // The songs the run did not write, and the folders left without songs.
    QCoro::Task<> sweepSongs(const ListingWalk& walk);

    // Asks for the first artist page now, unless it was asked already or the
    // run is cancelled.
    void askArtistsAhead();

    QCoro::Task<> listSongs(qint64 localCount, bool force, std::optional<qint64> serverCount);
    QCoro::Task<> listAlbums(bool songsPerAlbum);
    QCoro::Task<> listArtists();

    SectionHolder<DataFetchSettings>& m_dataFetch;
    // The next album page pair, asked before it is needed: the first while
    // the songs are listed, each next one as soon as the pair before came.
    std::optional<QCoro::Task<std::optional<PagePair<Album>>>> m_albumsAhead;
    // The first artist page, asked once the songs are listed (or as the album
    // pass begins, when they are not).
    std::optional<QCoro::Task<PagedResult<Artist>>> m_artistsAhead;
    // Whether the server lists its songs itself (else they come album by album).
    bool m_songsListed;
    LifeGuard m_life;
    BackgroundTaskSink m_add;
    MusicServerApi& m_client;
    QString m_serverId;
    QString m_sectionId;
    QString m_runId;
    int m_pageSize;
    OperationPtr m_operation;
    LibraryDatabase& m_database;
    // Whether every listing so far reached its natural end.
    bool m_everyListingComplete = true;
};

QCoro::Task<> LibrarySyncRun::listedAs(BackgroundTaskType pass, std::function<QCoro::Task<>()> listing)
{
    showPass(pass, 0);
    try {
        co_await bound(listing());
    } catch (...) {
        endPass(pass);
        throw;
    }
}

QCoro::Task<> LibrarySyncRun::storeSongs(const QList<Song>& songs, const std::optional<QString>& syncId)
{
    SyncedSongRows rows = co_await bound(songRows(songs, syncId));
    co_await bound(storeRows(std::move(rows)));
}

QCoro::Task<> LibrarySyncRun::storeRows(SyncedSongRows rows)
{
    std::vector<SyncedSongRows> batches;
    batches.push_back(std::move(rows));
    co_await bound(queries<LibrarySyncWrites>().saveSyncedRows(std::move(batches)));
}

QCoro::Task<> LibrarySyncRun::sweep(SyncedTable table, const ListingWalk& walk, const QString& what, bool endsRun)
{
    if (!walk.complete()) {
        m_everyListingComplete = false;
        logWarning(what + QStringLiteral("列表未完整读取，保留未同步到的数据：") + walk.cutReason());
        co_return;
    }
    if (endsRun && m_everyListingComplete)
        co_await bound(queries<StaleRows>().deleteStaleRowsEndingRun(table, m_runId, m_serverId, m_sectionId));
    else
        co_await bound(queries<StaleRows>().deleteStaleRows(table, m_runId, m_serverId, m_sectionId));
}

QCoro::Task<> LibrarySyncRun::sweepSongs(const ListingWalk& walk)
{
    co_await bound(sweep(SyncedTable::song, walk, QStringLiteral("歌曲")));
    if (walk.complete())
        co_await bound(queries<StaleRows>().deleteEmptyFolders(m_serverId, m_sectionId));
}

// ---- songs

QCoro::Task<PagePair<Song>> LibrarySyncRun::fetchSongPagesAndRows(int page, QList<SortCriterion> sorts,
                                                                   PairRows& rows)
{
    SongsQuery first;
    first.pageSize = m_pageSize;
    first.page = page;
    first.sorts = std::move(sorts);
    SongsQuery second = first;
    second.page = page + 1;
    // Named so the first page is asked first (argument order is unspecified).
    QCoro::Task<PagedResult<Song>> firstPage = m_client.getSongs(first);
    QCoro::Task<PagedResult<Song>> secondPage = m_client.getSongs(second);
    // Nothing of the run is read after the first wait.
    std::function<void(const PagedResult<Song>&, bool)> arrived =
        [&rows, syncId = std::optional<QString>(m_runId)](const PagedResult<Song>& result, bool firstPage) {
            if (!result.items.isEmpty())
                (firstPage ? rows.first : rows.second).emplace(songRows(result.items, syncId));
        };
    return bothPages(std::move(firstPage), std::move(secondPage), std::move(arrived));
}

QCoro::Task<> LibrarySyncRun::syncSongs(qint64 localCount, bool force, std::optional<qint64> serverCount)
{
    if (!m_songsListed) {
        logWarning(QStringLiteral("服务器不支持直接获取歌曲数据"));
        co_return;
    }
    logInfo(QStringLiteral("同步歌曲数据中(id: ") + m_runId + QLatin1Char(')'));
    co_await bound(listedAs(BackgroundTaskType::loadingSong, [=, this] { return listSongs(localCount, force, serverCount); }));
}

QCoro::Task<> LibrarySyncRun::listSongs(qint64 localCount, bool force, std::optional<qint64> serverCount)
{
    const bool resume = serverCount.has_value();
    // A forced run lists everything again; the songs it does not see are
    // swept once the listing reached its end, so the library stays browsable
    // while it runs and survives a cut listing.
    int page = 1;
    if (!force && resume) {
        // Oldest first, so the songs added since the last run are the ones
        // past the stored count; the page holding the first of them is read again.
        page = int(localCount / m_pageSize) + 1;
    }
    const bool incremental = m_dataFetch.get().incrementalSync;
    const QList<SortCriterion> sorts{incremental ? SortCriterion{Sort::recentAdd, false}
                                                 : SortCriterion{Sort::title, true}};
    // A first sync into an empty library writes its pages without the song
    // table's plain indexes and builds them once its listing ends: one
    // sorted pass each instead of a random insert per row and index.
    // Its search index likewise: filled in steps behind the page writes and
    // the rest at the end, rather than caught up after every page.
    bool indexesAside = false;
    bool searchAside = false;
    if (page == 1) {
        indexesAside = co_await bound(queries<LibrarySyncWrites>().setSongIndexesAsideWhileEmpty());
        searchAside = co_await bound(queries<LibrarySyncWrites>().setSearchIndexAsideWhileEmpty());
    }
    ListingWalk walk;
    // The next page pair is fetched while the pair before it is turned into
    // rows (one pair ahead at most); the writes queue on the database thread
    // meanwhile (kSongWritesQueued pairs at most), so a long database task
    // holds up the listing only once that many wait behind it. When a failure ends the
    // listing, a pair still in flight is awaited before the pass goes on, and
    // never written; every queued write is awaited.
    // The rows of the pair asked ahead, begun as its pages came, and those
    // of the pair being queued.
    PairRows rowsAhead;
    PairRows rowsNow;
    QueuedWrites<void> writing(kSongWritesQueued);
    std::optional<QCoro::Task<PagePair<Song>>> ahead(fetchSongPagesAndRows(page, sorts, rowsAhead));
    // The steps of the search index build queued between the page writes,
    // oldest first.
    std::deque<QCoro::Task<bool>> searchSteps;
    bool searchStepping = searchAside;
    qint64 indexedRows = 0;
    qint64 unindexedRows = 0;
    std::exception_ptr failure;
    try {
        for (;;) {
            QCoro::Task<PagePair<Song>> fetching = std::move(*ahead);
            ahead.reset();
            PagePair<Song> pair = co_await bound(std::move(fetching));
            rowsNow = std::exchange(rowsAhead, PairRows{});
            page += 2;
            const ListingWalk::Step step = walk.take(pair);
            const qsizetype listed = pair.first.items.size() + pair.second.items.size();
            // Their rows are begun already: the records are needed no more.
            releaseOffMainThread(std::move(pair));
            if (listed == 0)
                break;
            // A cancellation stops the requests; a pair asked before it is
            // still stored, as a pair being fetched always was.
            const bool more = step == ListingWalk::Step::more && running();
            if (more)
                ahead.emplace(fetchSongPagesAndRows(page, sorts, rowsAhead));
            std::vector<SyncedSongRows> rows = co_await bound(pairRows(rowsNow));
            co_await bound(writing.add(queries<LibrarySyncWrites>().saveSyncedRows(std::move(rows)), m_life));
            unindexedRows += listed;
            // The steps done tell whether the build ended (or failed, logged):
            // then no more are queued.
            while (!searchSteps.empty() && searchSteps.front().isReady()) {
                QCoro::Task<bool> stepped = std::move(searchSteps.front());
                searchSteps.pop_front();
                if (co_await bound(std::move(stepped)))
                    searchStepping = false;
            }
            const qint64 stepRows = searchStepRows(indexedRows, 2 * qint64(m_pageSize));
            if (searchStepping && unindexedRows >= stepRows) {
                // Queued behind the write just queued, it indexes rows
                // written by then.
                searchSteps.push_back(m_database.stepSearchIndex(int(stepRows)));
                indexedRows += stepRows;
                unindexedRows -= stepRows;
            }
            showPass(BackgroundTaskType::loadingSong, qint64(page - 1) * m_pageSize);
            // The album pass's first pages are asked once the first songs are
            // queued, so they are read while the rest of the songs are; a
            // cancelled run asks for nothing more.
            if (!m_albumsAhead && running())
                m_albumsAhead.emplace(fetchAlbumPages(1));
            if (!more) {
                if (!running())
                    walk.cut();
                break;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (ahead) {
        // Unwanted now: let it finish so no request outlives the run.
        QCoro::Task<PagePair<Song>> unwanted = std::move(*ahead);
        ahead.reset();
        try {
            co_await std::move(unwanted);
        } catch (...) {
        }
    }
    for (std::optional<QCoro::Task<SyncedSongRows>>* rows :
         {&rowsNow.first, &rowsNow.second, &rowsAhead.first, &rowsAhead.second}) {
        if (!*rows)
            continue;
        QCoro::Task<SyncedSongRows> unwanted = std::move(**rows);
        rows->reset();
        try {
            co_await std::move(unwanted);
        } catch (...) {
        }
    }
    // Every pair queued is written (or fails the pass) before the indexes
    // are built and before any sweep.
    co_await writing.finish(failure, m_life);
    while (!searchSteps.empty() && m_life.alive()) {
        QCoro::Task<bool> stepping = std::move(searchSteps.front());
        searchSteps.pop_front();
        try {
            co_await bound(std::move(stepping));
        } catch (...) {
        }
    }
    // The line is idle while the indexes are built: the artists, a single
    // large page on some servers, are read now, not in front of the album pages.
    if (!failure)
        askArtistsAhead();
    // Cut, cancelled or failed too: the songs stored so far get their
    // indexes back now rather than at the next open.
    if (searchAside && m_life.alive()) {
        QCoro::Task<> building = m_database.buildSearchIndex(kSearchIndexStepRows);
        co_await bound(std::move(building));
    }
    if (indexesAside && m_life.alive()) {
        QCoro::Task<> building = m_database.buildMissingIndexes();
        co_await bound(std::move(building));
    }
    if (failure)
        std::rethrow_exception(failure);
    if (!walk.complete()) {
        m_everyListingComplete = false;
        if (!walk.cutReason().isEmpty() && running())
            logWarning(QStringLiteral("歌曲列表未完整读取：") + walk.cutReason());
    }
    if (force)
        co_await bound(sweepSongs(walk));
    logInfo(QStringLiteral("歌曲数据同步完成(id: ") + m_runId + QLatin1Char(')'));
    endPass(BackgroundTaskType::loadingSong);
}

// ---- albums

QCoro::Task<std::optional<PagePair<Album>>> LibrarySyncRun::fetchAlbumPages(int page)
{
    AlbumsQuery first;
    first.pageSize = m_pageSize;
    first.page = page;
    first.sorts = {SortCriterion{Sort::recentAdd, false}};
    AlbumsQuery second = first;
    second.page = page + 1;
    std::optional<PagePair<Album>> pair;
    try {
        QCoro::Task<PagedResult<Album>> firstPage = m_client.getAlbums(first);
        QCoro::Task<PagedResult<Album>> secondPage = m_client.getAlbums(second);
        pair = co_await bound(bothPages(std::move(firstPage), std::move(secondPage)));
    } catch (const std::exception& error) {
        logError(QStringLiteral("获取专辑数据失败：") + errorText(error));
        co_return std::nullopt;
    }
    if (m_client.serverType() == MusicServerType::audioStation) {
        qint64 position = qint64(page - 1) * m_pageSize;
        for (PagedResult<Album>* result : {&pair->first, &pair->second}) {
            for (Album& album : result->items)
                album.createdTime = audioStationAlbumEpoch().addSecs(position++);
        }
    }
    co_return pair;
}

QCoro::Task<> LibrarySyncRun::syncAlbums()
{
    const bool songsPerAlbum = !m_songsListed;
    logInfo(QStringLiteral("同步专辑数据中(id: ") + m_runId + QLatin1Char(')'));
    co_await bound(listedAs(BackgroundTaskType::loadingAlbum, [=, this] { return listAlbums(songsPerAlbum); }));
}

void LibrarySyncRun::askArtistsAhead()
{
    if (m_artistsAhead || !running())
        return;
    ArtistsQuery query;
    query.page = 1;
    query.pageSize = m_pageSize;
    m_artistsAhead.emplace(m_client.getArtists(query));
}

QCoro::Task<> LibrarySyncRun::listAlbums(bool songsPerAlbum)
{
    // The artists are read while the albums are stored.
    askArtistsAhead();
    int page = 1;
    ListingWalk walk(ListingWalk::ShortPage::ends);
    // The writes of the pairs read, oldest first. Album by album, each is
    // awaited at once, before the songs of its albums are read.
    QueuedWrites<int> writing(songsPerAlbum ? 0 : kAlbumWritesQueued);
    std::exception_ptr failure;
    try {
        for (;;) {
            QCoro::Task<std::optional<PagePair<Album>>> fetching =
                m_albumsAhead ? std::move(*m_albumsAhead) : fetchAlbumPages(page);
            m_albumsAhead.reset();
            std::optional<PagePair<Album>> pair = co_await bound(std::move(fetching));
            if (!pair) {
                walk.cut();
                break;
            }
            page += 2;
            const ListingWalk::Step step = walk.take(*pair);
            if (pair->first.items.isEmpty() && pair->second.items.isEmpty())
                break;
            // The next pair is read while this one is stored (album by album,
            // the album songs' requests have the line to themselves).
            if (!songsPerAlbum && step == ListingWalk::Step::more && running())
                m_albumsAhead.emplace(fetchAlbumPages(page));
            AlbumPairRows rows = co_await bound(albumPairRows(std::move(*pair), m_runId, songsPerAlbum));
            co_await bound(writing.add(queries<AlbumQueries>().saveAlbums(std::move(rows.entities)), m_life));
            const bool everyAlbumRead = !songsPerAlbum || co_await bound(fetchSongsOfAlbums(rows.albums));
            showPass(BackgroundTaskType::loadingAlbum, qint64(page - 1) * m_pageSize);
            if (!running() || !everyAlbumRead) {
                walk.cut();
                break;
            }
            if (step != ListingWalk::Step::more)
                break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Every page read is written before the pass ends, failed or not; a
    // runner gone meanwhile waits for nothing more.
    co_await bound(writing.finish(failure, m_life));
    if (failure)
        std::rethrow_exception(failure);
    co_await bound(sweep(SyncedTable::album, walk, QStringLiteral("专辑")));
    if (songsPerAlbum)
        co_await bound(sweepSongs(walk));
    logInfo(QStringLiteral("专辑数据同步完成(id: ") + m_runId + QLatin1Char(')'));
    endPass(BackgroundTaskType::loadingAlbum);
}

// Asks for the songs of several albums at once and stores them in album
// order, in batches about a page long. Stops asking when the run is
// cancelled; tells whether every album was read. A failure is raised once no
// request is in flight any more.
QCoro::Task<bool> LibrarySyncRun::fetchSongsOfAlbums(const QList<Album>& albums)
{
    std::deque<QCoro::Task<PagedResult<Song>>> inFlight;
    qsizetype next = 0;
    QList<Song> batch;
    std::exception_ptr error;
    for (;;) {
        while (!error && running() && next < albums.size() && qsizetype(inFlight.size()) < kAlbumRequestsInFlight)
            inFlight.push_back(m_client.getAlbumSongs(albums[next++].id, 0));
        if (inFlight.empty())
            break;
        QCoro::Task<PagedResult<Song>> oldest = std::move(inFlight.front());
        inFlight.pop_front();
        try {
            const PagedResult<Song> songs = co_await bound(std::move(oldest));
            if (!error)
                batch += songs.items;
            if (!error && batch.size() >= m_pageSize) {
                co_await bound(storeSongs(batch, m_runId));
                batch.clear();
            }
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    if (error)
        std::rethrow_exception(error);
    if (!batch.isEmpty())
        co_await bound(storeSongs(batch, m_runId));
    co_return next == albums.size();
}

// ---- artists

QCoro::Task<> LibrarySyncRun::syncArtists()
{
    logInfo(QStringLiteral("同步歌手数据中(id: ") + m_runId + QLatin1Char(')'));
    co_await bound(listedAs(BackgroundTaskType::loadingArtist, [this] { return listArtists(); }));
}

QCoro::Task<> LibrarySyncRun::listArtists()
{
    int page = 1;
    ListingWalk walk;
    for (;;) {
        ArtistsQuery query;
        query.page = page;
        query.pageSize = m_pageSize;
        QCoro::Task<PagedResult<Artist>> fetching =
            m_artistsAhead ? std::move(*m_artistsAhead) : m_client.getArtists(query);
        m_artistsAhead.reset();
        PagedResult<Artist> result = co_await bound(std::move(fetching));
        const ListingWalk::Step step = walk.take(result);
        if (result.items.isEmpty())
            break;
        // Some servers answer every artist in one page: their records are
        // made (and the page let go) on a worker, not on the main loop.
        QCoro::Task<QList<ArtistEntity>> building =
            offMainThread([artists = std::exchange(result.items, {}), runId = m_runId] {
                QList<ArtistEntity> entities;
                entities.reserve(artists.size());
                for (const Artist& artist : artists) {
                    ArtistEntity entity = buildArtistEntity(artist);
                    entity.syncId = runId;
                    entities.append(std::move(entity));
                }
                return entities;
            });
        QList<ArtistEntity> entities = co_await bound(std::move(building));
        co_await bound(queries<ArtistQueries>().saveArtists(std::move(entities)));
        if (!running()) {
            walk.cut();
            break;
        }
        if (step != ListingWalk::Step::more)
            break;
        ++page;
    }
    co_await bound(sweep(SyncedTable::artist, walk, QStringLiteral("歌手"), true));
    logInfo(QStringLiteral("歌手数据同步完成(id: ") + m_runId + QLatin1Char(')'));
    endPass(BackgroundTaskType::loadingArtist);
}

QCoro::Task<> LibrarySyncRun::settle()
{
    if (m_albumsAhead) {
        QCoro::Task<std::optional<PagePair<Album>>> unwanted = std::move(*m_albumsAhead);
        m_albumsAhead.reset();
        try {
            co_await std::move(unwanted);
        } catch (...) {
        }
    }
    if (m_artistsAhead) {
        QCoro::Task<PagedResult<Artist>> unwanted = std::move(*m_artistsAhead);
        m_artistsAhead.reset();
        try {
            co_await std::move(unwanted);
        } catch (...) {
        }
    }
}

// ---- the runner

QCoro::Task<bool> ServerSyncRunner::listsWholeLibrary(WeakRef<MusicServerApi> client)
{
    const QString serverId = client->config().id();
    if (const auto known = m_listsWholeLibrary.find(serverId); known != m_listsWholeLibrary.end())
        co_return known->second;
    bool listed = false;
    try {
        SongsQuery probe;
        probe.page = 1;
        probe.pageSize = 1;
        const PagedResult<Song> first = co_await guarded(m_lifetime.guard(), client->getSongs(probe));
        listed = !first.items.isEmpty() || first.unreadable > 0;
    } catch (const std::exception& error) {
        logWarning(QStringLiteral("服务器无法列出全部歌曲：") + errorText(error));
    }
    m_listsWholeLibrary[serverId] = listed;
    co_return listed;
}

int ServerSyncRunner::pageSizeFor(MusicServerType kind) { return kind == MusicServerType::subsonic ? 500 : 2000; }

ServerSyncRunner::ServerSyncRunner(ServerRegistry& registry, LibraryDatabase& database,
                                   SectionHolder<DataFetchSettings>& dataFetch)
    : m_registry(registry), m_database(database), m_dataFetch(dataFetch)
{
}

ServerSyncRunner::~ServerSyncRunner() { m_lifetime.end(); }

bool ServerSyncRunner::isSyncRunning(const QString& serverId) const
{
    const auto found = m_operations.find(serverId);
    return found != m_operations.end() && !found->second->cancelled && !found->second->finished;
}

void ServerSyncRunner::cancelServerDataSync(const QString& serverId)
{
    const auto found = m_operations.find(serverId);
    if (found != m_operations.end())
        found->second->cancelled = true;
}

void ServerSyncRunner::releaseOperation(const QString& serverId, const OperationPtr& operation)
{
    operation->finished = true;
    const auto found = m_operations.find(serverId);
    if (found != m_operations.end() && found->second == operation)
        m_operations.erase(found);
}

void ServerSyncRunner::finishCancelledSync(const BackgroundTaskSink& add, const QString& serverId,
                                           const OperationPtr& operation)
{
    operation->reportedCancel = true;
    releaseOperation(serverId, operation);
    logWarning(QStringLiteral("同步任务已取消"));
    add(RemoveBackgroundTaskEvent{BackgroundTaskType::loadingData});
}

QCoro::Task<> ServerSyncRunner::startServerDataSync(BackgroundTaskSink add, bool force, ServerConfigPtr server)
{
    QString serverId;
    if (server) {
        serverId = server->id();
    } else if (const ClientDevicePtr device = m_registry.clientDevice()) {
        serverId = device->currentServerId.value_or(QString());
    }
    if (isSyncRunning(serverId)) {
        logWarning(QStringLiteral("同步任务正在进行"));
        co_return;
    }
    add(AddBackgroundTaskEvent{dataSyncTask()});
    const auto operation = std::make_shared<Operation>();
    m_operations[serverId] = operation;

    std::optional<QString> failure;
    try {
        co_await guarded(m_lifetime.guard(), runServerData(add, force, std::move(server), serverId, operation));
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (operation->cancelled) {
        // A cancelled run has no outcome of its own; it reports itself, or is
        // reported here when it failed before reaching a check.
        if (!operation->reportedCancel)
            finishCancelledSync(add, serverId, operation);
    } else if (failure) {
        logError(QStringLiteral("同步任务失败：") + *failure);
        add(RemoveBackgroundTaskEvent{BackgroundTaskType::loadingData});
    } else {
        logInfo(QStringLiteral("同步任务完成"));
        add(RemoveBackgroundTaskEvent{BackgroundTaskType::loadingData});
    }
    // Whatever way the run ended, the server may be synchronised again.
    releaseOperation(serverId, operation);
    // The run's pages, written rows and index builds are freed by now; the
    // memory they took would otherwise stay with the process.
    try {
        QCoro::Task<> releasing = guarded(m_lifetime.guard(), m_database.releaseMemory());
        co_await std::move(releasing);
    } catch (const OwnerGone&) {
    }
}

QCoro::Task<> ServerSyncRunner::syncServerData(BackgroundTaskSink add, bool force, ServerConfigPtr server)
{
    const QString serverId = server ? server->id() : QString();
    const auto found = m_operations.find(serverId);
    const OperationPtr operation = found != m_operations.end() ? found->second : std::make_shared<Operation>();
    co_await guarded(m_lifetime.guard(), runServerData(std::move(add), force, std::move(server), serverId, operation));
}

QCoro::Task<> ServerSyncRunner::runServerData(BackgroundTaskSink add, bool force, ServerConfigPtr server,
                                              QString serverId, OperationPtr operation)
{
    ServerConfigPtr record = server;
    if (!record) {
        if (const ClientDevicePtr device = m_registry.clientDevice(); device && device->currentServerId)
            record = device->server(*device->currentServerId);
    }
    // The record owning the client is held, not the bare client: it keeps the
    // client alive through every wait of the run.
    ServerConfigPtr clientOwner = record;
    if (record && !record->api())
        clientOwner = currentServerRecord(m_registry);
    MusicServerApi* client = clientOwner ? clientOwner->api() : nullptr;
    if (!record || !client) {
        logWarning(QStringLiteral("未选择服务器或服务器未连接"));
        co_return;
    }
    if (m_syncId) {
        logWarning(QStringLiteral("同步数据任务正在进行"));
        co_return;
    }
    if (client->config().directMode) {
        releaseOperation(serverId, operation);
        logInfo(QStringLiteral("服务器状态同步完成"));
        co_return;
    }

    const QString runId = randomAlphanumeric(10);
    m_syncId = runId;
    const LifeGuard life = m_lifetime.guard();
    const auto clearRunId = qScopeGuard([this, life, runId] {
        if (life.alive() && m_syncId == runId)
            m_syncId.reset();
    });
    try {
        // The count is asked anew every run: the one the record remembers
        // from the login or the last run would hide every song added since.
        // A server that cannot tell its count is listed in full: an unknown
        // count must not read as an empty library.
        std::optional<qint64> serverCount;
        try {
            const MusicServerInfo info = co_await guarded(life, client->getServerStatus());
            serverCount = scannedSongCount(info);
        } catch (const std::exception& error) {
            logWarning(QStringLiteral("获取服务器状态失败：") + errorText(error));
        }
        const QString& storedId = client->config().id();
        const QString sectionId = client->currentSectionId();
        const qint64 localCount = co_await guarded(life, SongQueries(m_database).countLocalSongs(storedId, sectionId));
        const std::optional<bool> lastRunFinished =
            co_await guarded(life, SyncRunState(m_database).lastRunFinished(storedId, sectionId));
        logInfo(QStringLiteral("服务器歌曲数量：") + printed(serverCount) + QStringLiteral("，本地歌曲数量：")
                + QString::number(localCount));
        if (operation->cancelled)
            throw SyncCancelled{};

        // A run cut short (failed, cancelled, or the process died) left a
        // partial copy that neither count tells apart from a whole one: it
        // is copied again in full, its songs swept like a forced run's.
        if (!force && lastRunFinished == false) {
            logWarning(QStringLiteral("上次同步未完成，重新同步全部数据"));
            force = true;
        }
        bool copy = true;
        if (!force && serverCount && localCount >= *serverCount) {
            logInfo(QStringLiteral("服务端歌曲数量少于本地歌曲数量，无需同步"));
            copy = false;
        } else if (!force && !m_dataFetch.get().incrementalSync && localCount > 0) {
            logWarning(QStringLiteral("增量同步未开启，无需同步数据"));
            copy = false;
        }
        if (copy) {
            // Many servers that refuse tokens still list their whole library:
            // asked (once per server) before falling back to album by album.
            bool songsListed = true;
            if (usesPasswordForm(*client))
                songsListed = co_await guarded(life, listsWholeLibrary(*client));
            // Noted before the first write: from here until the last sweep
            // notes the run finished, a cut leaves it unfinished on disk.
            co_await guarded(life, SyncRunState(m_database).noteRunStarted(storedId, sectionId));
            LibrarySyncRun run(add, *client, runId, operation, m_database, m_dataFetch, life, songsListed);
            std::exception_ptr ended;
            try {
                co_await guarded(life, run.syncSongs(localCount, force, serverCount));
                run.checkCancelled();
                co_await guarded(life, run.syncAlbums());
                run.checkCancelled();
                co_await guarded(life, run.syncArtists());
                run.checkCancelled();
            } catch (...) {
                ended = std::current_exception();
            }
            // The runner may go while the run's last requests come in.
            co_await guarded(life, run.settle());
            if (ended)
                std::rethrow_exception(ended);
        }
    } catch (const SyncCancelled&) {
        finishCancelledSync(add, serverId, operation);
        co_return;
    }
    m_syncId.reset();
    releaseOperation(serverId, operation);
    logInfo(QStringLiteral("服务器数据同步完成"));
}

} // namespace vantelo
