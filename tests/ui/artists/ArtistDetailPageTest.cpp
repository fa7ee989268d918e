/*
 * Tests the artist page against fake servers of three kinds. For Subsonic the whole QML page is
 * shown over a library database that was first filled from the fake, so that counts and albums
 * have stored rows to come from. For Audio Station and Plex the controller is created without a
 * page, since only its rules and requests matter there. Changes to ratings, favourites and matches
 * are checked on both sides, in what the fake recorded and in what the controller shows
 * afterwards.
 */
#include "ui/artists/ArtistAlbumGridModel.h"
#include "ui/artists/ArtistDetailController.h"
#include "ui/artists/SimilarArtistsListModel.h"

#include "library/lists/ListRequests.h"
#include "model/events/AppEvents.h"
#include "server/registry/ServerKinds.h"
#include "ui/router/RouteArguments.h"

#include "FailureOf.h"
#include "FakeClock.h"
#include "fakes/FakeAudioStationServer.h"
#include "fakes/FakePlexServer.h"
#include "tests/ui/songs/SongsRoutePageFixture.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>

using namespace vantelo;

namespace {

// Reduces the menu to its labels, so that one comparison covers both which entries exist and their
// order.
QStringList artistMenuLabels(const QVariantList& entries)
{
    QStringList labels;
    for (const QVariant& entry : entries)
        labels << entry.toMap().value(QStringLiteral("label")).toString();
    return labels;
}

// Reports a missing entry as a failure of its own, because false alone would look like an entry
// that is only disabled.
bool artistMenuEntryEnabled(const QVariantList& entries, const QString& label)
{
    for (const QVariant& entry : entries)
        if (entry.toMap().value(QStringLiteral("label")) == label)
            return entry.toMap().value(QStringLiteral("enabled")).toBool();
    ADD_FAILURE() << "no entry " << label.toStdString();
    return false;
}

// The artist page over the library file filled from the Subsonic fake.
class ArtistPageTest : public test::SongsRoutePageFixture {
protected:
    // One artist with a biography, a rating and a similar artist, and three albums with one song
    // each. One album has no year, and the order is neither by year nor by name, so the page has
    // to sort them itself.
    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        test::FakeSubsonicArtist& band = library.addArtist(QStringLiteral("ar-1"), QStringLiteral("Band"));
        // The text ends in a link, which the page is expected to cut off.
        band.biography = QStringLiteral("Formed by the sea. <a href=\"https://www.last.fm/music/Band\">Read more on "
                                        "Last.fm</a>");
        band.similarArtistIds = {QStringLiteral("ar-2")};
        band.userRating = 3;
        library.addArtist(QStringLiteral("ar-2"), QStringLiteral("Cousins"));
        const std::pair<const char*, std::optional<int>> albums[] = {{"Early", 2001}, {"Undated", std::nullopt},
                                                                     {"Late", 2010}};
        int n = 0;
        for (const auto& [title, year] : albums) {
            // The counter is raised here and used again for the song, so song n belongs to album
            // n.
            const QString id = QStringLiteral("al-%1").arg(++n);
            library.addAlbum(id, QString::fromUtf8(title), QStringLiteral("ar-1")).year = year;
            library.addSong(QStringLiteral("s%1").arg(n), QString::fromUtf8(title) + QStringLiteral(" Song"), id);
        }
        return library;
    }
    ArtistPageTest() { server.library() = library(); }

