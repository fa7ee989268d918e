/*
 * Exercises reading a song's detail, setting its rating and refreshing its info against a fake
 * Subsonic server and a database file. The server knows one song, "s1" with the title "Fresh
 * Title", while the tests store their own copies, often as "Old Title", so the title in an answer
 * tells which side it came from. Direct mode or the fromServer argument sends a read to the
 * server, and without a chosen line no request goes out. Failed ratings and refreshes report why
 * in the returned outcome and raise no toast.
 */
#include "library/songs/SongDetail.h"
#include "library/songs/SongRating.h"
#include "core/settings/CustomApiConfig.h"
#include "server/covers/CoverFileCache.h"
#include "server/http/NativeHttpClientHolder.h"

#include "core/bus/AppEventBus.h"
#include "model/events/AppEvents.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/server/core/LoggedLines.h"

using namespace vantelo;

namespace {

class SongOperationsTest : public test::LibraryOpsFixture {
protected:
    SongOperationsTest() : LibraryOpsFixture(library()) {}

    // Static because the constructor calls it to build the base's argument, when no part of the
    // object exists yet.
    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar1"), QStringLiteral("Band"));
        library.addAlbum(QStringLiteral("al1"), QStringLiteral("First"), QStringLiteral("ar1"));
        library.addSong(QStringLiteral("s1"), QStringLiteral("Fresh Title"), QStringLiteral("al1"));
        return library;
    }
    // With fromServer left false, the server record's direct mode decides whether the song is read
    // from the database or from the server.
    std::optional<SongEntity> detail(const QString& id, bool fromServer = false)
    {
        return test::awaitTask(songDetailExt(client(), database, id, fromServer));
    }
    // Queries the database directly, past the operations under test, to see what they really saved
    // or deleted.
    std::optional<SongEntity> stored(const QString& id)
    {
        return test::awaitTask(SongQueries(database).querySongByServerItemId(serverId(), id));
    }
    // The reply is a valid one with status ok but holds no song. That is what counts as "the
    // server no longer has it"; an HTTP error would count as a failure and leave the stored song
    // alone.
    void serverHasNoSuchSong()
    {
        server.overrideMethod(QStringLiteral("getSong"), [](const test::RecordedRequest&) {
            return test::FakeReply::text(R"(<subsonic-response xmlns="http://subsonic.org/restapi" status="ok" version="1.16.1"/>)",
                                         "text/xml");
        });
    }
};

