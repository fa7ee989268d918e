/*
 * Drives the playlist, favourite and delete calls of the Emby and Jellyfin clients against a
 * loopback fake of the server. A case calls through `api`, then checks two sides: the requests the
 * fake recorded and what its library holds afterwards. SetUp logs in and clears the requests made
 * on the way, so a case starts with an empty record. Requests carry ids in wire form while library
 * lookups take short ones such as s1, so ids need wire() on the way out and libraryId() on the way
 * back.
 */
#include "tests/server/emby_jellyfin/MediaBrowserFixture.h"

#include <nlohmann/json.hpp>

using namespace vantelo;
using namespace vantelo::test;

namespace {

class MediaBrowserEdits : public MediaBrowserClientTest {
protected:
    void SetUp() override
    {
        // 3 artists with 4 albums of 10 songs. This replaces the server and client made by the
        // constructor, so it has to run before the playlist is added and before the login; the
        // other order would lose both.
        useLibrary(FakeSubsonicLibrary::generated(3, 4, 10)); // 120 songs
        // The playlist starts with one entry, which the entry counts below include.
        server->library().addPlaylist(QStringLiteral("p1"), QStringLiteral("Mix"), {QStringLiteral("s1")});
        logIn();
    }
    QString playlistItems() const { return QStringLiteral("/Playlists/") + wire(QStringLiteral("p1")) + QStringLiteral("/Items"); }
    // Gives the ids in library order and in wire form, so that mid(0, 3) means s1 to s3.
    QStringList allSongIds() const
    {
        QStringList ids;
        for (const FakeSubsonicSong& song : server->library().songs)
            ids << wire(song.id);
        return ids;
    }
};

INSTANTIATE_TEST_SUITE_P(Kinds, MediaBrowserEdits, ::testing::Values(MusicServerType::emby, MusicServerType::jellyfin),
                         kindName);

} // namespace

TEST_P(MediaBrowserEdits, SongsAreAddedInBatchesOfFiftyAndAddingWinsOverRemoving)
{
    PlaylistUpdate update;
    update.playlistId = wire(QStringLiteral("p1"));
    update.itemIdsToAdd = idsOf<ItemId>(allSongIds());
    // Both lists are filled on purpose: the update then adds and leaves the removal undone.
    update.entryIdsToRemove = server->entryIdsOf(QStringLiteral("p1"));
    EXPECT_TRUE(awaitTask(api->updatePlaylist(update)));
    QList<int> batches;
    for (const RecordedRequest& request : calls("POST", playlistItems())) {
        // param() decodes the value fully, so an encoded comma separates ids just as a plain one
        // does.
        batches << param(request, "Ids").split(u',').size();
        EXPECT_EQ(param(request, "UserId"), server->userIdOf(QStringLiteral("alice")));
    }
    // 120 ids make two full batches and a rest of 20, sent in this order.
    EXPECT_EQ(batches, (QList<int>{50, 50, 20}));
    EXPECT_TRUE(calls("DELETE", playlistItems()).isEmpty());
    // The old entry plus 120 new ones. s1 is now in the playlist twice, as adding does not skip
    // songs already there.
    EXPECT_EQ(server->library().playlist(QStringLiteral("p1"))->entries.size(), 121);
}

TEST_P(MediaBrowserEdits, EntriesAreRemovedByTheirEntryIds)
{
    PlaylistUpdate update;
    update.playlistId = wire(QStringLiteral("p1"));
    // The playlist becomes s1, s1, s2, s3, with the old entry first.
    update.itemIdsToAdd = idsOf<ItemId>(allSongIds().mid(0, 3));
    ASSERT_TRUE(awaitTask(api->updatePlaylist(update)));
    PlaylistSongsQuery query;
    query.playlistId = wire(QStringLiteral("p1"));
    const PagedResult<Song> songs = awaitTask(api->getPlaylistSongs(query));
    ASSERT_EQ(songs.items.size(), 4);

    PlaylistUpdate removal;
    removal.playlistId = wire(QStringLiteral("p1"));
    // Takes out the first and the last entry, which leaves s1 and s2. A song id could not say
    // which of the two s1 entries is meant; an entry id can.
    removal.entryIdsToRemove = {*songs.items[0].removeId, *songs.items[3].removeId};
    EXPECT_TRUE(awaitTask(api->updatePlaylist(removal)));
    EXPECT_EQ(param(calls("DELETE", playlistItems()).value(0), "entryIds"), removal.entryIdsToRemove.join(u','));
    EXPECT_EQ(server->library().playlist(QStringLiteral("p1"))->entries, (QStringList{"s1", "s2"}));
}

