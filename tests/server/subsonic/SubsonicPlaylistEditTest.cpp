/*
 * Checks how a playlist edit is cut into requests and what it leaves on the server. The plan is
 * tested by itself first: additions, then removals from the highest position down, at most twenty
 * of either in a step. The fixture tests then send such edits through the client and compare the
 * fake library's entries with a list worked out locally. Entries to remove are named by their
 * position in the playlist as it was before the edit, so the order of the steps decides which
 * songs go. The last test covers creating and deleting playlists, including servers that do not
 * return the new one.
 */
#include "FakeClock.h"
#include "SubsonicFixture.h"
#include "server/subsonic/SubsonicPlaylistEdit.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

// Both ends are included: prefix "s" from 1 to 3 gives s1, s2, s3. A start beyond the end gives an
// empty list.
QStringList numbered(const QString& prefix, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QString::number(i);
    return out;
}

// Keeps the order of the parameters, which is what the tests of the plan are about, and drops
// their keys.
QStringList valuesOf(const SubsonicPlaylistEditStep& step)
{
    QStringList values;
    for (const auto& [key, value] : step.parameters)
        values << value;
    return values;
}

// A library of 100 songs and the playlist "p1" holding s1 ... s60.
class SubsonicPlaylistEditTest : public SubsonicClientTest {
protected:
    SubsonicPlaylistEditTest() : SubsonicClientTest(FakeSubsonicLibrary::generated(1, 10, 10))
    {
        // Additions in these tests use ids up to s95, which the library of 100 songs still holds.
        server.library().addPlaylist(QStringLiteral("p1"), QStringLiteral("Before"), numbered(QStringLiteral("s"), 1, 60));
    }

    // A removal id is the zero-based position written as a decimal number, so "0" stands for the
    // first entry.
    QStringList removeIdsOf(const QList<qint64>& positions)
    {
        QStringList out;
        for (qint64 position : positions)
            out << QString::number(position);
        return out;
    }
};

} // namespace

TEST(SubsonicPlaylistEditPlan, AdditionsFirstThenRemovalsHighestFirstInTwenties)
{
    using Kind = SubsonicPlaylistEditStep::Kind;
    // An edit without songs still yields one step, otherwise a mere rename would have no request
    // to travel in.
    const auto only = planSubsonicPlaylistEdit({}, {});
    ASSERT_EQ(only.size(), 1);
    EXPECT_EQ(only.first().kind, Kind::details);

    // The edge of a batch: exactly twenty fill one step and no empty step follows.
    const auto exactly20 = planSubsonicPlaylistEdit(numbered(QStringLiteral("a"), 1, 20), {});
    ASSERT_EQ(exactly20.size(), 1);
    EXPECT_EQ(exactly20.first().parameters.size(), 20);

    // 45 additions make steps of 20, 20 and 5, and the four distinct positions share a fourth
    // step.
    const auto steps = planSubsonicPlaylistEdit(numbered(QStringLiteral("a"), 1, 45), {3, 40, 7, 7, 25});
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(valuesOf(steps[0]), numbered(QStringLiteral("a"), 1, 20));
    EXPECT_EQ(valuesOf(steps[1]), numbered(QStringLiteral("a"), 21, 40));
    EXPECT_EQ(valuesOf(steps[2]), numbered(QStringLiteral("a"), 41, 45));
    EXPECT_EQ(steps[2].parameters.first().first, QStringLiteral("songIdToAdd"));
    EXPECT_EQ(steps[3].kind, Kind::removals);
    EXPECT_EQ(steps[3].parameters.first().first, QStringLiteral("songIndexToRemove"));
    // Sorted downwards, so taking out 40 does not move 25, 7 or 3. The repeated 7 appears once:
    // sent twice, it could also remove the entry that moved up into its place.
    EXPECT_EQ(valuesOf(steps[3]), QStringList({"40", "25", "7", "3"}));

    // The even positions 0 to 48, given in rising order. The plan turns them round: the first step
    // holds 48 down to 10, the second 8 down to 0.
    QList<qint64> many;
    for (qint64 i = 0; i < 25; ++i)
        many << i * 2;
    const auto removals = planSubsonicPlaylistEdit({}, many);
    ASSERT_EQ(removals.size(), 2);
    EXPECT_EQ(removals[0].parameters.size(), 20);
    EXPECT_EQ(removals[0].parameters.first().second, QStringLiteral("48"));
    EXPECT_EQ(removals[1].parameters.last().second, QStringLiteral("0"));
}

