#include "bench/store/BenchLibrary.h"
#include "bench/support/BenchRigs.h"
#include "model/records/Song.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/MissingIndexes.h"
#include "store/db/RowWrites.h"
#include "store/db/SongQueries.h"
#include "store/db/SongRows.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SqlStatement.h"
#include "store/db/SqliteBatchStatement.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <string>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

// A save of a million songs takes minutes: one run of it is enough.
int saveIterations()
{
    return benchSongCount() >= 1'000'000 ? 1 : 3;
}

void BM_SaveSongsWithLocalState(benchmark::State& state)
{
    const QList<SongEntity>& songs = benchSongs();
    ClientFigures figures(state);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        LibraryDatabase database;
        QCoro::waitFor(database.open(QDir(folder.path()).filePath(QStringLiteral("save.db"))));
        state.ResumeTiming();
        QCoro::waitFor(SongQueries(database).saveSongsWithLocalState(songs));
    }
    state.SetItemsProcessed(state.iterations() * songs.size());
}
BENCHMARK(BM_SaveSongsWithLocalState)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(saveIterations());

// The search index of the whole library built anew in the steps a first
// sync takes after its listing (the index, its pairs and characters, and the
// per-section character counts).
void BM_BuildSearchIndex(benchmark::State& state)
{
    LibraryDatabase& database = fullLibrary();
    ClientFigures figures(state);
    for (auto _ : state) {
        state.PauseTiming();
        QCoro::waitFor(database.run([](QSqlDatabase& db) {
            SqlTransaction transaction(db);
            execSql(db, QStringLiteral("INSERT INTO song_search(song_search) VALUES ('delete-all')"));
            execSql(db, QStringLiteral("INSERT INTO song_gram(song_gram) VALUES ('delete-all')"));
            execSql(db, QStringLiteral("DELETE FROM song_char_count"));
            execSql(db, QStringLiteral("DELETE FROM song_search_queue"));
            execSql(db, QStringLiteral("UPDATE song_search_state SET built_through = 0"));
            transaction.commit();
        }));
        state.ResumeTiming();
        QCoro::waitFor(database.buildSearchIndex(25000));
    }
    state.SetItemsProcessed(state.iterations() * benchSongCount());
}
BENCHMARK(BM_BuildSearchIndex)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(saveIterations());

// A write of the app (a play count) while the song table's list indexes are
// built anew, as after an upgrade or a first sync: how long the write waits,
// and the whole build's time. The write comes once the first index is built.
void BM_WriteDuringIndexBuild(benchmark::State& state)
{
    LibraryDatabase& database = fullLibrary();
    double waitMs = 0;
    double buildS = 0;
    const auto builtIndexes = [&database] {
        return QCoro::waitFor(database.run([](QSqlDatabase& db) {
            return SqlStatement(db, QStringLiteral("SELECT count(*) FROM pragma_index_list('song') WHERE \"unique\" = 0"))
                .exec()
                .singleInt();
        }));
    };
    for (auto _ : state) {
        state.PauseTiming();
        QCoro::waitFor(database.run([](QSqlDatabase& db) {
            SqlTransaction transaction(db);
            MissingIndexes::dropPlain(db, QStringLiteral("song"));
            transaction.commit();
        }));
        QElapsedTimer building;
        building.start();
        QCoro::Task<> build = database.buildMissingIndexes();
        while (builtIndexes() == 0)
            QThread::usleep(200);
        state.ResumeTiming();
        QElapsedTimer waiting;
        waiting.start();
        QCoro::waitFor(database.run([](QSqlDatabase& db) {
            execSql(db, QStringLiteral("UPDATE song SET play_count = play_count + 1 WHERE rowid = 1"));
        }));
        waitMs = double(waiting.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        QCoro::waitFor(std::move(build));
        buildS = double(building.nsecsElapsed()) / 1e9;
        state.ResumeTiming();
    }
    state.counters["write_wait_ms"] = waitMs;
    state.counters["build_s"] = buildS;
}
BENCHMARK(BM_WriteDuringIndexBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The floor: the same rows (already mapped) through one prepared insert per
// table in one transaction, on the calling thread.
void BM_BarePreparedInsertLoop(benchmark::State& state)
{
    const QList<SongEntity>& songs = benchSongs();
    ClientFigures figures(state);
    std::vector<QVariantList> songRows;
    std::vector<QVariantList> localRows;
    for (const SongEntity& song : songs) {
        songRows.push_back(songToRow(song).values);
        localRows.push_back(localSongToRow(*song.localSong).values);
    }
    const QStringList songColumnsWritten = songToRow(songs.first()).columns;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        LibraryDatabase database;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("bare.db"));
        QCoro::waitFor(database.open(path));
        state.ResumeTiming();
        QCoro::waitFor(database.run([&](QSqlDatabase& db) {
            SqlTransaction transaction(db);
            SqlStatement insertSong(db, insertStatement(QStringLiteral("song"), songColumnsWritten, ConflictRule::replace));
            SqlStatement insertLocal(db, insertStatement(QStringLiteral("local_song"), localSongTableColumns(),
                                                         ConflictRule::replace));
            for (std::size_t i = 0; i < songRows.size(); ++i) {
                insertSong.exec(songRows[i]);
                insertLocal.exec(localRows[i]);
            }
            transaction.commit();
        }));
    }
    state.SetItemsProcessed(state.iterations() * songs.size());
}
BENCHMARK(BM_BarePreparedInsertLoop)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(saveIterations());

