/*
 * Checks how playlist edits are turned into the station's "updatesongs" call, which replaces a run
 * of entries given by offset and limit. The tests compare the request that was sent with the
 * entries the fake holds afterwards. Positions count from 0 and double as the ids by which entries
 * are removed. Some tests make several edits in a row, so later expectations build on earlier
 * ones.
 */
#include "tests/server/audio_station/AudioStationFixture.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

// A playlist of seven entries, s1 to s7 (positions 0 to 6).
class StationPlaylists : public StationClientTest {
protected:
    void SetUp() override
    {
        server.library().addPlaylist(QStringLiteral("pl"), QStringLiteral("Mix"),
                                     {"s1", "s2", "s3", "s4", "s5", "s6", "s7"});
        logIn();
    }
    QStringList entries() { return server.library().playlistEntries(QStringLiteral("pl")); }
    // Use this only after an edit has been sent: last() needs a non-empty list.
    RecordedRequest lastEdit() { return calls("SYNO.AudioStation.Playlist", "updatesongs").last(); }
};

} // namespace

TEST_F(StationPlaylists, SongsCarryTheirPlaylistPositions)
{
    // Page 2 with 3 songs a page starts at position (2 - 1) * 3 = 3, so it holds s4 to s6 with
    // remove ids 3 to 5. The total still counts the whole playlist.
    PlaylistSongsQuery query{QStringLiteral("pl"), 2, 3};
    const PagedResult<Song> page = awaitTask(api->getPlaylistSongs(query));
    ASSERT_EQ(page.items.size(), 3);
    EXPECT_EQ(page.total, 7);
    EXPECT_EQ(page.items.at(0).id, QStringLiteral("s4"));
    EXPECT_EQ(page.items.at(0).removeId, QStringLiteral("3"));
    EXPECT_EQ(page.items.at(2).removeId, QStringLiteral("5"));
    EXPECT_EQ(awaitTask(api->getPlaylist(QStringLiteral("pl")))->songCount, 7);
}

TEST_F(StationPlaylists, RemovingTwoEntriesSplicesTheirRunInOneRequest)
{
    // Entries 3 and 5 go; entry 4 (s5) goes back into its place.
    PlaylistUpdate update{QStringLiteral("pl")};
    // The range starts at 3 and is 3 long, so it covers s4, s5 and s6. Putting s5 in their place
    // removes the other two.
    update.replacedRange = PlaylistRange{3, 3};
    update.itemIdsToAdd = idsOf<ItemId>(QStringList{QStringLiteral("s5")});
    ASSERT_TRUE(awaitTask(api->updatePlaylist(update)));
    EXPECT_EQ(entries(), (QStringList{"s1", "s2", "s3", "s5", "s7"}));
    EXPECT_EQ(param(lastEdit(), "offset"), QStringLiteral("3"));
    EXPECT_EQ(param(lastEdit(), "limit"), QStringLiteral("3"));
    EXPECT_EQ(param(lastEdit(), "songs"), QStringLiteral("s5"));

    // A range with nothing to keep sends "songs" empty.
    PlaylistUpdate cut{QStringLiteral("pl")};
    cut.replacedRange = PlaylistRange{0, 1};
    ASSERT_TRUE(awaitTask(api->updatePlaylist(cut)));
    EXPECT_EQ(entries(), (QStringList{"s2", "s3", "s5", "s7"}));
    // An empty value and a missing parameter read the same through param(), so presence is checked
    // separately.
    EXPECT_TRUE(lastEdit().params().hasQueryItem(QStringLiteral("songs")));
    EXPECT_EQ(param(lastEdit(), "songs"), QString());
}

TEST_F(StationPlaylists, EntryIdsAloneAreTurnedIntoTheirRun)
{
    PlaylistUpdate update{QStringLiteral("pl")};
    // The ids come in descending order and leave s5 between them. One request must replace
    // positions 3 to 5 with s5; with two separate removals, taking out entry 3 first would move
    // entry 5 to position 4.
    update.entryIdsToRemove = {QStringLiteral("5"), QStringLiteral("3")};
    ASSERT_TRUE(awaitTask(api->updatePlaylist(update)));
    EXPECT_EQ(entries(), (QStringList{"s1", "s2", "s3", "s5", "s7"}));
    EXPECT_EQ(calls("SYNO.AudioStation.Playlist", "updatesongs").size(), 1);
}

TEST_F(StationPlaylists, AppendRenameCreateAndDelete)
{
    PlaylistUpdate append{QStringLiteral("pl")};
    // s1 is already in the playlist and is added a second time. Offset -1 with limit 0 replaces
    // nothing and puts the songs at the end.
    append.itemIdsToAdd = idsOf<ItemId>(QStringList{QStringLiteral("s9"), QStringLiteral("s1")});
    ASSERT_TRUE(awaitTask(api->updatePlaylist(append)));
    EXPECT_EQ(entries().mid(7), (QStringList{"s9", "s1"}));
    EXPECT_EQ(param(lastEdit(), "offset"), QStringLiteral("-1"));
    EXPECT_EQ(param(lastEdit(), "limit"), QStringLiteral("0"));

    // With a name and no songs, the update goes out as a "rename" call.
    PlaylistUpdate rename{QStringLiteral("pl"), QStringLiteral("Evening")};
    ASSERT_TRUE(awaitTask(api->updatePlaylist(rename)));
    EXPECT_EQ(server.library().playlist(QStringLiteral("pl"))->name, QStringLiteral("Evening"));
    EXPECT_EQ(param(calls("SYNO.AudioStation.Playlist", "rename").last(), "new_name"), QStringLiteral("Evening"));

    const std::optional<QString> created =
        awaitTask(api->createPlaylist(QStringLiteral("New"), {QStringLiteral("s2"), QStringLiteral("s3")}));
    ASSERT_TRUE(created);
    EXPECT_EQ(server.library().playlistEntries(*created), (QStringList{"s2", "s3"})) << "the songs follow as an edit";
    EXPECT_EQ(param(calls("SYNO.AudioStation.Playlist", "create").last(), "library"), QStringLiteral("personal"));

    ASSERT_TRUE(awaitTask(api->deletePlaylist(*created)));
    EXPECT_FALSE(server.library().playlist(*created));
    // Only "pl" from SetUp is left.
    EXPECT_EQ(awaitTask(api->getPlaylists()).items.size(), 1);
}
