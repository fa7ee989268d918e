/*
 * Checks the models behind the artist page, its songs tab, similar artists, the genre page and the
 * artist chooser. A test builds a model, awaits its load and reads the result through its getters.
 * The server and the local database hold different rows, so the content of an answer shows which
 * of them gave it. Some results may land after the load's task has ended, so tests wait or drain
 * events before they judge. The songs tab also depends on time, which a fake clock drives.
 */
#include "library/artists/ArtistPages.h"

#include "core/bus/AppEventBus.h"
#include "library/lists/ListRequests.h"
#include "store/db/AlbumQueries.h"
#include "store/db/ArtistQueries.h"
#include "model/events/AppEvents.h"

#include "FakeClock.h"
#include "tests/library/support/LibraryOpsFixture.h"

using namespace vantelo;

namespace {

class ArtistPagesTest : public test::LibraryOpsFixture {
protected:
    ArtistPagesTest() : LibraryOpsFixture(library()) {}

    // The server's only album and song, al-9 and s9, are never stored locally by these tests. The
    // order of the similar ids is the order the similar list is expected to keep.
    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        test::FakeSubsonicArtist& band = library.addArtist(QStringLiteral("ar-1"), QStringLiteral("Band"));
        band.biography = QStringLiteral("Formed by the sea.");
        band.similarArtistIds = {QStringLiteral("ar-2"), QStringLiteral("ar-3")};
        library.addArtist(QStringLiteral("ar-2"), QStringLiteral("Cousins"));
        library.addArtist(QStringLiteral("ar-3"), QStringLiteral("Neighbours"));
        test::FakeSubsonicAlbum& album = library.addAlbum(QStringLiteral("al-9"), QStringLiteral("Waves"), QStringLiteral("ar-1"));
        album.genre = QStringLiteral("Folk");
        library.addSong(QStringLiteral("s9"), QStringLiteral("Tide"), QStringLiteral("al-9"));
        return library;
    }
    // The fixture's songs are all by ar-1; two are one title in two versions.
    void storeArtistSongs()
    {
        QList<SongEntity> songs{storedSong(QStringLiteral("s1"), QStringLiteral("Song")),
                                storedSong(QStringLiteral("s2"), QStringLiteral("Song (Live)")),
                                storedSong(QStringLiteral("s3"), QStringLiteral("Other"))};
        // All paths have the same folder depth, so these songs give the unorganized check no
        // outlier.
        for (SongEntity& song : songs)
            song.path = QStringLiteral("/music/Band/") + song.id + QStringLiteral(".mp3");
        store(songs);
    }
    // An absent song count or biography marks a value the page still has to find; a given one
    // counts as known.
    ArtistEntity band(std::optional<qint64> songCount, qint64 albumCount, std::optional<QString> biography) const
    {
        Artist artist;
        artist.serverType = QStringLiteral("subsonic");
        artist.serverId = serverId();
        artist.sectionId = QStringLiteral("default");
        artist.itemId = QStringLiteral("ar-1");
        artist.name = QStringLiteral("Band");
        artist.songCount = songCount;
        artist.albumCount = albumCount;
        artist.biography = biography;
        return buildArtistEntity(artist);
    }
    // Reduces each request path to its method name: "/rest/getArtist.view" becomes "getArtist".
    // Order and repeats are kept.
    QStringList methodsAsked() const
    {
        QStringList methods;
        for (const test::RecordedRequest& request : server.requests())
            methods << request.path.section(u'/', -1).remove(QStringLiteral(".view"));
        return methods;
    }
};

} // namespace

// The stored songs do contain a duplicate title, yet the page must report none: in direct mode it
// doesn't consult the local copy for its detections.
TEST_F(ArtistPagesTest, KnownCountsAndBiographyInDirectModeAskNothing)
{
    storeArtistSongs();
    setDirectMode(true);
    ArtistPageModel page(registry, database, bus, band(12, 3, QStringLiteral("Known.")));
    test::awaitTask(page.load());
    // Lets late work run first, so that a request sent after the load ended would still be caught.
    test::drainEvents();
    EXPECT_EQ(methodsAsked(), QStringList{}) << "no counts, no song list, no biography, no agents on Subsonic";
    EXPECT_FALSE(page.hasDuplicateSongs());
    EXPECT_FALSE(page.hasUnorganizedSongs());
    EXPECT_TRUE(page.matchAgents().isEmpty());
}