// The floor of the save: the same rows, their values already in SQLite's own
// form (UTF-8 texts), through SQLite's interface alone: one prepared insert
// per table, one transaction, on the database thread's connection.
struct CValue {
    enum class Kind { null, integer, real, text } kind = Kind::null;
    qint64 integer = 0;
    double real = 0;
    QByteArray text;
};

std::vector<CValue> cValues(const QVariantList& values)
{
    std::vector<CValue> row;
    for (const QVariant& value : values) {
        CValue c;
        switch (value.typeId()) {
        case QMetaType::UnknownType: break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
            c.kind = CValue::Kind::integer;
            c.integer = value.toLongLong();
            break;
        case QMetaType::Double:
            c.kind = CValue::Kind::real;
            c.real = value.toDouble();
            break;
        default:
            c.kind = CValue::Kind::text;
            c.text = value.toString().toUtf8();
        }
        row.push_back(std::move(c));
    }
    return row;
}

void stepRow(sqlite3_stmt* statement, const std::vector<CValue>& row)
{
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int at = int(i) + 1;
        const CValue& v = row[i];
        switch (v.kind) {
        case CValue::Kind::null: sqlite3_bind_null(statement, at); break;
        case CValue::Kind::integer: sqlite3_bind_int64(statement, at, v.integer); break;
        case CValue::Kind::real: sqlite3_bind_double(statement, at, v.real); break;
        case CValue::Kind::text:
            sqlite3_bind_text(statement, at, v.text.constData(), int(v.text.size()), SQLITE_STATIC);
            break;
        }
    }
    if (sqlite3_step(statement) != SQLITE_DONE)
        std::abort();
    sqlite3_reset(statement);
}

void BM_SqliteCInsertLoop(benchmark::State& state)
{
    const QList<SongEntity>& songs = benchSongs();
    ClientFigures figures(state);
    std::vector<std::vector<CValue>> songRows;
    std::vector<std::vector<CValue>> localRows;
    for (const SongEntity& song : songs) {
        songRows.push_back(cValues(songToRow(song).values));
        localRows.push_back(cValues(localSongToRow(*song.localSong).values));
    }
    const QByteArray songInsert =
        insertStatement(QStringLiteral("song"), songToRow(songs.first()).columns, ConflictRule::replace).toUtf8();
    const QByteArray localInsert =
        insertStatement(QStringLiteral("local_song"), localSongTableColumns(), ConflictRule::replace).toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        LibraryDatabase database;
        QCoro::waitFor(database.open(QDir(folder.path()).filePath(QStringLiteral("c.db"))));
        state.ResumeTiming();
        QCoro::waitFor(database.run([&](QSqlDatabase& db) {
            sqlite3* connection = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
            sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* insertSong = nullptr;
            sqlite3_stmt* insertLocal = nullptr;
            sqlite3_prepare_v2(connection, songInsert.constData(), -1, &insertSong, nullptr);
            sqlite3_prepare_v2(connection, localInsert.constData(), -1, &insertLocal, nullptr);
            for (std::size_t i = 0; i < songRows.size(); ++i) {
                stepRow(insertSong, songRows[i]);
                stepRow(insertLocal, localRows[i]);
            }
            sqlite3_finalize(insertSong);
            sqlite3_finalize(insertLocal);
            sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
        }));
    }
    state.SetItemsProcessed(state.iterations() * songs.size());
}
BENCHMARK(BM_SqliteCInsertLoop)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(saveIterations());

