/*
 * Runs the album and artist queries against the fixture's database, writing rows and comparing
 * what is read back. The album and artist helpers build complete entities, which the tests then
 * alter field by field, and each query is awaited before the next starts. Covered are row identity
 * across servers, paging, filters and search, the albums picked through played songs, and when
 * albumDetail turns to the store or to the server.
 */
#include "store/db/AlbumQueries.h"
#include "store/db/AlbumRows.h"
#include "store/db/ArtistQueries.h"
#include "store/db/SongQueries.h"

#include "tests/store/db/LibraryFiles.h"
#include "tests/store/support/LibraryFixture.h"

using namespace vantelo;

namespace {

// A numeric item id also sets the creation time: id 4 gives 5 January 2024, so sorting by time
// added follows the ids. An id such as x converts to 0 and keeps 1 January.
AlbumEntity album(const QString& itemId, const QString& title, const QString& serverId = QStringLiteral("S1"))
{
    Album album;
    album.serverType = QStringLiteral("subsonic");
    album.serverId = serverId;
    album.sectionId = QStringLiteral("default");
    album.id = itemId;
    album.title = title;
    album.artists = {QStringLiteral("Artist")};
    album.artistIds = {QStringLiteral("ar-1")};
    album.coverArtId = QStringLiteral("cover-") + itemId;
    album.createdTime = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addDays(itemId.toInt());
    album.songCount = 10;
    // The sort keys have to be filled in before the entity is built from the album. A title that a
    // test changes on the finished entity does not pass through here again.
    computeAlbumSortKeys(album);
    return buildAlbumEntity(album);
}

ArtistEntity artist(const QString& itemId, const QString& name, const QString& index)
{
    Artist artist;
    artist.serverType = QStringLiteral("navidrome");
    artist.serverId = QStringLiteral("S1");
    artist.sectionId = QStringLiteral("default");
    artist.itemId = itemId;
    artist.name = name;
    artist.indexType = index;
    artist.albumCount = 2;
    return buildArtistEntity(artist);
}

class AlbumArtistQueries : public test::LibraryFixture {
protected:
    static QStringList titles(const QList<AlbumEntity>& albums)
    {
        QStringList result;
        for (const AlbumEntity& entry : albums)
            result << entry.title;
        return result;
    }

    // Members of this class are constructed after the base fixture, so the database they take
    // already exists.
    AlbumQueries albums{database};
    ArtistQueries artists{database};
};

} // namespace

TEST_F(AlbumArtistQueries, AlbumsOfTwoServersWithEqualIdsStaySeparate)
{
    AlbumEntity first = album(QStringLiteral("1"), QStringLiteral("First"));
    // Set so that the comparison of whole entities below also covers an optional time and a
    // fractional rating.
    first.starred = QDateTime(QDate(2024, 2, 2), QTime(1, 0));
    first.rating = 4.5;
    // Same item id on another server. If the row id left out the server, this album would
    // overwrite the first.
    const AlbumEntity other = album(QStringLiteral("1"), QStringLiteral("Other server"), QStringLiteral("S2"));
    AlbumEntity noCover = album(QStringLiteral("2"), QStringLiteral("No cover"));
    noCover.coverArtId.reset();
    noCover.createdTime.reset();
    EXPECT_EQ(test::awaitTask(albums.saveAlbums({first, other, noCover})), 3);

    const auto stored = test::awaitTask(albums.queryAlbumById(first.rowId));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, first);
    EXPECT_EQ(test::awaitTask(albums.queryAlbumByServerItemId(QStringLiteral("1"), QStringLiteral("S2")))->title,
              QStringLiteral("Other server"));

    // NOT NULL columns take the empty text; an album read back without a
    // creation time gets the time of reading.
    const auto bare = test::awaitTask(albums.queryAlbumById(noCover.rowId));
    EXPECT_FALSE(bare->coverArtId);
    EXPECT_TRUE(bare->createdTime);

    // Saving the same server item again replaces its row.
    test::awaitTask(albums.saveAlbums({album(QStringLiteral("1"), QStringLiteral("Renamed"))}));
    // A page size of 0 asks for all rows. The filter drops the album of S2, and two titles instead
    // of three show that Renamed took the place of First.
    auto page = test::awaitTask(albums.queryAlbumsPage({{FilterType::serverId, QStringLiteral("S1")}}, 1, 0, {},
                                                          MusicServerType::subsonic));
    EXPECT_EQ(titles(page.items), (QStringList{"Renamed", "No cover"}));
    // The row saved again is still found under the row id of the first save, hence one deleted
    // row.
    EXPECT_EQ(test::awaitTask(albums.deleteAlbumById(first.rowId)), 1);
}