// The counts describe the local copy, not the server: three stored songs give 3, and no stored
// album gives 0 although the server has one. The biography isn't known locally, so it comes from
// the server.
TEST_F(ArtistPagesTest, ALocalLibraryFillsCountsDetectionsAndBiography)
{
    storeArtistSongs();
    QObject context;
    QStringList announced;
    bus.eventsOfType<LibraryItemsUpdatedEvent>().listen(&context, [&](const LibraryItemsUpdatedEvent& event) {
        if (event.artist)
            announced << event.artist->biography.value_or(QString());
    });
    ArtistPageModel page(registry, database, bus, band(std::nullopt, 0, std::nullopt));
    int changes = 0;
    QObject::connect(&page, &ArtistPageModel::changed, &context, [&] { ++changes; });
    test::awaitTask(page.load());
    // The biography may arrive after the load's task is done, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(test::waitUntil([&] { return page.artist().biography.has_value(); }));
    EXPECT_EQ(page.artist().songCount, 3);
    EXPECT_EQ(page.artist().albumCount, 0);
    EXPECT_TRUE(page.hasDuplicateSongs());
    EXPECT_FALSE(page.hasUnorganizedSongs()) << "three songs are too few for the folder-depth check";
    EXPECT_EQ(page.artist().biography, QStringLiteral("Formed by the sea."));
    // Queued events must be delivered before counting, or a second announcement of the same
    // biography would go unseen.
    test::drainEvents();
    test::drainEvents();
    EXPECT_EQ(announced, QStringList{QStringLiteral("Formed by the sea.")});
    EXPECT_GE(changes, 2);
    EXPECT_FALSE(methodsAsked().contains(QStringLiteral("search3"))) << "counts and songs from the local copy";
}

// The check looks for a minority of songs at another depth than the rest. Nine songs with three
// outliers are below the minimum, ten with three outliers are enough, and five against five has no
// majority to measure outliers by.
TEST_F(ArtistPagesTest, TheUnorganizedEntryFollowsTheFolderDepths)
{
    struct Case {
        const char* name;
        int majority;  // songs at depth 4
        int outliers;  // songs at depth 5, the "\\" form
        bool expected;
    };
    const QList<Case> cases = {
        {"nine songs are too few", 6, 3, false},
        {"seven and three", 7, 3, true},
        {"five and five tie", 5, 5, false},
    };
    for (const Case& c : cases) {
        QList<SongEntity> songs;
        for (int i = 0; i < c.majority + c.outliers; ++i) {
            // The first four letters of the case name keep ids apart between cases: "u0nine",
            // "u0seve", "u0five".
            const QString id = QStringLiteral("u") + QString::number(i) + QLatin1String(c.name).left(4);
            SongEntity song = storedSong(id, id);
            // "/music/Band/x.mp3" splits into four parts, counting the empty one before the first
            // slash. "D:\music\Band\CD1\x.mp3" splits into five, so backslashes must count as
            // separators too.
            song.path = i < c.majority ? QStringLiteral("/music/Band/") + id + QStringLiteral(".mp3")
                                       : QStringLiteral("D:\\music\\Band\\CD1\\") + id + QStringLiteral(".mp3");
            songs << song;
        }
        store(songs);
        // Counts and biography are given as known, which shows that the detection runs in local
        // mode even when nothing else is left to fill.
        ArtistPageModel page(registry, database, bus, band(12, 3, QStringLiteral("Known.")));
        test::awaitTask(page.load());
        EXPECT_EQ(page.hasUnorganizedSongs(), c.expected) << c.name;
        QStringList keys;
        for (const SongEntity& song : songs)
            keys << song.rowId;
        // Rows left behind would join the next case's depths and change its result, so each case
        // removes its own by key.
        test::awaitTask(SongQueries(database).deleteSongRowsByKeys(keys));
    }
}

