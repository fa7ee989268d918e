#pragma once

#include "core/settings/SortTypeSettings.h"
#include "model/records/Album.h"
#include "store/db/AlbumQueries.h"
#include "ui/albums/AlbumGridModel.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/songs/SongListMenusFrame.h"
#include "EventLoop.h"
#include "FakeClock.h"

#include <memory>

namespace vantelo::test {

// An album grid over a real library file and the Subsonic fake, on the fake clock.
class AlbumGridFixture : public LibraryOpsFixture {
protected:
    explicit AlbumGridFixture(FakeSubsonicLibrary library = {}) : LibraryOpsFixture(std::move(library)) {}

    // A stored album of the test server, newer by its number.
    AlbumEntity storedAlbum(int number, const QString& title, const QString& artist = QStringLiteral("Band")) const
    {
        Album album;
        album.serverType = QStringLiteral("subsonic");
        album.serverId = serverId();
        // The section the current server's lists are scoped to.
        for (const ListFilter& filter : records.config->api()->withServerScope())
            if (filter.type == FilterType::sectionId)
                album.sectionId = filter.text();
        album.id = QStringLiteral("al%1").arg(number);
        album.title = title;
        album.artists = {artist};
        album.artistIds = {QStringLiteral("ar1")};
        album.songCount = 10;
        album.year = 1990 + number % 30;
        album.createdTime = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(number);
        computeAlbumSortKeys(album);
        return buildAlbumEntity(album);
    }
    void storeAlbums(int count, const QString& prefix = QStringLiteral("Album"))
    {
        QList<AlbumEntity> albums;
        for (int number = 1; number <= count; ++number)
            albums << storedAlbum(number, QStringLiteral("%1 %2").arg(prefix).arg(number, 3, 10, QLatin1Char('0')));
        awaitTask(AlbumQueries(database).saveAlbums(albums));
    }
    void storeAlbums(const QList<AlbumEntity>& albums) { awaitTask(AlbumQueries(database).saveAlbums(albums)); }

    // A grid as QML completes it, its first page loaded.
    std::unique_ptr<AlbumGridModel> openGrid(const QVariant& genre = {}, bool tv = false)
    {
        auto grid = std::make_unique<AlbumGridModel>();
        grid->setServices(&services);
        grid->setGenre(genre);
        grid->setTv(tv);
        grid->componentComplete();
        settleGrid(*grid);
        return grid;
    }
    // Waits for the running load and a reload it left pending.
    static void settleGrid(const AlbumGridModel& grid)
    {
        EXPECT_TRUE(waitUntil([&] { return !grid.loading(); }));
        drainEvents();
        EXPECT_TRUE(waitUntil([&] { return !grid.loading(); }));
    }
    static QStringList titles(const AlbumGridModel& grid)
    {
        QStringList shown;
        for (const AlbumEntity& album : grid.albums())
            shown << album.title;
        return shown;
    }

    ScopedFakeClock clock;
    SongListSettingsScope settings;
    SongsPageServices services{registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{}};
};

} // namespace vantelo::test