// 45 additions and 25 removals: whichever way the server applies positions,
// the playlist ends exactly as intended.
TEST_F(SubsonicPlaylistEditTest, AdditionsAndManyRemovalsLeaveThePlaylistAsIntended)
{
    QList<qint64> positions;
    for (qint64 i = 5; i < 55; i += 2)
        positions << i; // 25 positions, every other entry from s6 on
    // Works out the result without the client: 60 entries less 25, plus 45 appended, makes 80.
    QStringList expected = numbered(QStringLiteral("s"), 1, 60);
    // Goes from the back, so each removal leaves the positions still to come where they were.
    for (auto it = positions.crbegin(); it != positions.crend(); ++it)
        expected.removeAt(*it);
    // s51 to s60 were in the playlist from the start, so the edit must also accept songs that are
    // already there.
    expected += numbered(QStringLiteral("s"), 51, 95);

    for (const bool inOrder : {true, false}) {
        SCOPED_TRACE(inOrder ? "positions applied in order" : "positions against the list as found");
        server.quirks().removalsAppliedInOrder = inOrder;
        // The first pass has changed the playlist, so it is put back before the positions are used
        // again.
        server.library().playlist(QStringLiteral("p1"))->entries = numbered(QStringLiteral("s"), 1, 60);
        logIn();

        PlaylistUpdate update{QStringLiteral("p1")};
        update.itemIdsToAdd = idsOf<ItemId>(numbered(QStringLiteral("s"), 51, 95));
        update.entryIdsToRemove = removeIdsOf(positions);
        EXPECT_TRUE(awaitTask(api->updatePlaylist(update)));
        EXPECT_EQ(server.library().playlistEntries(QStringLiteral("p1")), expected);

        const auto requests = server.callsOf(QStringLiteral("updatePlaylist"));
        ASSERT_EQ(requests.size(), 5); // 20 + 20 + 5 additions, 20 + 5 removals
        for (const RecordedRequest& request : requests) {
            EXPECT_EQ(request.method, "GET");
            EXPECT_EQ(param(request, "playlistId"), QStringLiteral("p1"));
            const QUrlQuery query = request.params();
            const qsizetype adds = query.allQueryItemValues(QStringLiteral("songIdToAdd")).size();
            const qsizetype removes = query.allQueryItemValues(QStringLiteral("songIndexToRemove")).size();
            // Each request either adds or removes, so the result does not depend on which of the
            // two a server would handle first.
            EXPECT_TRUE(adds == 0 || removes == 0);
            EXPECT_LE(adds + removes, 20);
        }
    }
}

TEST_F(SubsonicPlaylistEditTest, EditedEntriesComeFromTheListing)
{
    logIn();
    const auto entries = awaitTask(api->getPlaylistSongs(PlaylistSongsQuery{.playlistId = QStringLiteral("p1")}));
    QStringList removeIds;
    QStringList expected;
    for (const Song& song : entries.items) {
        // Drops the leading "s", so s12 gives 12. Every third song is to go: 20 of the 60, with
        // the other 40 kept in their order.
        const int number = song.id.mid(1).toInt();
        if (number % 3 == 0)
            removeIds << *song.removeId;
        else
            expected << song.id;
    }
    // Stops here if the listing came back short, as the edit below would then test less than it
    // seems to.
    ASSERT_EQ(removeIds.size(), 20);
    PlaylistUpdate update{QStringLiteral("p1")};
    update.entryIdsToRemove = removeIds;
    EXPECT_TRUE(awaitTask(api->updatePlaylist(update)));
    EXPECT_EQ(server.library().playlistEntries(QStringLiteral("p1")), expected);
}