    // The artist as the library copy has it once the server's lists were stored.
    ArtistEntity storedBand()
    {
        const QList<ArtistEntity> artists = test::awaitTask(artistsExt(client(), database, {}, true));
        AlbumsRequest albums;
        albums.pageSize = 500;
        // Reads from the server even though a library copy exists, which at this point has no
        // albums yet.
        albums.forceRemote = true;
        const PagedResult<AlbumEntity> stored = test::awaitTask(albumsExt(client(), database, albums));
        for (const AlbumEntity& album : stored.items) {
            // Songs are fetched and stored album by album. Without their rows the header could not
            // count three songs.
            const PagedResult<Song> songs = test::awaitTask(client().getAlbumSongs(album.id, 500));
            test::awaitTask(storeServerSongs(database, songs.items));
        }
        // The entity is taken from the result by its server id, so it carries the row id that the
        // tool routes pass on.
        for (const ArtistEntity& artist : artists)
            if (artist.itemId == QStringLiteral("ar-1"))
                return artist;
        ADD_FAILURE() << "no stored artist";
        return {};
    }
    // Hands the artist over through the route's extra value, in the shape the page reads. The
    // result is null when the page has no controller, so callers check it before use. It belongs
    // to the page and ends with the screen.
    ArtistDetailController* show(const ArtistEntity& artist)
    {
        const bool loaded = screen->load(
            QStringLiteral("ui/artists/ArtistDetailPage.qml"),
            {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
             {QStringLiteral("route"),
              QVariantMap{{QStringLiteral("extra"), QVariantMap{{QStringLiteral("artist"), QVariant::fromValue(artist)}}}}}});
        EXPECT_TRUE(loaded) << screen->errors().toStdString();
        auto* controller =
            qobject_cast<ArtistDetailController*>(screen->root()->property("controller").value<QObject*>());
        EXPECT_NE(controller, nullptr);
        return controller;
    }
    // The grid item is used without a check, so the page must be loaded and its album grid
    // present.
    ArtistAlbumGridModel* albumGrid() const
    {
        return qobject_cast<ArtistAlbumGridModel*>(
            screen->item(QStringLiteral("artistAlbumGrid"))->property("model").value<QObject*>());
    }
};

TEST_F(ArtistPageTest, ShowsHeaderBiographyWithoutItsLinkAndAlbumsLatestFirst)
{
    ArtistDetailController* page = show(storedBand());
    ASSERT_TRUE(page);
    // The biography arrives after the page is already shown, so it has to be waited for.
    ASSERT_TRUE(test::waitUntil([&] { return page->hasBiography(); }));
    // Only the link is removed: the blank in front of it stays, which is why the expected text
    // ends in one.
    EXPECT_EQ(screen->item(QStringLiteral("artistBiography"))->property("text").toString(),
              QStringLiteral("Formed by the sea. "));
    EXPECT_EQ(page->tabs(), (QStringList{"Albums", "Songs", "Similar"}));
    EXPECT_EQ(screen->items(QStringLiteral("artistTab0")).size() + screen->items(QStringLiteral("artistTab2")).size(), 2);
    EXPECT_EQ(page->headerHeight(), 310);
    EXPECT_TRUE(screen->item(QStringLiteral("artistStars"))->isVisible());
    EXPECT_EQ(screen->items(QStringLiteral("albumStar")).size(), 5);
    EXPECT_DOUBLE_EQ(page->stars(), 3);
    // The counts too can come in later than the page. The text is streamed so that a time-out
    // shows what was there instead.
    ASSERT_TRUE(test::waitUntil([&] { return page->countsText() == QStringLiteral("3 Albums | 3 Songs"); }))
        << page->countsText().toStdString();

    ArtistAlbumGridModel* albums = albumGrid();
    // Attached before the rows are awaited, so it also watches the inserts or resets that may
    // still come.
    QAbstractItemModelTester tester(albums);
    ASSERT_TRUE(test::waitUntil([&] { return albums->count() == 3; }));
    QStringList shown;
    // Joins title and subtitle so that one list checks the order and each year. The album without
    // a year comes last and reads "Unknown".
    for (int row = 0; row < albums->rowCount(); ++row)
        shown << albums->data(albums->index(row), ArtistAlbumGridModel::TitleRole).toString() + u' '
                     + albums->data(albums->index(row), ArtistAlbumGridModel::SubtitleRole).toString();
    EXPECT_EQ(shown, (QStringList{"Late 2010", "Early 2001", "Undated Unknown"}));

    // Lets the view create the tiles for the rows that the model has just received.
    test::drainEvents();
    QList<QQuickItem*> tiles = screen->items(QStringLiteral("artistAlbumTile"));
    ASSERT_EQ(tiles.size(), 3);
    ASSERT_TRUE(screen->click(tiles.first()));
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("songs"));
}