TEST_P(MediaBrowserEdits, ARenameSendsTheWholeItemWithOnlyTheName)
{
    PlaylistUpdate rename;
    rename.playlistId = wire(QStringLiteral("p1"));
    rename.name = QStringLiteral("Road trip");
    EXPECT_TRUE(awaitTask(api->updatePlaylist(rename)));
    EXPECT_EQ(server->library().playlist(QStringLiteral("p1"))->name, QStringLiteral("Road trip"));
    const RecordedRequest sent = calls("POST", QStringLiteral("/Items/") + wire(QStringLiteral("p1"))).value(0);
    // ordered_json keeps the keys as they were sent. The default json type sorts them, and the
    // order checks below would then say nothing about the request.
    const auto body = nlohmann::ordered_json::parse(sent.body.begin(), sent.body.end());
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    // Stops the case here on a wrong count, since last() below needs a list that is not empty.
    ASSERT_EQ(keys.size(), 36);
    EXPECT_EQ(keys.mid(0, 3), (QStringList{"Name", "Id", "OriginalTitle"}));
    EXPECT_EQ(keys.last(), QStringLiteral("Taglines"));
    EXPECT_EQ(body["Name"], "Road trip");
    EXPECT_EQ(body["Id"], wire(QStringLiteral("p1")).toStdString());
    // Fields the rename does not set still travel, as null, false or an empty object.
    EXPECT_EQ(body["IndexNumber"], nullptr);
    EXPECT_EQ(body["LockData"], false);
    EXPECT_EQ(body["ProviderIds"], nlohmann::ordered_json::object());

    // Jellyfin counts only 204 as done.
    server->interceptNext(QStringLiteral("/Items/") + wire(QStringLiteral("p1")), FakeReply::statusOnly(200));
    // The same rename answered with 200 is a success on Emby and a failure on Jellyfin, so
    // isEmby() is itself the expected result.
    EXPECT_EQ(awaitTask(api->updatePlaylist(rename)), isEmby());
}

TEST_P(MediaBrowserEdits, AnUpdateWithNothingToChangeSendsNothing)
{
    PlaylistUpdate nothing;
    // With an id but no name and no entries to add or remove, the update reports success without a
    // request.
    nothing.playlistId = wire(QStringLiteral("p1"));
    EXPECT_TRUE(awaitTask(api->updatePlaylist(nothing)));
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(server->library().playlist(QStringLiteral("p1"))->name, QStringLiteral("Mix"));
}

TEST_P(MediaBrowserEdits, FavouritesCountOnlyWith200)
{
    ItemTarget target;
    // With a song and an album in one target the song wins: s3 gets the star and al1 stays as it
    // was.
    target.songId = ItemId(wire(QStringLiteral("s3")));
    target.albumId = ItemId(wire(QStringLiteral("al1")));
    EXPECT_TRUE(awaitTask(api->star(target)));
    EXPECT_TRUE(server->library().song(QStringLiteral("s3"))->starred.has_value());
    EXPECT_FALSE(server->library().album(QStringLiteral("al1"))->starred.has_value());

    ItemTarget artist;
    artist.artistId = ItemId(wire(QStringLiteral("ar2")));
    EXPECT_TRUE(awaitTask(api->star(artist)));
    EXPECT_TRUE(server->library().artist(QStringLiteral("ar2"))->starred.has_value());

    const QString favourite = QStringLiteral("/Users/") + server->userIdOf(QStringLiteral("alice"))
                              + QStringLiteral("/FavoriteItems/") + wire(QStringLiteral("s3"));
    // Replaces one reply only. The first unstar sees 204 and counts as failed; the second reaches
    // the fake, which removes the star.
    server->interceptNext(favourite, FakeReply::statusOnly(204));
    EXPECT_FALSE(awaitTask(api->unstar(target)));
    EXPECT_TRUE(awaitTask(api->unstar(target)));
    EXPECT_FALSE(server->library().song(QStringLiteral("s3"))->starred.has_value());
}

TEST_P(MediaBrowserEdits, PlaylistsAreMadeEmptyThenFilledAndDeletedWith204)
{
    const std::optional<QString> id =
        awaitTask(api->createPlaylist(QStringLiteral("New"), allSongIds().mid(0, 2), std::nullopt, true));
    ASSERT_TRUE(id.has_value());
    const QString libraryId = server->libraryId(*id);
    ASSERT_TRUE(server->library().playlist(libraryId));
    EXPECT_EQ(server->library().playlist(libraryId)->name, QStringLiteral("New"));
    EXPECT_EQ(server->library().playlist(libraryId)->entries, (QStringList{"s1", "s2"}));
    const RecordedRequest create = calls("POST", QStringLiteral("/Playlists")).value(0);
    // Emby takes the name in the query and gets no body, while Jellyfin gets a JSON body.
    if (isEmby()) {
        EXPECT_EQ(param(create, "Name"), QStringLiteral("New"));
        EXPECT_TRUE(create.body.isEmpty());
    } else {
        const auto body = nlohmann::ordered_json::parse(create.body.begin(), create.body.end());
        // Comparing the dumped text also fixes the order of the keys. Ids is empty here although
        // two songs were given, because they follow in a later request.
        EXPECT_EQ(body.dump(), nlohmann::ordered_json({{"Name", "New"},
                                                       {"Ids", nlohmann::ordered_json::array()},
                                                       {"UserId", server->userIdOf(QStringLiteral("alice")).toStdString()},
                                                       {"MediaType", "Audio"},
                                                       {"IsPublic", true}})
                                   .dump());
    }

    // Here 200 is a failure on both kinds. The intercepted call leaves the playlist in place, so
    // the repeated delete still finds it.
    server->interceptNext(QStringLiteral("/Items/") + *id, FakeReply::statusOnly(200));
    EXPECT_FALSE(awaitTask(api->deletePlaylist(*id)));
    EXPECT_TRUE(awaitTask(api->deletePlaylist(*id)));
    EXPECT_FALSE(server->library().playlist(libraryId));
}

TEST_P(MediaBrowserEdits, DeletingItemsNamesThemAll)
{
    const QStringList ids = {wire(QStringLiteral("s1")), wire(QStringLiteral("s2"))};
    EXPECT_TRUE(awaitTask(api->deleteItems(ids)));
    // One DELETE carries both ids, joined by a comma.
    EXPECT_EQ(param(calls("DELETE", QStringLiteral("/Items")).value(0), "Ids"), ids.join(u','));
    EXPECT_FALSE(server->library().song(QStringLiteral("s1")));
}