TEST_F(SongOperationsTest, AnEmptyIdAsksNothing)
{
    // Direct mode and fromServer both point to the server here, so the missing request can only be
    // due to the empty id.
    setDirectMode(true);
    EXPECT_FALSE(detail(QString(), true).has_value());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(SongOperationsTest, LocalModeAnswersTheStoredSongWithoutTheServer)
{
    store({storedSong(QStringLiteral("s1"), QStringLiteral("Old Title"))});
    const std::optional<SongEntity> song = detail(QStringLiteral("s1"));
    ASSERT_TRUE(song.has_value());
    EXPECT_EQ(song->title, QStringLiteral("Old Title"));
    // storedSong gives the entity a local part, which has to survive being saved and read back.
    EXPECT_TRUE(song->localSong.has_value());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(SongOperationsTest, TheServerAnswerIsStoredAndAnswered)
{
    store({storedSong(QStringLiteral("s1"), QStringLiteral("Old Title"))});
    // The record is in local mode, so it is the argument alone that sends this read to the server.
    const std::optional<SongEntity> song = detail(QStringLiteral("s1"), true);
    ASSERT_TRUE(song.has_value());
    EXPECT_EQ(song->title, QStringLiteral("Fresh Title"));
    // The row is already replaced when the task ends, so a caller may read the database straight
    // after it.
    EXPECT_EQ(stored(QStringLiteral("s1"))->title, QStringLiteral("Fresh Title"));
}

TEST_F(SongOperationsTest, ASongTheServerNoLongerHasIsDeleted)
{
    // The second song is a control: the deletion must reach only the id that was asked for.
    store({storedSong(QStringLiteral("gone"), QStringLiteral("Gone")), storedSong(QStringLiteral("s1"), QStringLiteral("Stays"))});
    serverHasNoSuchSong();
    setDirectMode(true);
    EXPECT_FALSE(detail(QStringLiteral("gone")).has_value());
    EXPECT_FALSE(stored(QStringLiteral("gone")).has_value());
    EXPECT_TRUE(stored(QStringLiteral("s1")).has_value());
}

TEST_F(SongOperationsTest, FailuresAndAMissingLineAnswerLocallyDeletingNothing)
{
    test::LoggedLines log;
    store({storedSong(QStringLiteral("s1"), QStringLiteral("Old Title"))});
    setDirectMode(true);
    // A 500 says nothing about whether the song still exists, so the stored copy is the answer and
    // the error goes to the log.
    server.overrideMethod(QStringLiteral("getSong"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    EXPECT_EQ(detail(QStringLiteral("s1"))->title, QStringLiteral("Old Title"));
    EXPECT_TRUE(log.text().contains(QStringLiteral("songDetailExt error: ")));

    // Without a line the client would answer "no such song": nothing is asked or deleted.
    server.clearRequests();
    client().setLineChosen(false);
    // Getting the old title a second time also shows that the failed request above did not delete
    // the row.
    EXPECT_EQ(detail(QStringLiteral("s1"))->title, QStringLiteral("Old Title"));
    EXPECT_EQ(server.requestCount(), 0);
}

// Nothing is stored beforehand, so the row found at the end was written by the rating operation
// itself, from the server's answer after the rating was sent.
TEST_F(SongOperationsTest, RatingIsSentThenTheSongIsReadAgainAndAnnounced)
{
    QObject context;
    QStringList announced;
    bus.eventsOfType<LibraryItemsUpdatedEvent>().listen(&context, [&](const LibraryItemsUpdatedEvent& event) {
        // The event's song list is optional; without one, nothing is noted.
        for (const Song& song : event.songs.value_or(QList<Song>{}))
            announced << song.id + QLatin1Char(':') + QString::number(song.rating);
    });
    const WithOutcome<std::optional<SongEntity>> answer =
        test::awaitTask(setSongRating(registry, database, bus, QStringLiteral("s1"), 4));
    EXPECT_TRUE(answer.outcome.isNone());
    const std::optional<SongEntity>& rated = answer.value;
    ASSERT_TRUE(rated.has_value());
    EXPECT_EQ(rated->rating, 4);
    EXPECT_EQ(stored(QStringLiteral("s1"))->rating, 4); // read from the server even in local mode
    // The announcement may still be waiting in the event loop when the task ends, so the loop runs
    // before the list is read. Comparing the whole list also rules out a second announcement.
    test::drainEvents();
    test::drainEvents();
    EXPECT_EQ(announced, QStringList{QStringLiteral("s1:4")});
}

TEST_F(SongOperationsTest, RatingFailuresShowWhy)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Outcome outcome;
    };
    // The cases build on one another and must keep their order. The first overrides setRating, the
    // second removes that override so the fake itself refuses the unknown id, and the third takes
    // away the current server, which nothing puts back.
    const QList<Case> cases = {
        {"an item the server does not have (HTTP 404)",
         [this] {
             server.overrideMethod(QStringLiteral("setRating"), [](const test::RecordedRequest&) {
                 return test::FakeReply::text("no such item", "text/plain", 404);
             });
         },
         Outcome::error(QStringLiteral("Request resource not found"))},
        {"any other refusal shows the server's message", [this] { server.clearOverride(QStringLiteral("setRating")); },
         Outcome::error(QStringLiteral("Item not found: nope"))},
        {"no current server", [this] { records.device->currentServerId = std::nullopt; },
         Outcome::warning(QStringLiteral("Not connected to the music service"))},
    };
    for (const Case& c : cases) {
        ToastCenter::instance().clear();
        // Clearing the request log in each round makes the count after the loop cover the last
        // case alone.
        server.clearRequests();
        c.arrange();
        const WithOutcome<std::optional<SongEntity>> answer =
            test::awaitTask(setSongRating(registry, database, bus, QStringLiteral("nope"), 3));
        EXPECT_FALSE(answer.value.has_value()) << c.name;
        EXPECT_EQ(answer.outcome, c.outcome) << c.name;
        EXPECT_TRUE(toasts().isEmpty()) << c.name; // the caller shows it
    }
    EXPECT_EQ(server.requestCount(), 0); // the second case sent nothing
}

TEST_F(SongOperationsTest, ARatingWithoutAChosenLineFails)
{
    // Here the server is still the current one and knows the song; the missing line is enough to
    // fail the rating before a request is made.
    client().setLineChosen(false);
    EXPECT_FALSE(test::awaitTask(setSongRating(registry, database, bus, QStringLiteral("s1"), 3)).value.has_value());
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace

TEST_F(SongOperationsTest, SongInfoRefreshReadsTheSongAndItsCoverAgain)
{
    QObject context;
    QStringList announced;
    bus.eventsOfType<LibraryItemsUpdatedEvent>().listen(&context, [&](const LibraryItemsUpdatedEvent& event) {
        for (const Song& song : event.songs.value_or(QList<Song>{}))
            announced << song.title;
    });
    // The custom interface is set to an empty configuration before the refresh, so the cover is
    // asked of the music server, where it can be counted.
    sections.customApi.set(CustomApiConfig{});
    NativeHttpClientHolder outsideHttp;
    CoverFileCache covers(dirs.root() + QStringLiteral("/covers"), outsideHttp, sections.customApi);
    store({storedSong(QStringLiteral("s1"), QStringLiteral("Old Title"))});
    setDirectMode(true);

    const WithOutcome<std::optional<SongEntity>> refreshed =
        test::awaitTask(refreshSongInfo(registry, database, bus, covers, QStringLiteral("s1")));
    const std::optional<SongEntity>& song = refreshed.value;
    ASSERT_TRUE(song.has_value());
    EXPECT_EQ(song->title, QStringLiteral("Fresh Title"));
    EXPECT_TRUE(refreshed.outcome.isNone());
    // The server's log holds the song request too, so the cover requests are counted by the end of
    // their path.
    int coverRequests = 0;
    for (const test::RecordedRequest& request : server.requests())
        coverRequests += request.path.endsWith(QStringLiteral("getCoverArt")) ? 1 : 0;
    EXPECT_EQ(coverRequests, 1);
    test::drainEvents();
    test::drainEvents();
    EXPECT_EQ(announced, QStringList{QStringLiteral("Fresh Title")});

    // The first refresh left the song in the database, yet the second one answers nothing: a
    // refresh does not fall back to the stored copy when the server has no such song.
    serverHasNoSuchSong();
    const WithOutcome<std::optional<SongEntity>> missing =
        test::awaitTask(refreshSongInfo(registry, database, bus, covers, QStringLiteral("s1")));
    EXPECT_FALSE(missing.value.has_value());
    EXPECT_EQ(missing.outcome, Outcome::error(QStringLiteral("Not Found")));
    EXPECT_TRUE(toasts().isEmpty());
}
