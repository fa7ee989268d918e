#include "model/records/Song.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/RowWrites.h"
#include "store/db/SongQueries.h"
#include "store/db/SongRows.h"
#include "store/db/SqlStatement.h"

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantelo;

namespace {

const QStringList kWords = {"Love", "Night", "River", "Été", "Zoë", "Light", "Rain", "夜曲", "晴天", "Dream",
                            "Fire", "Ocean", "Star", "Heart", "Road", "Moon", "Sky", "Gold", "Blue", "Wind"};

// A library of `count` songs of one server: 2,000 artists, 8,000 albums, one
// song in twenty starred, every song with local state.
QList<SongEntity> makeSongs(int count)
{
    QList<SongEntity> songs;
    songs.reserve(count);
    const QDateTime start(QDate(2015, 1, 1), QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        Song song;
        song.serverType = QStringLiteral("navidrome");
        song.serverId = QStringLiteral("server-1");
        song.sectionId = QStringLiteral("default");
        song.id = QStringLiteral("song-%1").arg(i);
        song.title = kWords[i % 20] + QLatin1Char(' ') + kWords[(i / 20) % 20] + QStringLiteral(" %1").arg(i % 97);
        song.album = QStringLiteral("Album %1").arg(i % 8000);
        song.albumId = QStringLiteral("album-%1").arg(i % 8000);
        song.artists = {QStringLiteral("Artist %1").arg(i % 2000)};
        song.artistIds = {QStringLiteral("artist-%1").arg(i % 2000)};
        song.track = i % 12 + 1;
        song.year = 1970 + i % 50;
        song.size = 5'000'000 + i;
        song.suffix = QStringLiteral("flac");
        song.duration = 120 + i % 300;
        song.bitRate = 900;
        song.path = QStringLiteral("Music/Artist %1/Album %2/%3.flac").arg(i % 2000).arg(i % 8000).arg(i);
        song.createTime = start.addSecs(qint64(i) * 600);
        song.type = QStringLiteral("music");
        song.rating = i % 6;
        if (i % 20 == 0)
            song.starred = start.addDays(i % 3000);
        computeSortKeys(song);
        SongEntity entity = buildSongFromRecord(song, QStringLiteral("sync-1"));
        entity.localSong = LocalSong();
        entity.localSong->rowId = entity.rowId;
        if (i % 50 == 0)
            entity.localSong->cachedFilePath = QStringLiteral("/cache/%1.flac").arg(i);
        songs << entity;
    }
    return songs;
}

const QList<SongEntity>& songs100k()
{
    static const QList<SongEntity> songs = makeSongs(100'000);
    return songs;
}

// A library database holding the 100,000 songs, built once for the query benchmarks.
LibraryDatabase& fullLibrary()
{
    static QTemporaryDir folder;
    static LibraryDatabase database;
    if (!database.isOpen()) {
        QCoro::waitFor(database.open(QDir(folder.path()).filePath(QStringLiteral("bench.db"))));
        QCoro::waitFor(SongQueries(database).saveSongsWithLocalState(songs100k()));
    }
    return database;
}

void BM_SaveSongsWithLocalState(benchmark::State& state)
{
    const QList<SongEntity>& songs = songs100k();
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
BENCHMARK(BM_SaveSongsWithLocalState)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

// The floor: the same rows (already mapped) through one prepared insert per
// table in one transaction, on the calling thread.
void BM_BarePreparedInsertLoop(benchmark::State& state)
{
    const QList<SongEntity>& songs = songs100k();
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
BENCHMARK(BM_BarePreparedInsertLoop)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

void BM_FilteredSortedPage(benchmark::State& state)
{
    SongQueries queries(fullLibrary());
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

// The same, but every query has a filter not seen before, so its count is
// never remembered (the first page of a list).
void BM_FilteredSortedFirstPage(benchmark::State& state)
{
    SongQueries queries(fullLibrary());
    qint64 longest = 300;
    for (auto _ : state) {
        const ListFilters filters = {{FilterType::serverId, QStringLiteral("server-1")},
                                     {FilterType::sectionId, QStringLiteral("default")},
                                     {FilterType::stars, qint64(3)},
                                     {FilterType::maxDuration, longest}};
        auto result = QCoro::waitFor(queries.querySongsPage(filters, 1, 100, {SortType::nameAsc}, MusicServerType::navidrome));
        if (result.items.size() != 100)
            state.SkipWithError("short page");
        longest = longest >= 419 ? 300 : longest + 1;
    }
}
BENCHMARK(BM_FilteredSortedFirstPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_NewestSongsPage(benchmark::State& state)
{
    SongQueries queries(fullLibrary());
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

void BM_SearchSongsByTitle(benchmark::State& state)
{
    SongQueries queries(fullLibrary());
    for (auto _ : state) {
        auto result = QCoro::waitFor(queries.searchSongsByTitle(QStringLiteral("晴天 moon"), QStringLiteral("server-1"),
                                                                std::nullopt));
        if (result.isEmpty())
            state.SkipWithError("nothing found");
    }
}
BENCHMARK(BM_SearchSongsByTitle)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
