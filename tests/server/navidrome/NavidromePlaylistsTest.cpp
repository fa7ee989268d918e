/*
 * Checks the writing side of the Navidrome client: editing, creating and deleting playlists, and
 * setting stars and ratings. A test calls the api and then looks in two places, at the requests
 * the fake server recorded and at the state its library ended in. A playlist edit can spread over
 * several requests: DELETE and POST on the tracks path change the entries, and PUT on the playlist
 * itself changes its name. Request counts and batch sizes are therefore part of what is checked.
 */
#include "tests/server/navidrome/NavidromeFixture.h"

#include <nlohmann/json.hpp>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// A library of 100 songs and a playlist "pl" holding the first 40 in order.
class NavidromePlaylists : public NavidromeClientTest {
protected:
    // 5 artists x 2 albums x 10 songs give the ids s1 to s100.
    NavidromePlaylists() : NavidromeClientTest(FakeSubsonicLibrary::generated(5, 2, 10)) {}
    void SetUp() override
    {
        QStringList first40;
        for (int i = 1; i <= 40; ++i)
            first40 << QStringLiteral("s%1").arg(i);
        FakeSubsonicPlaylist& playlist = server.library().addPlaylist(QStringLiteral("pl"), QStringLiteral("Road"), first40);
        // The comment and the sharing flag are set to values other than empty and false, so an
        // edit that overwrites them by accident becomes visible.
        playlist.comment = QStringLiteral("for the car");
        playlist.isPublic = true;
        logIn();
    }
    // Looks the playlist up again on each call, so it shows the state after an edit. It
    // dereferences the result, so "pl" must still exist.
    const FakeSubsonicPlaylist& playlist() { return *server.library().playlist(QStringLiteral("pl")); }
    static nlohmann::json bodyOf(const RecordedRequest& request)
    {
        // A body that is not valid JSON makes parse throw, which fails the test.
        return nlohmann::json::parse(request.body.begin(), request.body.end());
    }
    QList<RecordedRequest> trackCalls(const QByteArray& method)
    {
        return calls(method, QStringLiteral("/api/playlist/pl/tracks"));
    }
};

} // namespace

TEST_F(NavidromePlaylists, SixtyAdditionsGoInTwentyFiveTwentyFiveAndTen)
{
    PlaylistUpdate update;
    update.playlistId = QStringLiteral("pl");
    // s41 to s100 are the 60 songs the playlist does not hold yet.
    for (int i = 41; i <= 100; ++i)
        update.itemIdsToAdd << ItemId(QStringLiteral("s%1").arg(i));
    EXPECT_TRUE(awaitTask(api->updatePlaylist(update)));
    const auto posts = trackCalls("POST");
    ASSERT_EQ(posts.size(), 3);
    // Additions are split into batches of 25, so 60 ids make 25 + 25 + 10.
    EXPECT_EQ(bodyOf(posts[0])["ids"].size(), 25u);
    EXPECT_EQ(bodyOf(posts[1])["ids"].size(), 25u);
    EXPECT_EQ(bodyOf(posts[2])["ids"].size(), 10u);
    EXPECT_EQ(bodyOf(posts[0])["ids"][0], "s41");
    EXPECT_EQ(playlist().entries.size(), 100);
    // s100 at the end and s41 at the head of the first batch show that the batches go out in the
    // given order.
    EXPECT_EQ(playlist().entries.last(), QStringLiteral("s100"));
    // Without a change to the name there is nothing to PUT.
    EXPECT_TRUE(calls("PUT", QStringLiteral("/api/playlist/pl")).isEmpty());
}

TEST_F(NavidromePlaylists, ThirtyRemovalsLeaveExactlyTheOtherTracks)
{
    // Every entry of an odd position up to 40, and positions 2 to 20 even: 30 entries.
    PlaylistSongsQuery all{QStringLiteral("pl"), 1, 100, {SortCriterion{Sort::id, false}}};
    // The page size of 100 exceeds the 40 entries, so one page delivers each track with its
    // position.
    const QList<Song> tracks = awaitTask(api->getPlaylistSongs(all)).items;
    ASSERT_EQ(tracks.size(), 40);
    PlaylistUpdate update;
    update.playlistId = QStringLiteral("pl");
    QStringList kept;
    for (const Song& track : tracks) {
        // The decision rests on the position at the time of reading. Kept are the even positions
        // from 22 to 40, ten tracks.
        const int position = track.removeId->toInt();
        if (position % 2 == 1 || position <= 20)
            update.entryIdsToRemove << *track.removeId;
        else
            kept << track.id;
    }
    ASSERT_EQ(update.entryIdsToRemove.size(), 30);
    server.clearRequests();
    EXPECT_TRUE(awaitTask(api->updatePlaylist(update)));
    const auto deletes = trackCalls("DELETE");
    ASSERT_EQ(deletes.size(), 2);
    EXPECT_EQ(deletes[0].query.allQueryItemValues(QStringLiteral("id")).size(), 25);
    EXPECT_EQ(deletes[1].query.allQueryItemValues(QStringLiteral("id")).size(), 5);
    // Entries move up once earlier ones are gone, so a second batch that hit shifted positions
    // would remove the wrong tracks. Counting requests would not reveal that; comparing the
    // remaining songs does.
    EXPECT_EQ(playlist().entries, kept);
}