TEST_F(ArtistPageTest, TappedStarsReachTheServerAndARefusalGivesTheOldOnesBack)
{
    ArtistDetailController* page = show(storedBand());
    ASSERT_TRUE(page);
    // Awaiting the task means that the server has answered, so the fake's record and the page can
    // be compared directly.
    test::awaitTask(page->updateArtistRatingOrStar(5));
    EXPECT_EQ(server.library().artist(QStringLiteral("ar-1"))->userRating, 5);
    EXPECT_DOUBLE_EQ(page->stars(), 5);
    EXPECT_FALSE(page->busy());

    // Only the next rating request is refused with a 500, so the later change to 0 goes through
    // again.
    server.answerNext(QStringLiteral("/rest/setRating"), 500);
    QList<double> seen;
    // Records the stars at each change signal. The final value alone could not show that 1 was
    // displayed before the refusal brought back 5.
    QObject::connect(page, &ArtistDetailController::changed, page, [&] { seen << page->stars(); });
    test::awaitTask(page->updateArtistRatingOrStar(1));
    // value(0) gives 0 for an empty list, so a page that never signalled fails here and does not
    // crash.
    EXPECT_EQ(seen.value(0), 1) << "the stars move before the server answers";
    EXPECT_DOUBLE_EQ(page->stars(), 5) << "the refused rating is taken back";
    EXPECT_EQ(server.library().artist(QStringLiteral("ar-1"))->userRating, 5);
    EXPECT_FALSE(page->busy());

    // Unrated, the server leaves the rating out of its answer: the page keeps the 0 it sent.
    test::awaitTask(page->updateArtistRatingOrStar(0));
    EXPECT_EQ(page->artist().rating, 0);
}

TEST_F(ArtistPageTest, TheFavouriteEntryFollowsTheServerAfterTheMenuCloses)
{
    ArtistDetailController* page = show(storedBand());
    ASSERT_TRUE(page);
    EXPECT_EQ(artistMenuLabels(page->menuEntries()),
              (QStringList{"Add to Favorites", "Duplicate Song Detection", "Unorganized Songs Detection"}));
    // Created only after the artist was stored and the page shown, so that setup does not run on
    // the fake clock. The menu's pause below does.
    test::ScopedFakeClock clock;
    page->chooseMenuEntry(ArtistDetailController::favourite);
    test::drainEvents();
    EXPECT_FALSE(server.library().artist(QStringLiteral("ar-1"))->starred) << "nothing before the menu has closed";
    // Plays the pause between choosing an entry and acting on it, the same 200 ms as in the album
    // menus.
    clock->advance(std::chrono::milliseconds(200));
    // The request itself goes over a real connection to the fake, so it needs waiting and can't be
    // played by the clock.
    ASSERT_TRUE(test::waitUntil([&] { return page->starred() && !page->busy(); }));
    EXPECT_TRUE(server.library().artist(QStringLiteral("ar-1"))->starred);
    EXPECT_EQ(artistMenuLabels(page->menuEntries()).value(0), QStringLiteral("Remove from Favorites"));
    // Looks at the latest toast only. An index of -1 on an empty list would give an empty value,
    // which fails the comparison.
    EXPECT_EQ(toasts().value(toasts().size() - 1).second, QStringLiteral("Added to favorites successfully"));

    server.answerNext(QStringLiteral("/rest/unstar"), 500);
    // Calls the action directly, without the menu and its pause, and the awaited task ends with
    // the refusal already handled.
    test::awaitTask(page->toggleArtistFavourite());
    EXPECT_TRUE(page->starred()) << "a refused removal leaves the artist a favourite";
    EXPECT_EQ(toasts().value(toasts().size() - 1).second, QStringLiteral("Operation failed"));
}

TEST_F(ArtistPageTest, ToolRoutesCarryTheArtistWhateverItsTexts)
{
    ArtistEntity artist = storedBand();
    // The name holds &, #, %, + and =, each with a meaning of its own in a location. Without
    // escaping, the name would be cut at & or #, or come back with + read as a blank.
    artist.name = QStringLiteral("R&B #1 100% + more=yes");
    // These three are cleared to see how a missing value travels: a missing text arrives as an
    // empty one, a missing number as no value.
    artist.biography = std::nullopt;
    artist.rating = std::nullopt;
    artist.playCount = std::nullopt;
    artist.starred = QDateTime(QDate(2024, 3, 10), QTime(8, 0), Qt::UTC);
    ArtistDetailController* page = show(artist);
    ASSERT_TRUE(page);
    page->openArtistTool(false);
    // Reads the location back through the route table, so writing and reading are tested as one
    // round trip.
    const std::optional<RouteMatch> match = matchLocation(screen->router().currentLocation());
    ASSERT_TRUE(match);
    EXPECT_EQ(match->matchedPath, QStringLiteral("/unorganized_detail"));
    const ArtistQuery read = artistFromQuery(match->queryParameters);
    EXPECT_EQ(read.rowId, artist.rowId);
    EXPECT_EQ(read.artist.name, artist.name);
    EXPECT_EQ(read.artist.itemId, QStringLiteral("ar-1"));
    EXPECT_EQ(read.artist.biography, QString()) << "an empty text for a missing biography";
    EXPECT_EQ(read.artist.songCount, page->artist().songCount) << "as the page counted them";
    EXPECT_FALSE(read.artist.rating) << "no value for a missing rating";
    EXPECT_FALSE(read.artist.playCount);
    ASSERT_TRUE(read.artist.starred);
    // Compared in UTC, so that the time zone in which the date was read back does not matter.
    EXPECT_EQ(read.artist.starred->toUTC(), *artist.starred);
    // The key is written even though the artist has no biography, which is why the reader finds an
    // empty text and not a missing one.
    EXPECT_TRUE(match->queryParameters.contains(QStringLiteral("biography")));
}

