#include "bench/store/BenchLibrary.h"

#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>

namespace vantelo::bench {

namespace {
const QStringList kWords = {"Love", "Night", "River", "Été", "Zoë", "Light", "Rain", "夜曲", "晴天", "Dream",
                            "Fire", "Ocean", "Star", "Heart", "Road", "Moon", "Sky", "Gold", "Blue", "Wind"};

} // namespace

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


} // namespace vantelo::bench
