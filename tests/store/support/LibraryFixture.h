#pragma once

#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "model/records/Song.h"
#include "store/db/LibraryDatabase.h"

#include "EventLoop.h"
#include "TempAppDirs.h"

#include <QDir>
#include <gtest/gtest.h>

namespace vantelo::test {

// A test with its own freshly created library database file.
class LibraryFixture : public ::testing::Test {
public:
    // A song of server `serverId` (kind subsonic, section "default") with its
    // row key derived and an empty local state.
    static SongEntity song(const QString& itemId, const QString& title, const QString& serverId = QStringLiteral("S1"));
    // `count` songs of server "S1" with ties, NULLs, several artist ids,
    // stars, ratings and texts in several scripts: lists and searches over
    // them take every kind of branch.
    static QList<SongEntity> variedSongs(int count);

protected:
    void SetUp() override { awaitTask(database.open(databasePath())); }

    // Lets database work already asked for finish, and the waits it resumes
    // run, before the test goes on (or closes the file).
    void settleDatabase()
    {
        for (int round = 0; round < 3; ++round) {
            awaitTask(database.run([](QSqlDatabase&) {}));
            drainEvents();
        }
    }

    QString databasePath() const { return QDir(dirs.root()).filePath(QStringLiteral("library.db")); }

    // The test's event bus and network kind, for the parts built over the
    // library; first in, so they outlive what listens on them.
    AppEventBus appBus;
    ConnectivityState connectivity{appBus};
    TempAppDirs dirs;
    LibraryDatabase database;
};

inline SongEntity LibraryFixture::song(const QString& itemId, const QString& title, const QString& serverId)
{
    Song song;
    song.serverType = QStringLiteral("subsonic");
    song.serverId = serverId;
    song.sectionId = QStringLiteral("default");
    song.id = itemId;
    song.title = title;
    song.album = QStringLiteral("Album");
    song.albumId = QStringLiteral("al-1");
    song.artists = {QStringLiteral("Artist")};
    song.artistIds = {QStringLiteral("ar-1")};
    song.type = QStringLiteral("music");
    SongEntity entity = buildSongModel(song);
    entity.localSong = LocalSong();
    entity.localSong->rowId = entity.rowId;
    return entity;
}

inline QList<SongEntity> LibraryFixture::variedSongs(int count)
{
    static const QStringList words = {QStringLiteral("Night"), QStringLiteral("晴天"), QStringLiteral("Été"),
                                      QStringLiteral("Straße"), QStringLiteral("Blue"), QStringLiteral("夜曲")};
    QList<SongEntity> songs;
    for (int i = 0; i < count; ++i) {
        SongEntity entity = song(QStringLiteral("s%1").arg(i),
                                 words[i % words.size()] + QLatin1Char(' ') + QString::number(i % 997));
        entity.album = words[(i / 7) % words.size()] + QStringLiteral(" Album ") + QString::number(i % 89);
        entity.albumId = QStringLiteral("al-%1").arg(i % 89);
        if (i % 11 == 0) {
            entity.artists = {QStringLiteral("A"), QStringLiteral("B")};
            entity.artistIds = {QStringLiteral("ar-1"), QStringLiteral("ar-2")};
        }
        entity.createTime = QDateTime(QDate(2024, 1, 1).addDays(i % 300), QTime(12, 0), Qt::UTC);
        if (i % 5 == 0)
            entity.starred = QDateTime(QDate(2024, 6, 1).addDays(i % 17), QTime(8, 0), Qt::UTC);
        if (i % 3 != 0)
            entity.year = 1970 + i % 50;
        entity.rating = i % 6;
        entity.playCount = i % 4;
        entity.duration = 60 + i % 400;
        entity.suffix = i % 2 ? std::optional<QString>(QStringLiteral("flac")) : std::nullopt;
        computeRowSortKeys(entity);
        songs << entity;
    }
    return songs;
}

} // namespace vantelo::test