TEST_F(ArtistPageTest, SimilarArtistsLoadWhenTheirTabIsShownAndOpenOverThePage)
{
    ArtistDetailController* page = show(storedBand());
    ASSERT_TRUE(page);
    EXPECT_EQ(screen->item(QStringLiteral("similarArtistsTab")), nullptr) << "set up only when first shown";
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("artistTab2"))));
    ASSERT_TRUE(test::waitUntil([&] { return screen->items(QStringLiteral("similarArtistTile")).size() == 1; }));
    QQuickItem* tile = screen->item(QStringLiteral("similarArtistTile"));
    EXPECT_EQ(tile->property("name").toString(), QStringLiteral("Cousins"));
    EXPECT_EQ(tile->property("letter").toString(), QStringLiteral("C"));
    // The similar artist must be put on top of this page and not in its place, so the stack has to
    // grow by exactly one.
    const auto pagesBefore = screen->router().stack().size();
    ASSERT_TRUE(screen->click(tile));
    EXPECT_EQ(screen->router().stack().size(), pagesBefore + 1);
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("artistInfo"));
}

TEST(ArtistAlbumGridMeasures, ColumnsFollowTheWidthAndTheMode)
{
    // Four tiles of 105, three gaps of 16 and 32 at the sides fill the width of 500. The other
    // mode fits only three columns into the same width.
    const QVariantMap normal = ArtistAlbumGridModel::metrics(500, false);
    EXPECT_EQ(normal.value(QStringLiteral("columns")).toInt(), 4);
    EXPECT_DOUBLE_EQ(normal.value(QStringLiteral("tileWidth")).toDouble(), 105);
    EXPECT_EQ(ArtistAlbumGridModel::metrics(100, false).value(QStringLiteral("columns")).toInt(), 1);
    EXPECT_EQ(ArtistAlbumGridModel::metrics(500, true).value(QStringLiteral("columns")).toInt(), 3);
    // Both results agree with a quarter of the width, limited to 300: 800 / 4 is 200, while 1500 /
    // 4 would be 375.
    EXPECT_DOUBLE_EQ(ArtistDetailController::headerImageSize(800), 200);
    EXPECT_DOUBLE_EQ(ArtistDetailController::headerImageSize(1500), 300);
}

// A page over a server of another kind, logged in through its loopback fake.
class OtherKindFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The toast center is shared by the whole process, so messages from an earlier test are
        // dropped before this one starts.
        ToastCenter::instance().clear();
        test::awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        // The registry needs the factories for the server kinds before a derived fixture attaches
        // a server.
        installServerApis(registry.apiFactories());
    }
    // The order matters: first the server is detached, then running pool work is waited for, then
    // the results it queued are delivered while the fixture still exists. The toasts go last, as
    // those results may have added some.
    void TearDown() override
    {
        registry.detachClientDevice();
        QThreadPool::globalInstance()->waitForDone();
        test::drainEvents();
        ToastCenter::instance().clear();
    }
    // The same name and password that the derived fixtures add to their fakes. The login works
    // only while the two agree.
    static ServerCredentials ann()
    {
        ServerCredentials user;
        user.username = QStringLiteral("ann");
        user.password = QStringLiteral("s3cret");
        return user;
    }
    // Built in memory and not stored in the database. It takes its server type and id from the
    // records, so those must be set before it is called.
    ArtistEntity artistNamed(const QString& itemId, const QString& name) const
    {
        Artist artist;
        artist.serverType = serverTypeName(records.config->serverType);
        artist.serverId = records.config->id();
        artist.sectionId = QStringLiteral("default");
        artist.itemId = itemId;
        artist.name = name;
        return buildArtistEntity(artist);
    }
    // Creates the controller without its page. The caller owns it and lets it go before the
    // fixture's services, which it uses.
    std::unique_ptr<ArtistDetailController> controllerFor(const ArtistEntity& artist)
    {
        auto controller = std::make_unique<ArtistDetailController>();
        controller->setServices(&services);
        controller->setExtra(QVariantMap{{QStringLiteral("artist"), QVariant::fromValue(artist)}});
        return controller;
    }

    test::ScopedFakeClock clock;
    AppEventBus bus;
    test::TempAppDirs dirs;
    LibraryDatabase database;
    ServerRegistry registry;
    test::TestServerRecords records;
    SettingsSections settings;
    // Declared last because it is built from the members above: they are initialized in the order
    // of declaration and destroyed in reverse, so the services never outlive what they refer to.
    SongsPageServices services{registry, database, settings, bus, [] { return nullptr; }, SongListPlayer{}};
};