TEST_F(AlbumArtistQueries, AlbumPagesSearchesAndPlayedRows)
{
    QList<AlbumEntity> list;
    for (int i = 1; i <= 7; ++i)
        list << album(QString::number(i), QStringLiteral("Album %1").arg(i));
    // Nothing but the title changes here, so the live filter and the search below have only the
    // title to go by.
    list[2].title = QStringLiteral("Ça (Live)");
    test::awaitTask(albums.saveAlbums(list));

    // Page 2 of size 3 skips three albums. The total counts all 7 matches, not the 3 returned.
    auto page = test::awaitTask(albums.queryAlbumsPage({}, 2, 3, {SortType::addTimeAsc}, MusicServerType::subsonic));
    EXPECT_EQ(titles(page.items), (QStringList{"Album 4", "Album 5", "Album 6"}));
    EXPECT_EQ(page.total, 7);
    page = test::awaitTask(albums.queryAlbumsPage({{FilterType::albumType, AlbumType::live}}, 1, 0, {SortType::nameAsc},
                                                     MusicServerType::subsonic));
    EXPECT_EQ(titles(page.items), QStringList{"Ça (Live)"});

    // The search ignores case: ÇA finds Ça. No page or size is passed, so the defaults 1 and 20
    // come back.
    page = test::awaitTask(albums.searchAlbums(QStringLiteral("ÇA"), QStringLiteral("S1"), QStringLiteral("default")));
    EXPECT_EQ(titles(page.items), QStringList{"Ça (Live)"});
    EXPECT_EQ(page.total, 1);
    EXPECT_EQ(page.page, 1);
    EXPECT_EQ(page.pageSize, 20);

    // Played songs pick the albums: album 5 most played, album 2 played last;
    // a song never played does not count.
    SongQueries songs(database);
    // Day 0 leaves the last play time empty, which is how a song counts as never played.
    auto played = [](const QString& id, const QString& albumId, qint64 count, int day) {
        SongEntity entity = test::LibraryFixture::song(id, id);
        entity.albumId = albumId;
        entity.playCount = count;
        if (day > 0)
            entity.lastPlayTime = QDateTime(QDate(2024, 6, day), QTime(9, 0));
        return entity;
    };
    test::awaitTask(songs.saveSongsWithLocalState(
        {played(QStringLiteral("a"), QStringLiteral("5"), 9, 1), played(QStringLiteral("b"), QStringLiteral("2"), 1, 20),
         played(QStringLiteral("c"), QStringLiteral("7"), 50, 0)}));
    // Album 5 has 9 plays and album 2 has 1. Album 7 has 50 through song c but no play time, so it
    // is missing despite the highest count.
    EXPECT_EQ(titles(test::awaitTask(albums.queryMostPlayedAlbums(QStringLiteral("S1"), std::nullopt))),
              (QStringList{"Album 5", "Album 2"}));
    // Album 2 was played on 20 June and album 5 on 1 June, which turns the order round.
    EXPECT_EQ(titles(test::awaitTask(albums.queryRecentlyPlayedAlbums(QStringLiteral("S1"), QStringLiteral("default")))),
              (QStringList{"Album 2", "Album 5"}));
}