// New details alone go in one POST; with song changes they ride along every
// request, and the edit succeeds only when all of them were applied.
TEST_F(SubsonicPlaylistEditTest, DetailsAloneOrWithSongs)
{
    logIn();
    PlaylistUpdate rename{QStringLiteral("p1"), QStringLiteral("After"), QStringLiteral("For the road"), true};
    EXPECT_TRUE(awaitTask(api->updatePlaylist(rename)));
    auto requests = server.callsOf(QStringLiteral("updatePlaylist"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().method, "POST");
    // The parameters of the POST are in its address, not in a body.
    EXPECT_TRUE(requests.first().body.isEmpty());
    EXPECT_EQ(param(requests.first(), "name"), QStringLiteral("After"));
    EXPECT_EQ(param(requests.first(), "comment"), QStringLiteral("For the road"));
    EXPECT_EQ(param(requests.first(), "public"), QStringLiteral("true"));
    const FakeSubsonicPlaylist& renamed = *server.library().playlist(QStringLiteral("p1"));
    EXPECT_EQ(renamed.name, QStringLiteral("After"));
    EXPECT_EQ(renamed.comment, QStringLiteral("For the road"));
    EXPECT_TRUE(renamed.isPublic);
    EXPECT_EQ(renamed.entries.size(), 60);

    server.clearRequests();
    PlaylistUpdate both{QStringLiteral("p1"), QStringLiteral("Again")};
    // 25 additions need two requests, of 20 and 5 songs, and the new name has to be in both.
    both.itemIdsToAdd = idsOf<ItemId>(numbered(QStringLiteral("s"), 61, 85));
    EXPECT_TRUE(awaitTask(api->updatePlaylist(both)));
    EXPECT_EQ(server.library().playlist(QStringLiteral("p1"))->name, QStringLiteral("Again"));
    // Skips the 60 entries that were there before, leaving just the added ones.
    EXPECT_EQ(server.library().playlistEntries(QStringLiteral("p1")).mid(60), numbered(QStringLiteral("s"), 61, 85));
    requests = server.callsOf(QStringLiteral("updatePlaylist"));
    ASSERT_EQ(requests.size(), 2);
    for (const RecordedRequest& request : requests)
        EXPECT_EQ(param(request, "name"), QStringLiteral("Again"));
}

TEST_F(SubsonicPlaylistEditTest, AFailedRequestEndsTheEdit)
{
    logIn();
    int calls = 0;
    // Only the second call fails. The 45 additions would take three requests, so a count of 2
    // shows that the third was not sent after the refusal.
    server.overrideMethod(QStringLiteral("updatePlaylist"), [&](const RecordedRequest&) {
        return ++calls == 2 ? FakeReply::xml(R"(<subsonic-response status="failed"><error code="50" message="no"/></subsonic-response>)")
                            : FakeReply::xml(R"(<subsonic-response status="ok"/>)");
    });
    PlaylistUpdate update{QStringLiteral("p1"), QStringLiteral("Renamed")};
    update.itemIdsToAdd = idsOf<ItemId>(numbered(QStringLiteral("s"), 1, 45));
    EXPECT_EQ(failureOf(api->updatePlaylist(update)).error()->type(), MSExceptionType::insufficientPermissions);
    EXPECT_EQ(calls, 2);

    // A 401 is not answered with a renewed session: Subsonic has none.
    calls = 0;
    // Takes the place of the override above. The count starts again at zero, so 1 means that the
    // 401 was not followed by another attempt.
    server.overrideMethod(QStringLiteral("updatePlaylist"), [&](const RecordedRequest&) {
        ++calls;
        return FakeReply::text("Unauthorized", "text/plain", 401);
    });
    EXPECT_EQ(failureOf(api->updatePlaylist(update)).statusCode(), 401);
    EXPECT_EQ(calls, 1);
}

TEST_F(SubsonicPlaylistEditTest, CreateWithSongsAndDelete)
{
    ScopedFakeClock clock; // the fake stamps creation times with the clock
    logIn();
    const auto id = awaitTask(api->createPlaylist(QStringLiteral("New"), numbered(QStringLiteral("s"), 1, 25)));
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(server.library().playlist(*id)->name, QStringLiteral("New"));
    EXPECT_EQ(server.library().playlistEntries(*id), numbered(QStringLiteral("s"), 1, 25));
    const auto create = server.callsOf(QStringLiteral("createPlaylist"));
    // All 25 songs go along in the one request that creates the playlist: the limit of twenty
    // applies to edits.
    ASSERT_EQ(create.size(), 1);
    EXPECT_EQ(param(create.first(), "name"), QStringLiteral("New"));

    // Servers that answer without the playlist: the newest of that name.
    server.quirks().createPlaylistAnswersNothing = true;
    // Gives "Second" a later creation time than "New", since the client has to look the new
    // playlist up by name and age.
    clock->advance(std::chrono::seconds(1));
    const auto second = awaitTask(api->createPlaylist(QStringLiteral("Second"), {}));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(server.library().playlist(*second)->name, QStringLiteral("Second"));
    // Reports success but creates nothing, so the search for "Third" finds no playlist. The caller
    // gets an empty result, not an error.
    server.overrideMethod(QStringLiteral("createPlaylist"), [](const RecordedRequest&) {
        return FakeReply::xml(R"(<subsonic-response status="ok"/>)");
    });
    EXPECT_FALSE(awaitTask(api->createPlaylist(QStringLiteral("Third"), {})).has_value());

    EXPECT_TRUE(awaitTask(api->deletePlaylist(*id)));
    EXPECT_EQ(server.library().playlist(*id), nullptr);
    // A second deletion fails with the server's code 70, which reaches the caller as "SU_70".
    EXPECT_EQ(failureOf(api->deletePlaylist(*id)).error()->code(), QStringLiteral("SU_70"));
}
