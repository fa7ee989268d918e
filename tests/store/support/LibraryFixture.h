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

} // namespace vantelo::test