TEST_F(NavidromePlaylists, AddingAndRenamingSendsBoth)
{
    PlaylistUpdate update;
    update.playlistId = QStringLiteral("pl");
    update.name = QStringLiteral("Long road");
    update.itemIdsToAdd = idsOf<ItemId>(QStringList{QStringLiteral("s50")});
    // "1" is the position of the first entry, s1, not a song id.
    update.entryIdsToRemove = {QStringLiteral("1")};
    EXPECT_TRUE(awaitTask(api->updatePlaylist(update)));
    EXPECT_EQ(trackCalls("POST").size(), 1);
    EXPECT_EQ(trackCalls("DELETE").size(), 1);
    EXPECT_EQ(playlist().name, QStringLiteral("Long road"));
    // 40 - 1 + 1 = 40, so the size alone proves nothing; the first and last entries show that s1
    // left and s50 was appended.
    EXPECT_EQ(playlist().entries.size(), 40);
    EXPECT_EQ(playlist().entries.first(), QStringLiteral("s2"));
    EXPECT_EQ(playlist().entries.last(), QStringLiteral("s50"));
}

TEST_F(NavidromePlaylists, ARenameKeepsTheCommentAndTheSharing)
{
    PlaylistUpdate update;
    update.playlistId = QStringLiteral("pl");
    update.name = QStringLiteral("Renamed");
    EXPECT_TRUE(awaitTask(api->updatePlaylist(update)));
    const auto puts = calls("PUT", QStringLiteral("/api/playlist/pl"));
    ASSERT_EQ(puts.size(), 1);
    // The body carries the name alone. Sending an empty comment or a false flag along with it
    // would overwrite what the server has.
    EXPECT_EQ(bodyOf(puts[0]), nlohmann::json({{"name", "Renamed"}}));
    EXPECT_EQ(playlist().name, QStringLiteral("Renamed"));
    EXPECT_EQ(playlist().comment, QStringLiteral("for the car"));
    EXPECT_TRUE(playlist().isPublic);
}

TEST_F(NavidromePlaylists, AFailedStepMakesTheEditFail)
{
    // Fails the next request on the tracks path, which comes before the rename, so the PUT must
    // never be sent. The failure surfaces as an exception, not as false.
    server.answerNext(QStringLiteral("/api/playlist/pl/tracks"), 500);
    PlaylistUpdate update;
    update.playlistId = QStringLiteral("pl");
    update.name = QStringLiteral("Never");
    update.itemIdsToAdd = idsOf<ItemId>(QStringList{QStringLiteral("s50")});
    EXPECT_THROW(awaitTask(api->updatePlaylist(update)), HttpError);
    EXPECT_TRUE(calls("PUT", QStringLiteral("/api/playlist/pl")).isEmpty()) << "nothing after the failed step";
}

TEST_F(NavidromePlaylists, CreatingSendsJsonAndTheSongsFollow)
{
    const auto id = awaitTask(api->createPlaylist(QStringLiteral("Fresh"), {QStringLiteral("s3"), QStringLiteral("s4")},
                                                  QStringLiteral("new"), false));
    ASSERT_TRUE(id.has_value());
    const auto posts = calls("POST", QStringLiteral("/api/playlist"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].header("content-type"), "application/json");
    const FakeSubsonicPlaylist* created = server.library().playlist(*id);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name, QStringLiteral("Fresh"));
    EXPECT_EQ(created->comment, QStringLiteral("new"));
    EXPECT_EQ(created->entries, (QStringList{QStringLiteral("s3"), QStringLiteral("s4")}));

    EXPECT_TRUE(awaitTask(api->deletePlaylist(*id)));
    // The lookup is repeated because created may no longer point to a valid playlist after the
    // deletion.
    EXPECT_EQ(server.library().playlist(*id), nullptr);
}

TEST_F(NavidromePlaylists, StarsAndRatingsRefusedByTheServerAnswerFalse)
{
    EXPECT_TRUE(awaitTask(api->star(ItemTarget{ItemId(QStringLiteral("s1"))})));
    EXPECT_TRUE(server.library().song(QStringLiteral("s1"))->starred.has_value());
    EXPECT_TRUE(awaitTask(api->unstar(ItemTarget{ItemId(QStringLiteral("s1"))})));
    EXPECT_FALSE(server.library().song(QStringLiteral("s1"))->starred.has_value());
    EXPECT_TRUE(awaitTask(api->setRating(ItemTarget{ItemId(QStringLiteral("s2"))}, 4)));
    EXPECT_EQ(server.library().song(QStringLiteral("s2"))->userRating, 4);

    // For stars and ratings a refusal by the server is turned into false, whereas a failed
    // playlist edit throws.
    EXPECT_FALSE(awaitTask(api->star(ItemTarget{ItemId(QStringLiteral("missing"))})));
    EXPECT_FALSE(awaitTask(api->unstar(ItemTarget{ItemId(QStringLiteral("missing"))})));
    EXPECT_FALSE(awaitTask(api->setRating(ItemTarget{ItemId(QStringLiteral("s2"))}, 9)));
    // The refused rating of 9 must leave the earlier 4 in place.
    EXPECT_EQ(server.library().song(QStringLiteral("s2"))->userRating, 4);
}