TEST_F(AlbumArtistQueries, AlbumDetailFromStoreServerAndFallback)
{
    AlbumEntity stored = album(QStringLiteral("9"), QStringLiteral("Stored"));
    stored.cachedCoverArtPath = QStringLiteral("/covers/9.jpg");
    test::awaitTask(albums.saveAlbums({stored}));

    QStringList asked;
    std::optional<Album> answer = album(QStringLiteral("9"), QStringLiteral("Fresh"));
    bool fail = false;
    // The lambda captures by reference, so the test changes how the server behaves by setting fail
    // and answer between calls. It is a coroutine whose captures live in the lambda object, so
    // source has to outlive every task it starts.
    AlbumDetailSource source{QStringLiteral("subsonic"), QStringLiteral("S1"), MusicServerType::subsonic, false,
                             [&](const QString& id) -> QCoro::Task<std::optional<Album>> {
                                 asked << id;
                                 if (fail)
                                     throw std::runtime_error("server down");
                                 co_return answer;
                             }};

    // Without the refresh flag a stored row is enough, and the server is not asked.
    EXPECT_EQ(test::awaitTask(albums.albumDetail(source, QStringLiteral("9")))->title, QStringLiteral("Stored"));
    EXPECT_TRUE(asked.isEmpty());

    auto refreshed = test::awaitTask(albums.albumDetail(source, QStringLiteral("9"), true));
    EXPECT_EQ(refreshed->title, QStringLiteral("Fresh"));
    EXPECT_EQ(refreshed->cachedCoverArtPath, QStringLiteral("/covers/9.jpg"));  // kept from the stored row
    EXPECT_EQ(asked, QStringList{"9"});

    fail = true;
    // When the server throws, the stored row is the answer. It reads Fresh by now, which shows
    // that the refresh before was also written to the store.
    EXPECT_EQ(test::awaitTask(albums.albumDetail(source, QStringLiteral("9"), true))->title, QStringLiteral("Fresh"));

    fail = false;
    // An empty answer differs from an error: the album is gone from the server, so nothing is
    // returned and the stored row is deleted.
    answer.reset();
    EXPECT_FALSE(test::awaitTask(albums.albumDetail(source, QStringLiteral("9"), true)));
    EXPECT_FALSE(test::awaitTask(albums.queryAlbumById(stored.rowId)));

    // Audio Station asks by the stored album's name.
    AlbumEntity named = album(QStringLiteral("x"), QStringLiteral("By Name"));
    named.serverType = QStringLiteral("audioStation");
    // The entity was built as a subsonic one, so its row id has to be brought in line with the new
    // server type by hand.
    named.rowId = QStringLiteral("audioStation_S1_x");
    test::awaitTask(albums.saveAlbums({named}));
    source.serverType = QStringLiteral("audioStation");
    source.kind = MusicServerType::audioStation;
    // With this source the server is asked although the row is stored and no refresh is requested.
    // The answer is still empty, so the test looks only at what was asked.
    source.directMode = true;
    asked.clear();
    test::awaitTask(albums.albumDetail(source, QStringLiteral("x")));
    EXPECT_EQ(asked, QStringList{"By Name"});
}

TEST_F(AlbumArtistQueries, ArtistIndexesAndSearch)
{
    ArtistEntity zoe = artist(QStringLiteral("1"), QStringLiteral("Zoë"), QStringLiteral("Z"));
    // The star filter below is asked on the Plex scale, where 4 stars select a stored rating of 8.
    zoe.rating = 8;
    zoe.starred = QDateTime(QDate(2023, 3, 3), QTime(3, 3));
    zoe.size = 1.5e9;
    test::awaitTask(artists.saveArtists(
        {zoe, artist(QStringLiteral("2"), QStringLiteral("Abba"), QStringLiteral("A")),
         artist(QStringLiteral("3"), QStringLiteral("周杰伦"), QStringLiteral("Z")),
         artist(QStringLiteral("4"), QStringLiteral("Aaron"), QStringLiteral("A"))}));

    auto names = [](const QList<ArtistEntity>& list) {
        QStringList result;
        for (const ArtistEntity& entry : list)
            result << entry.name;
        return result;
    };
    // Sorted by index letter, then by name: A holds Aaron and Abba, Z holds the other two. They
    // were saved in a different order.
    EXPECT_EQ(names(test::awaitTask(artists.queryArtistIndexes({}, MusicServerType::subsonic))),
              (QStringList{"Aaron", "Abba", "Zoë", "周杰伦"}));
    // ZOË finds Zoë, so case is ignored beyond ASCII letters too. The rows are of type navidrome
    // and are still found with the Plex kind, which does not restrict them.
    EXPECT_EQ(names(test::awaitTask(artists.queryArtistIndexes({{FilterType::keyword, QStringLiteral("ZOË")},
                                                                   {FilterType::stars, qint64(4)}},
                                                                  MusicServerType::plex))),
              QStringList{"Zoë"});
    // Here Abba stands before Aaron, as they were saved, and not by name as in the index.
    EXPECT_EQ(names(test::awaitTask(artists.searchArtists(QStringLiteral("a"), QStringLiteral("S1"), std::nullopt))),
              (QStringList{"Abba", "Aaron"}));

    const auto stored = test::awaitTask(artists.queryArtistByServerItemId(QStringLiteral("1"), QStringLiteral("S1")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, zoe);
    EXPECT_EQ(test::awaitTask(artists.deleteArtistById(zoe.rowId)), 1);
    // Four artists were saved and one is already deleted, which leaves 3.
    EXPECT_EQ(test::awaitTask(artists.deleteArtistsOfServer(QStringLiteral("S1"))), 3);
}
