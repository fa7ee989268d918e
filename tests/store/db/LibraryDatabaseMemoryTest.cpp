#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"
#include "store/db/SqlStatement.h"
#include "store/db/SqliteBatchStatement.h"

#include "tests/store/support/LibraryFixture.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using namespace vantelo;

namespace {

// What the serving connection's page cache may hold: its 2 MiB of pages and
// SQLite's bookkeeping of each.
constexpr qint64 kCacheBoundBytes = 2560 * 1024;

class LibraryDatabaseMemory : public test::LibraryFixture {
protected:
    // Resident kilobytes of the process's mappings of `path`.
    static qint64 residentKiBOfMappings(const QString& path)
    {
        QFile smaps(QStringLiteral("/proc/self/smaps"));
        if (!smaps.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray target = QFileInfo(path).canonicalFilePath().toUtf8();
        qint64 kib = 0;
        bool inTarget = false;
        for (const QByteArray& line : smaps.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 5 && parts[0].contains('-') && parts[2].size() == 8)
                inTarget = parts.size() >= 6 && parts[5] == target;
            else if (inTarget && parts[0] == "Rss:" && parts.size() >= 2)
                kib += parts[1].toLongLong();
        }
        return kib;
    }

    SongQueries songs{database};
};

// Reading every song of a library many times the size of the serving
// connection's cache answers right, while the connection holds no more than
// its cache and no page of the file stays resident in a map.
TEST_F(LibraryDatabaseMemory, ReadingEverySongKeepsTheServingConnectionWithinItsCache)
{
    constexpr int kSongs = 6000;
    QList<SongEntity> library;
    for (int i = 0; i < kSongs; ++i) {
        SongEntity entity = song(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i));
        // Room on each row, so the table spans many times the cache.
        entity.lyric = QString(1500, QChar(u'a' + i % 26));
        library << entity;
    }
    test::awaitTask(songs.saveSongsWithLocalState(library));
    test::awaitTask(database.buildMissingIndexes());
    settleDatabase();
    const qint64 fileBytes = QFileInfo(databasePath()).size() + QFileInfo(databasePath() + QStringLiteral("-wal")).size();
    ASSERT_GT(fileBytes, 4 * kCacheBoundBytes);

    struct Read {
        qint64 rows;
        qint64 lyricChars;
        qint64 cacheBytes;
    };
    const Read read = test::awaitTask(database.run([](QSqlDatabase& db) {
        SqlStatement scan(db, QStringLiteral("SELECT count(*), sum(length(lyric)) FROM song"));
        scan.exec();
        scan.next();
        int used = 0;
        int highest = 0;
        sqlite3_db_status(sqliteConnection(db), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
        return Read{scan.query().value(0).toLongLong(), scan.query().value(1).toLongLong(), used};
    }));
    EXPECT_EQ(read.rows, kSongs);
    EXPECT_EQ(read.lyricChars, qint64(kSongs) * 1500);
    EXPECT_LE(read.cacheBytes, kCacheBoundBytes);
    EXPECT_EQ(residentKiBOfMappings(databasePath()), 0);
}

} // namespace
