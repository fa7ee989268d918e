/*
 * Generates a song library of a chosen size and keeps a filled database of it for benchmarks to
 * share. The fields set here follow from a song's index and the library's total, so the same count
 * gives the same songs whether they are made at once or in slices. fullLibrary() opens the
 * database on first use, compares its song count with the wanted one, rewrites the songs if they
 * differ and waits for the search index.
 */
#include "bench/store/BenchLibrary.h"

#include "bench/support/BenchRigs.h"

#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"

#include <QCoroTask>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace vantelo::bench {

namespace {
// makeSongs() indexes this list modulo 20, so it must keep at least 20 entries.
const QStringList kWords = {"Love", "Night", "River", "Été", "Zoë", "Light", "Rain", "夜曲", "晴天", "Dream",
                            "Fire", "Ocean", "Star", "Heart", "Road", "Moon", "Sky", "Gold", "Blue", "Wind"};

} // namespace

// Divides before multiplying: 1,000 songs give 80 albums, and so do 1,010. Below 25 songs the
// result would be 0, which the later modulo cannot take, hence the minimum of 1.
int albumCountOf(int songCount) { return std::max(1, songCount / 25 * 2); }
int artistCountOf(int songCount) { return std::max(1, songCount / 50); }

QList<SongEntity> makeSongs(int count) { return makeSongs(0, count, count); }

// The total, not the slice's own count, sets the number of albums and artists; otherwise song 500
// would land on different albums depending on the slice size.
QList<SongEntity> makeSongs(int first, int count, int total)
{
    QList<SongEntity> songs;
    songs.reserve(count);
    const QDateTime start(QDate(2015, 1, 1), QTime(0, 0));
    const int albums = albumCountOf(total);
    const int artists = artistCountOf(total);
    for (int i = first; i < first + count; ++i) {
        Song song;
        song.serverType = QStringLiteral("navidrome");
        song.serverId = QStringLiteral("server-1");
        song.sectionId = QStringLiteral("default");
        song.id = QStringLiteral("song-%1").arg(i);
        // Song 45 becomes "Light River 45". The word pairs repeat after 400 songs and the number
        // after 97, so a full title comes back after 38,800.
        song.title = kWords[i % 20] + QLatin1Char(' ') + kWords[(i / 20) % 20] + QStringLiteral(" %1").arg(i % 97);
        // With a total divisible by 50 there are four albums per artist, so an album keeps one
        // artist: of 1,000 songs, 25 and 105 both get album 25 and artist 5.
        song.album = QStringLiteral("Album %1").arg(i % albums);
        song.albumId = QStringLiteral("album-%1").arg(i % albums);
        song.artists = {QStringLiteral("Artist %1").arg(i % artists)};
        song.artistIds = {QStringLiteral("artist-%1").arg(i % artists)};
        song.track = i % 12 + 1;
        song.year = 1970 + i % 50;
        song.size = 5'000'000 + i;
        song.suffix = QStringLiteral("flac");
        song.duration = 120 + i % 300;
        song.bitRate = 900;
        song.path = QStringLiteral("Music/Artist %1/Album %2/%3.flac").arg(i % artists).arg(i % albums).arg(i);
        // Ten minutes apart, so song 144 is a day after song 0. The cast keeps the product from
        // overflowing an int beyond about 3.5 million songs.
        song.createTime = start.addSecs(qint64(i) * 600);
        song.type = QStringLiteral("music");
        song.rating = i % 6;
        if (i % 20 == 0)
            song.starred = start.addDays(i % 3000);
        // Has to come after the fields above are set and before the entity is built from the song.
        computeSortKeys(song);
        SongEntity entity = buildSongFromRecord(song, QStringLiteral("sync-1"));
        entity.localSong = LocalSong();
        entity.localSong->rowId = entity.rowId;
        // One song in 50 counts as cached; the path is just text, and no file is made for it.
        if (i % 50 == 0)
            entity.localSong->cachedFilePath = QStringLiteral("/cache/%1.flac").arg(i);
        songs << entity;
    }
    return songs;
}

const QList<SongEntity>& benchSongs()
{
    // Built on the first call and kept until the program ends, so later calls cost nothing.
    static const QList<SongEntity> songs = makeSongs(benchSongCount());
    return songs;
}

namespace {
LibraryDatabase* libraryOfRun = nullptr;
constexpr int kWriteSlice = 100'000;

// Closed while the application still runs: the database thread cannot be
// stopped once it is gone, and the program would hang on its way out.
void closeLibraryOfRun()
{
    delete libraryOfRun;
    // Cleared so that a later fullLibrary() would make a new database instead of using the deleted
    // one.
    libraryOfRun = nullptr;
}
} // namespace

LibraryDatabase& fullLibrary()
{
    static QTemporaryDir folder;
    if (!libraryOfRun) {
        libraryOfRun = new LibraryDatabase;
        // Runs when the QCoreApplication is destroyed, and is registered once for each database
        // object created.
        qAddPostRoutine(closeLibraryOfRun);
    }
    LibraryDatabase& database = *libraryOfRun;
    if (!database.isOpen()) {
        // VANTELO_BENCH_DB names a file kept between runs: a library of a
        // million songs takes minutes to write, so it is written once.
        const QString kept = qEnvironmentVariable("VANTELO_BENCH_DB");
        QCoro::waitFor(database.open(kept.isEmpty() ? QDir(folder.path()).filePath(QStringLiteral("bench.db")) : kept));
        SongQueries queries(database);
        const qint64 stored = QCoro::waitFor(queries.countLocalSongs(QStringLiteral("server-1"), QStringLiteral("default")));
        // Any difference counts, fewer or more, so a kept file from an interrupted run or another
        // song count is filled afresh.
        if (stored != benchSongCount()) {
            QCoro::waitFor(queries.deleteSongsOfServer(QStringLiteral("server-1"), std::nullopt));
            // Written through the store in slices: a million songs made at
            // once would hold gigabytes.
            const int total = benchSongCount();
            // The last slice takes what is left: 250,000 songs are written as 100,000, 100,000 and
            // 50,000.
            for (int first = 0; first < total; first += kWriteSlice)
                QCoro::waitFor(queries.saveSongsWithLocalState(makeSongs(first, std::min(kWriteSlice, total - first), total)));
        }
        // An upgraded kept file fills its search index first.
        while (!QCoro::waitFor(queries.isSearchIndexReady()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    return database;
}


} // namespace vantelo::bench