void BM_FilteredSortedPage(benchmark::State& state)
{
    SongQueries queries(fullLibrary());
    ClientFigures figures(state);
    const ListFilters filters = {{FilterType::serverId, QStringLiteral("server-1")},
                                 {FilterType::sectionId, QStringLiteral("default")},
                                 {FilterType::stars, qint64(3)}};
    qint64 page = 1;
    for (auto _ : state) {
        auto result = QCoro::waitFor(
            queries.querySongsPage(filters, page, 100, {SortType::nameAsc}, MusicServerType::navidrome));
        if (result.items.size() != 100)
            state.SkipWithError("short page");
        page = page % 50 + 1;
    }
}
BENCHMARK(BM_FilteredSortedPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same, but every query has a filter not seen before (a longest duration
// never asked before), so its count is never remembered: the first page of a
// list.
void BM_FilteredSortedFirstPage(benchmark::State& state)
{
    SongQueries queries(fullLibrary());
    ClientFigures figures(state);
    qint64 longest = 300;
    for (auto _ : state) {
        const ListFilters filters = {{FilterType::serverId, QStringLiteral("server-1")},
                                     {FilterType::sectionId, QStringLiteral("default")},
                                     {FilterType::stars, qint64(3)},
                                     {FilterType::maxDuration, longest}};
        auto result = QCoro::waitFor(queries.querySongsPage(filters, 1, 100, {SortType::nameAsc}, MusicServerType::navidrome));
        if (result.items.size() != 100)
            state.SkipWithError("short page");
        ++longest;
    }
}
BENCHMARK(BM_FilteredSortedFirstPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_NewestSongsPage(benchmark::State& state)
{
    SongQueries queries(fullLibrary());
    ClientFigures figures(state);
    const ListFilters filters = {{FilterType::serverId, QStringLiteral("server-1")},
                                 {FilterType::sectionId, QStringLiteral("default")}};
    for (auto _ : state) {
        auto result = QCoro::waitFor(queries.querySongsPage(filters, 3, 100, {}, MusicServerType::navidrome));
        if (result.items.size() != 100)
            state.SkipWithError("short page");
    }
}
BENCHMARK(BM_NewestSongsPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_KeywordSearchPage(benchmark::State& state)
{
    SongQueries queries(fullLibrary());
    ClientFigures figures(state);
    const ListFilters filters = {{FilterType::serverId, QStringLiteral("server-1")},
                                 {FilterType::sectionId, QStringLiteral("default")},
                                 {FilterType::keyword, QStringLiteral("ÉTÉ rain")}};
    for (auto _ : state) {
        auto result = QCoro::waitFor(queries.querySongsPage(filters, 1, 100, {SortType::addTimeDesc},
                                                            MusicServerType::navidrome));
        if (result.items.isEmpty())
            state.SkipWithError("nothing found");
    }
}
BENCHMARK(BM_KeywordSearchPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The first search page (newest first, with the number of matches) for
// keywords of one to five characters, Latin, accented and Chinese.
const char* const kSearchKeywords[] = {"o", "ni", "lov", "nigh", "river", "é", "été", "zoë r", "晴", "晴天", "夜曲 晴"};

void BM_SearchPageByKeyword(benchmark::State& state)
{
    SongQueries queries(fullLibrary());
    ClientFigures figures(state);
    const QString keyword = QString::fromUtf8(kSearchKeywords[state.range(0)]);
    const ListFilters filters = {{FilterType::serverId, QStringLiteral("server-1")},
                                 {FilterType::sectionId, QStringLiteral("default")},
                                 {FilterType::keyword, keyword}};
    qint64 total = 0;
    for (auto _ : state) {
        auto result = QCoro::waitFor(
            queries.querySongsPage(filters, 1, 100, {SortType::addTimeDesc}, MusicServerType::navidrome));
        total = result.total.value_or(0);
    }
    state.SetLabel(keyword.toStdString());
    state.counters["matches"] = double(total);
}
BENCHMARK(BM_SearchPageByKeyword)
    ->DenseRange(0, int(std::size(kSearchKeywords)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A write that changes no searched column, so nothing read before it (pages,
// matches, counts) may be used after it: the next search is a new keyword's
// first page, on a warm file.
void touchLibrary(LibraryDatabase& database)
{
    QCoro::waitFor(database.run([](QSqlDatabase& db) {
        execSql(db, QStringLiteral("UPDATE song SET starred = starred WHERE rowid = (SELECT max(rowid) FROM song)"));
    }));
}

// The first page of a search never asked before (newest first, with the
// number of matches): a write between iterations, so that every iteration
// finds its matches and counts them anew.
const char* const kFirstPageKeywords[] = {"a", "ni", "lov", "é", "été", "晴", "晴天", "zoë r", "夜曲 晴", "ÉTÉ rain"};

void BM_SearchFirstPageByKeyword(benchmark::State& state)
{
    LibraryDatabase& database = fullLibrary();
    SongQueries queries(database);
    ClientFigures figures(state);
    const QString keyword = QString::fromUtf8(kFirstPageKeywords[state.range(0)]);
    const ListFilters filters = {{FilterType::serverId, QStringLiteral("server-1")},
                                 {FilterType::sectionId, QStringLiteral("default")},
                                 {FilterType::keyword, keyword}};
    qint64 total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        touchLibrary(database);
        state.ResumeTiming();
        auto result = QCoro::waitFor(
            queries.querySongsPage(filters, 1, 100, {SortType::addTimeDesc}, MusicServerType::navidrome));
        total = result.total.value_or(0);
        if (result.items.isEmpty())
            state.SkipWithError("nothing found");
    }
    state.SetLabel(keyword.toStdString());
    state.counters["matches"] = double(total);
}
BENCHMARK(BM_SearchFirstPageByKeyword)
    ->DenseRange(0, int(std::size(kFirstPageKeywords)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Common keywords with another filter (rated three stars), newest first:
// the first page after a write, and the next page of the same search.
const char* const kFilteredKeywords[] = {"a", "lov"};

void BM_SearchWithFilterByKeyword(benchmark::State& state)
{
    LibraryDatabase& database = fullLibrary();
    SongQueries queries(database);
    ClientFigures figures(state);
    const QString keyword = QString::fromUtf8(kFilteredKeywords[state.range(0)]);
    const bool firstPage = state.range(1) == 1;
    const ListFilters filters = {{FilterType::serverId, QStringLiteral("server-1")},
                                 {FilterType::sectionId, QStringLiteral("default")},
                                 {FilterType::stars, qint64(3)},
                                 {FilterType::keyword, keyword}};
    qint64 total = 0;
    qint64 page = 1;
    for (auto _ : state) {
        if (firstPage) {
            state.PauseTiming();
            touchLibrary(database);
            state.ResumeTiming();
        }
        auto result = QCoro::waitFor(
            queries.querySongsPage(filters, page, 100, {SortType::addTimeDesc}, MusicServerType::navidrome));
        total = result.total.value_or(0);
        if (result.items.isEmpty())
            state.SkipWithError("nothing found");
        if (!firstPage)
            page = page % 5 + 1;
    }
    state.SetLabel(keyword.toStdString() + (firstPage ? " first page" : " pages 1-5"));
    state.counters["matches"] = double(total);
}
BENCHMARK(BM_SearchWithFilterByKeyword)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The first page of the whole server's title search, after a write.
void BM_SearchSongsByTitleFirstPage(benchmark::State& state)
{
    LibraryDatabase& database = fullLibrary();
    SongQueries queries(database);
    ClientFigures figures(state);
    for (auto _ : state) {
        state.PauseTiming();
        touchLibrary(database);
        state.ResumeTiming();
        auto result = QCoro::waitFor(queries.searchSongsByTitle(QStringLiteral("晴天 moon"), QStringLiteral("server-1"),
                                                                std::nullopt));
        if (result.isEmpty())
            state.SkipWithError("nothing found");
    }
}
BENCHMARK(BM_SearchSongsByTitleFirstPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SearchSongsByTitle(benchmark::State& state)
{
    SongQueries queries(fullLibrary());
    ClientFigures figures(state);
    for (auto _ : state) {
        auto result = QCoro::waitFor(queries.searchSongsByTitle(QStringLiteral("晴天 moon"), QStringLiteral("server-1"),
                                                                std::nullopt));
        if (result.isEmpty())
            state.SkipWithError("nothing found");
    }
}
BENCHMARK(BM_SearchSongsByTitle)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The title search of one section, newest first, its first and third page,
// for keywords that match many songs and few.
const char* const kTitleKeywords[] = {"o", "lov", "晴天", "晴天 moon"};

void BM_SearchSongsByTitleInSection(benchmark::State& state)
{
    SongQueries queries(fullLibrary());
    ClientFigures figures(state);
    const QString keyword = QString::fromUtf8(kTitleKeywords[state.range(0)]);
    const qint64 page = state.range(1);
    for (auto _ : state) {
        auto result = QCoro::waitFor(queries.searchSongsByTitle(keyword, QStringLiteral("server-1"),
                                                                QStringLiteral("default"), page));
        if (result.isEmpty())
            state.SkipWithError("nothing found");
    }
    state.SetLabel(keyword.toStdString() + " page " + std::to_string(page));
}
BENCHMARK(BM_SearchSongsByTitleInSection)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(kTitleKeywords)) - 1, 1), {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Leaves nothing of the library's file in memory, so that the next query
// reads it from the disk as after a restart of the machine: SQLite's page
// cache and memory map on the database thread, then the system's cache of
// the file and its write-ahead log (written back first: dirty pages stay).
// Needs no privilege, unlike dropping every cache of the system.
void evictLibrary(LibraryDatabase& database)
{
    QCoro::waitFor(database.run([](QSqlDatabase& db) {
        qint64 mapSize = 0;
        {
            SqliteBatchStatement mapped(db, QStringLiteral("PRAGMA mmap_size"));
            mapped.start({});
            while (mapped.nextRow())
                mapSize = mapped.columnInt(0);
        }
        execSql(db, QStringLiteral("PRAGMA mmap_size=0"));
        sqlite3* connection = sqliteConnection(db);
        sqlite3_db_release_memory(connection);
        const QByteArray path = sqlite3_db_filename(connection, "main");
        for (const QByteArray& file : {path, path + "-wal"}) {
            const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
        execSql(db, QStringLiteral("PRAGMA mmap_size=%1").arg(mapSize));
    }));
}

// Times `firstPage` (true when it found something) after a write each time,
// on a file read from the disk when `cold`; the cached case starts from
// the pages its query reads (an earlier case may have evicted them).
template<typename FirstPage>
void timeFirstPages(benchmark::State& state, LibraryDatabase& database, bool cold, FirstPage firstPage)
{
    if (!cold)
        firstPage();
    for (auto _ : state) {
        state.PauseTiming();
        touchLibrary(database);
        if (cold)
            evictLibrary(database);
        state.ResumeTiming();
        if (!firstPage())
            state.SkipWithError("nothing found");
    }
}

// The first page after a write, newest first, through the library's own
// queries: on a file the system has cached (0) and on one read from the
// disk (1). The default list, two searches and the whole server's title
// search.
void BM_ColdFirstPage(benchmark::State& state)
{
    LibraryDatabase& database = fullLibrary();
    SongQueries queries(database);
    ClientFigures figures(state);
    const int which = int(state.range(0));
    const bool cold = state.range(1) == 1;
    const QString keywords[] = {{}, QStringLiteral("zoë r"), QStringLiteral("ÉTÉ rain"), QStringLiteral("晴天 moon")};
    const QString& keyword = keywords[which];
    ListFilters filters = {{FilterType::serverId, QStringLiteral("server-1")},
                           {FilterType::sectionId, QStringLiteral("default")}};
    if (which == 1 || which == 2)
        filters << ListFilter{FilterType::keyword, keyword};
    const auto firstPage = [&] {
        if (which == 3)
            return QCoro::waitFor(queries.searchSongsByTitle(keyword, QStringLiteral("server-1"), std::nullopt)).size();
        return QCoro::waitFor(queries.querySongsPage(filters, 1, 100, {SortType::addTimeDesc}, MusicServerType::navidrome))
            .items.size();
    };
    timeFirstPages(state, database, cold, [&] { return firstPage() > 0; });
    state.SetLabel((which == 0 ? std::string("newest songs") : which == 3 ? "title " + keyword.toStdString()
                                                                          : keyword.toStdString())
                   + (cold ? " cold" : " cached"));
}
BENCHMARK(BM_ColdFirstPage)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Ways to the first page of a search newest first, once the search index
// has given the matches: sort the matches (reading each one's row), walk
// the section's wide list index or the server's narrow time index newest
// first testing each entry. Cached (0) and cold (1) file. The narrow index
// holds no section, so it serves a whole server's search only; the bench
// library is one section.
const char* const kPlanKeywords[] = {"zoë r", "été rain", "晴天 moon", "lov"};
const char* const kPlanNames[] = {"sort", "walk song_time_index", "walk song_server_time_index",
                                  "walk song_time_index by runs", "walk song_server_time_index by runs"};

void BM_SearchPagePlan(benchmark::State& state)
{
    LibraryDatabase& database = fullLibrary();
    ClientFigures figures(state);
    const QString keyword = QString::fromUtf8(kPlanKeywords[state.range(0)]);
    const int plan = int(state.range(1));
    const bool cold = state.range(2) == 1;
    const SongSearchIndex::Lookup lookup = *SongSearchIndex::keywordLookup(keyword);
    const QString order = QStringLiteral(" order by a.create_time desc, a.rowid");
    const QString walkSql[] = {
        {},
        QStringLiteral("select a.rowid from song a indexed by song_time_index where a.server_id = ? and a.section_id = ?")
            + order,
        QStringLiteral("select a.rowid from song a indexed by song_server_time_index where a.server_id = ?") + order,
        // The index order alone, without the row id that makes SQLite sort
        // the walk: runs of equal times are put in row id order as read.
        QStringLiteral("select a.rowid, a.create_time, a.create_time is null from song a indexed by song_time_index "
                       "where a.server_id = ? and a.section_id = ? order by a.create_time desc"),
        QStringLiteral("select a.rowid, a.create_time, a.create_time is null from song a indexed by "
                       "song_server_time_index where a.server_id = ? order by a.create_time desc"),
    };
    qint64 walked = 0;
    qint64 matches = 0;
    std::vector<qint64> firstPage;
    const auto pageOf = [&](QSqlDatabase& db) {
        std::vector<qint64> rows;
        SqliteBatchStatement found(db, QStringLiteral("select rowid from ") + lookup.table + QStringLiteral(" where ")
                                           + lookup.table + QStringLiteral(" match ? order by rowid"));
        found.start({lookup.query});
        while (found.nextRow())
            rows.push_back(found.columnInt(0));
        matches = qint64(rows.size());
        std::vector<qint64> ids;
        if (plan == 0) {
            QByteArray list = "[";
            for (qint64 row : rows)
                list += (list.size() > 1 ? "," : "") + QByteArray::number(row);
            list += ']';
            SqliteBatchStatement sorted(db, QStringLiteral("select a.rowid from song a not indexed where a.rowid in "
                                                           "(select value from json_each(?)) and a.server_id = ? "
                                                           "and a.section_id = ?")
                                                + order + QStringLiteral(" limit 100"));
            sorted.start({QString::fromLatin1(list), QStringLiteral("server-1"), QStringLiteral("default")});
            while (sorted.nextRow())
                ids.push_back(sorted.columnInt(0));
            return ids;
        }
        SqliteBatchStatement walk(db, walkSql[plan]);
        walk.start(plan == 1 || plan == 3 ? QVariantList{QStringLiteral("server-1"), QStringLiteral("default")}
                                          : QVariantList{QStringLiteral("server-1")});
        walked = 0;
        if (plan >= 3) {
            std::vector<qint64> run;
            std::string time;
            qint64 timeIsNull = 0;
            bool more = walk.nextRow();
            while (ids.size() < 100 && more) {
                run.clear();
                time.assign(walk.columnText(1).data(), size_t(walk.columnText(1).size()));
                timeIsNull = walk.columnInt(2);
                do {
                    run.push_back(walk.columnInt(0));
                    more = walk.nextRow();
                } while (more && walk.columnInt(2) == timeIsNull && walk.columnText(1) == QByteArrayView(time));
                std::sort(run.begin(), run.end());
                walked += qint64(run.size());
                for (qint64 row : run) {
                    if (std::binary_search(rows.begin(), rows.end(), row))
                        ids.push_back(row);
                }
            }
            ids.resize(std::min<size_t>(ids.size(), 100));
            return ids;
        }
        while (ids.size() < 100 && walk.nextRow()) {
            ++walked;
            const qint64 row = walk.columnInt(0);
            if (std::binary_search(rows.begin(), rows.end(), row))
                ids.push_back(row);
        }
        return ids;
    };
    timeFirstPages(state, database, cold, [&] {
        firstPage = QCoro::waitFor(database.run(pageOf));
        return !firstPage.empty();
    });
    state.SetLabel(keyword.toStdString() + ", " + kPlanNames[plan] + (cold ? ", cold" : ", cached"));
    state.counters["matches"] = double(matches);
    state.counters["walked"] = double(walked);
    state.counters["first"] = firstPage.empty() ? 0.0 : double(firstPage.front());
}
BENCHMARK(BM_SearchPagePlan)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(kPlanKeywords)) - 1, 1), {0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