// Starts the Audio Station fake with a small generated library. The tests use only the controller,
// with an artist made up by the fixture.
class StationArtistPage : public OtherKindFixture {
protected:
    StationArtistPage() : station(test::FakeSubsonicLibrary::generated(1, 1, 2)) {}
    void SetUp() override
    {
        OtherKindFixture::SetUp();
        // The user is added before the server record is made and attached, so the login finds an
        // account.
        station.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        records = test::makeTestServer(MusicServerType::audioStation, QUrl(station.hostUrl()), ann());
        test::attachTestServer(registry, records);
    }
    test::FakeAudioStationServer station;
};

TEST_F(StationArtistPage, HasTwoTabsALowerHeaderNoStarsAndNoFavourite)
{
    std::unique_ptr<ArtistDetailController> page = controllerFor(artistNamed(QStringLiteral("ar1"), QStringLiteral("A")));
    // No similar artists tab, and without stars the header is 290 high, against 310 for the kinds
    // that show them.
    EXPECT_EQ(page->tabs(), (QStringList{"Albums", "Songs"}));
    EXPECT_EQ(page->headerHeight(), 290);
    EXPECT_FALSE(page->showRating());
    EXPECT_EQ(artistMenuLabels(page->menuEntries()), (QStringList{"Duplicate Song Detection", "Unorganized Songs Detection"}));
}

// Adds a Plex server, whose login runs through a separate account fake before the media server is
// used. The library has one artist with a biography and one without, for a match that succeeds and
// one that fails.
class PlexArtistPage : public OtherKindFixture {
protected:
    PlexArtistPage() : plex(library()) {}
    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar-1"), QStringLiteral("Known")).biography = QStringLiteral("Matched.");
        library.addArtist(QStringLiteral("ar-2"), QStringLiteral("Obscure"));
        library.addAlbum(QStringLiteral("al-1"), QStringLiteral("First"), QStringLiteral("ar-1"));
        library.addSong(QStringLiteral("s1"), QStringLiteral("Song"), QStringLiteral("al-1"));
        return library;
    }
    void SetUp() override
    {
        OtherKindFixture::SetUp();
        plex.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        records = test::makeTestServer(MusicServerType::plex, plex.media.baseUrl(), ann());
        // Emptied before the server is attached, so that the record offers no ready address.
        records.config->hosts.clear();
        test::attachTestServer(registry, records, plex.account.baseUrl());
        MusicServerApi& api = *records.config->api();
        api.setLineChosen(false);
        (void)test::failureOf(api.login());
        // Names the server to use, and must be set before the ping. The login's own outcome is
        // dropped above: it is the ping that proves the connection.
        records.config->selectedPlexResourceName = QStringLiteral("Den");
        ASSERT_TRUE(test::awaitTask(api.ping()));
        // Forgets the requests made during the setup, so that a test sees only those it caused.
        plex.media.clearRequests();
    }
    // Gives the ratings as the text that was sent, in the order of the requests, so scaling and
    // formatting are both checked.
    QStringList sentRatings() const
    {
        QStringList sent;
        for (const test::RecordedRequest& request : plex.media.requestsOf("PUT", QStringLiteral("/:/rate")))
            sent << request.query.queryItemValue(QStringLiteral("rating"));
        return sent;
    }
    // Runs `task`, playing each pause it waits on the clock.
    template<typename T>
    T onTheClock(QCoro::Task<T> task)
    {
        bool done = false;
        std::optional<T> result;
        // A named local on purpose: the coroutine uses the lambda's captures after each
        // suspension, so the lambda has to live until the task is done.
        auto run = [&]() -> QCoro::Task<> {
            result = co_await std::move(task);
            done = true;
        };
        // A QCoro task starts running at once and stops at its first wait. The loop below only has
        // to move it on.
        QCoro::Task<> running = run();
        // Only the pauses between reads are played: a request's own time-out stays far off.
        const auto pausing = [&] { return clock->nextDue() && *clock->nextDue() <= std::chrono::seconds(1); };
        // Waits in real time for answers from the fake, until the task is done or a short pause is
        // due on the clock. Then it jumps exactly to the end of that pause and counts it. If
        // neither happens in time, the loop ends and the check below fails.
        while (test::waitUntil([&] { return done || pausing(); }) && !done) {
            clock->advance(*clock->nextDue());
            ++pauses;
        }
        EXPECT_TRUE(done);
        // An unfinished task gives a default value, so the test goes on with a failure already
        // reported.
        return result.value_or(T());
    }
    test::FakePlexServers plex;
    // Raised by onTheClock, so a test can tell how many times the task paused.
    int pauses = 0;
};