// The pause is 500 ms: at 499 nothing has loaded, and one more millisecond completes it. A hidden
// tab still enters the loading state, but ends it without having loaded, and a later load can then
// start anew.
TEST_F(ArtistPagesTest, TheSongsTabLoadsOnceAfterItsPauseOnlyWhileShown)
{
    storeArtistSongs();
    test::ScopedFakeClock clock;
    ArtistSongsTab tab(registry, database, band(std::nullopt, 0, std::nullopt));
    tab.setShown(false);
    auto hidden = tab.load();
    EXPECT_TRUE(tab.loading());
    clock->advance(std::chrono::milliseconds(500));
    test::awaitTask(std::move(hidden));
    EXPECT_FALSE(tab.loading());
    EXPECT_FALSE(tab.loaded()) << "hidden during the pause";

    tab.setShown(true);
    auto shown = tab.load();
    // Its task must still be awaited to the end, though it adds no load of its own.
    auto second = tab.load(); // ignored while loading
    clock->advance(std::chrono::milliseconds(499));
    test::drainEvents();
    EXPECT_FALSE(tab.loaded());
    clock->advance(std::chrono::milliseconds(1));
    test::awaitTask(std::move(shown));
    test::awaitTask(std::move(second));
    EXPECT_TRUE(tab.loaded());
    EXPECT_FALSE(tab.loading());
    // The entity went in without a count, so the 3 and the duplicate flag come from the loaded
    // songs.
    EXPECT_EQ(tab.artist().songCount, 3);
    EXPECT_TRUE(tab.artist().hasDuplicateSongs);
}

TEST_F(ArtistPagesTest, SimilarArtistsComeFromTheServerWithEmptyImageSlots)
{
    SimilarArtistsModel similar(registry);
    test::awaitTask(similar.load(QStringLiteral("ar-1")));
    ASSERT_EQ(similar.artists().size(), 2);
    EXPECT_EQ(similar.artists()[0].name, QStringLiteral("Cousins"));
    // There is one slot per artist, in step with the list, and each is empty as long as no image
    // is known.
    EXPECT_EQ(similar.imageSlots(), (QList<std::optional<QString>>{std::nullopt, std::nullopt}));
    EXPECT_FALSE(similar.loading());

    server.overrideMethod(QStringLiteral("getArtist"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    // The failure reaches the caller as an exception, so the loading flag has to be reset on that
    // path as well.
    EXPECT_ANY_THROW(test::awaitTask(similar.load(QStringLiteral("ar-1"))));
    EXPECT_FALSE(similar.loading()) << "a failure clears the flag";
}

TEST_F(ArtistPagesTest, TheGenrePageAsksTheServerEvenInLocalMode)
{
    // The local copy holds an album and an artist (it keeps no genres); the
    // server lists the genre's album and no artists by genre, so only answers
    // from the server show exactly that.
    Album album;
    album.serverType = QStringLiteral("subsonic");
    album.serverId = serverId();
    album.sectionId = QStringLiteral("default");
    album.id = QStringLiteral("al-local");
    album.title = QStringLiteral("Stored");
    test::awaitTask(AlbumQueries(database).saveAlbums({buildAlbumEntity(album)}));
    test::awaitTask(ArtistQueries(database).saveArtists({band(1, 1, std::nullopt)}));
    AlbumsRequest local;
    // Proves that a local read would find one album; otherwise the server's answer below would
    // prove nothing about the source.
    ASSERT_EQ(test::awaitTask(albumsExt(client(), database, local)).items.size(), 1);

    GenrePageModel genre(registry, database, QStringLiteral("Folk"));
    test::awaitTask(genre.loadAlbums());
    test::awaitTask(genre.loadArtists());
    ASSERT_EQ(genre.albums().size(), 1);
    EXPECT_EQ(genre.albums().first().id, QStringLiteral("al-9"));
    EXPECT_TRUE(genre.artists().isEmpty());
    EXPECT_TRUE(genre.artistImageSlots().isEmpty());

    // Without a server the load throws, rather than falling back to the stored album or giving an
    // empty list.
    registry.detachClientDevice();
    EXPECT_ANY_THROW(test::awaitTask(genre.loadAlbums())) << "the page only loads while a server is connected";
}

// With both ids given, the song decides and the album is passed over. An id that isn't stored and
// a call without ids both give no value.
TEST_F(ArtistPagesTest, TheSelectArtistPageReadsTheStoredSongOrAlbum)
{
    storeArtistSongs();
    const auto load = [&](std::optional<QString> song, std::optional<QString> album) {
        return test::awaitTask(loadNamedArtists(registry, database, std::move(song), std::move(album)));
    };
    const std::optional<NamedArtists> ofSong = load(QStringLiteral("s2"), QStringLiteral("al-9"));
    ASSERT_TRUE(ofSong.has_value());
    EXPECT_EQ(ofSong->artistIds, QStringList{QStringLiteral("ar-1")}) << "the song comes first";
    EXPECT_FALSE(load(QStringLiteral("nope"), std::nullopt).has_value());
    EXPECT_FALSE(load(std::nullopt, std::nullopt).has_value());
}