TEST_F(PlexArtistPage, HalfStarsSendTwiceTheirValue)
{
    std::unique_ptr<ArtistDetailController> page = controllerFor(artistNamed(QStringLiteral("ar-1"), QStringLiteral("Known")));
    EXPECT_TRUE(page->showRating());
    EXPECT_TRUE(page->halfStars());
    EXPECT_EQ(page->headerHeight(), 310);
    // Plex counts in half stars, so 3.5 goes out as 7, while the page keeps showing 3.5.
    test::awaitTask(page->updateArtistRatingOrStar(3.5));
    EXPECT_EQ(sentRatings(), QStringList{"7"});
    EXPECT_EQ(plex.library().artist(QStringLiteral("ar-1"))->userRating, 7);
    EXPECT_DOUBLE_EQ(page->stars(), 3.5);
}

TEST_F(PlexArtistPage, AutoMatchAppliesTheBestCandidateAndWaitsForTheBiography)
{
    std::unique_ptr<ArtistDetailController> page = controllerFor(artistNamed(QStringLiteral("ar-1"), QStringLiteral("Known")));
    // The match agents are loaded after the artist is set. Until they are there, neither the menu
    // entry nor the match can be tested.
    ASSERT_TRUE(test::waitUntil([&] { return !page->matchAgentNames().isEmpty(); }));
    EXPECT_TRUE(artistMenuEntryEnabled(page->menuEntries(), QStringLiteral("Auto Match")));
    QObject context;
    int announced = 0;
    // Adds 1 only for an event that carries an artist with the finished biography. Updates without
    // an artist or with another text add 0.
    bus.eventsOfType<LibraryItemsUpdatedEvent>().listen(&context, [&](const LibraryItemsUpdatedEvent& event) {
        announced += event.artist && event.artist->biography == QStringLiteral("Matched.");
    });
    EXPECT_TRUE(onTheClock(page->autoMatchArtist(QStringLiteral("tv.plex.agents.music"))));
    EXPECT_EQ(plex.media.appliedMatches.value(QStringLiteral("ar-1")), QStringLiteral("plex://artist/1"));
    EXPECT_EQ(page->artist().biography, QStringLiteral("Matched."));
    test::drainEvents();
    // At least one, because the same result may be announced more than once.
    EXPECT_GE(announced, 1);
}

TEST_F(PlexArtistPage, ThreeReadsWithoutABiographyFailTheMatch)
{
    std::unique_ptr<ArtistDetailController> page =
        controllerFor(artistNamed(QStringLiteral("ar-2"), QStringLiteral("Obscure")));
    ASSERT_TRUE(test::waitUntil([&] { return !page->matchAgentNames().isEmpty(); }));
    // The fake has no biography for this artist, so each read comes back without one and the match
    // ends as failed.
    EXPECT_FALSE(onTheClock(page->autoMatchArtist(QStringLiteral("tv.plex.agents.music"))));
    EXPECT_EQ(plex.media.appliedMatches.value(QStringLiteral("ar-2")), QStringLiteral("plex://artist/1"))
        << "the match was applied all the same";
    // Each of the three reads has its own pause of at most a second, which is how the count shows
    // that the controller gave up after the third.
    EXPECT_EQ(pauses, 3) << "three reads, a second apart";
    // The failed match must leave the biography unset and not turn it into an empty text.
    EXPECT_FALSE(page->artist().biography);
}

} // namespace
