/*
 * Runs the playlists page model and the removal of Audio Station playlist entries against a stub
 * server and the fixture's library database. The fixture registers the stub as the client factory
 * for its server type, so the code under test reaches it through the server registry. Results are
 * read from the page, from the database, or from the updates that the stub recorded. Those records
 * and the refusal switch are static and outlive a test, so SetUp resets both.
 */
#include "library/playlists/PlaylistsPage.h"

#include "core/settings/SortTypeSettings.h"
#include "library/playlists/PlaylistSongs.h"
#include "server/clients/ServerApiFactory.h"
#include "server/records/ClientDevice.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/SongQueries.h"

#include "EventLoop.h"
#include "FakeServerApi.h"
#include "fakes/TestServerRecords.h"
#include "tests/store/support/LibraryFixture.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// An Audio Station client over a fixed library: playlist "pl" of five
// entries (positions 0 to 4, songs p0 to p4), playlist "empty" whose count
// the server does not tell, a smart playlist, and 42 favourite songs.
class StationStubApi : public test::FakeServerApi {
public:
    using FakeServerApi::FakeServerApi;
    // Static because the factory creates the client and the tests hold no pointer of the stub's
    // own type. Updates pile up here until SetUp or a test clears them.
    static inline QList<PlaylistUpdate> updates;
    static inline bool refuses = false;

protected:
    QCoro::Task<PagedResult<Playlist>> fetchPlaylists(int) override
    {
        PagedResult<Playlist> page;
        page.items = {playlist(QStringLiteral("pl"), 5), playlist(QStringLiteral("empty"), 0),
                      playlist(QStringLiteral("smart"), 3)};
        page.items.last().rules = QStringLiteral("{}");
        page.total = 3;
        co_return page;
    }
    // The query's playlist is not looked at, so "empty" also has five entries when its songs are
    // asked for. That is where the 5 comes from which the page shows in place of the 0 sent with
    // the list.
    QCoro::Task<PagedResult<Song>> fetchPlaylistSongs(PlaylistSongsQuery query) override
    {
        PagedResult<Song> page;
        for (int position = 0; position < 5; ++position) {
            Song song = songOf(QStringLiteral("p%1").arg(position));
            // The entry's position as text serves as its remove id, so selecting "3" in a test
            // means position 3, song p3.
            song.removeId = QString::number(position);
            page.items << song;
        }
        // Pages count from 1: page 2 with a size of 2 starts at offset 2 and yields p2 and p3. A
        // page past the end comes back empty.
        page.items = page.items.mid((query.page - 1) * query.pageSize, query.pageSize);
        page.total = 5;
        page.page = query.page;
        page.pageSize = query.pageSize;
        co_return page;
    }
    QCoro::Task<PagedResult<Song>> fetchSongs(SongsQuery query) override
    {
        PagedResult<Song> page;
        page.items = {songOf(QStringLiteral("fav"))};
        // One item against a total of 42 shows whether a count is taken from the total or from the
        // items on the page.
        page.total = 42;
        page.page = query.page;
        page.pageSize = query.pageSize;
        co_return page;
    }
    QCoro::Task<bool> sendUpdatePlaylist(PlaylistUpdate update) override
    {
        // Recorded before the answer is given, so a refused update shows up in the list as well.
        updates << update;
        co_return !refuses;
    }

private:
    Playlist playlist(const QString& id, qint64 songCount) const
    {
        Playlist playlist;
        playlist.type = QStringLiteral("audioStation");
        playlist.serverId = config().id();
        playlist.sectionId = QStringLiteral("default");
        playlist.itemId = id;
        playlist.name = id;
        playlist.songCount = songCount;
        return playlist;
    }
    Song songOf(const QString& id) const
    {
        Song song;
        song.serverType = QStringLiteral("audioStation");
        song.serverId = config().id();
        song.sectionId = QStringLiteral("default");
        song.id = id;
        song.title = id;
        return song;
    }
};

class PlaylistsPageTest : public test::LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // Set before the device is attached and api() is called, so that the record's client is
        // made as a StationStubApi.
        servers.apiFactories().set(MusicServerType::audioStation, [](ServerConfig& config, const ServerHttpClients& http) {
            return std::make_unique<StationStubApi>(config, http);
        });
        NewServerConfigOptions options;
        options.id = QStringLiteral("A1");
        options.username = QStringLiteral("ann");
        record = newServerConfig({}, {}, MusicServerType::audioStation, options);
        device = newClientDevice(test::testDeviceIdentity(), {record}, QStringLiteral("A1"));
        servers.attachClientDevice(device);
        record->api()->setLineChosen(true);
        StationStubApi::updates.clear();
        StationStubApi::refuses = false;
        sortTypes.set(SortTypeSettings{});
    }
    void TearDown() override
    {
        servers.detachClientDevice();
    }
    // Runs the removal on playlist "pl" and waits for its task; the stub's updates then tell what
    // was sent.
    bool remove(const QStringList& removeIds)
    {
        return test::awaitTask(removeAudioStationPlaylistSongs(servers, database, QStringLiteral("pl"), removeIds));
    }

    ServerRegistry servers;
    SectionHolder<SortTypeSettings> sortTypes;
    ServerConfigPtr record;
    ClientDevicePtr device;
};

} // namespace

TEST_F(PlaylistsPageTest, ThePageListsPlainPlaylistsFavouritesAndMissingCounts)
{
    record->directMode = true; // the favourites are counted on the server
    PlaylistsPageModel page(servers, database, sortTypes);
    int changes = 0;
    QObject::connect(&page, &PlaylistsPageModel::changed, [&] { ++changes; });
    test::awaitTask(page.load());
    QStringList shown;
    for (const PlaylistEntity& playlist : page.playlists())
        shown << playlist.itemId + QLatin1Char(':') + QString::number(playlist.songCount);
    // Sorted so that the check does not depend on the order in which the page lists the playlists.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"empty:5", "pl:5"})) << "the smart playlist left out, the unknown count filled";
    EXPECT_EQ(page.favouriteCount(), 42);
    EXPECT_EQ(changes, 3);
    // Reads the rows back from the database: a filled count has to be saved, not just shown, so no
    // stored playlist may still say 0.
    const QList<PlaylistEntity> stored =
        test::awaitTask(PlaylistQueries(database).querySongListsOfServer(QStringLiteral("A1"), std::nullopt));
    for (const PlaylistEntity& playlist : stored)
        EXPECT_NE(playlist.songCount, 0) << playlist.itemId.toStdString();
}

TEST_F(PlaylistsPageTest, RemovingEntriesReplacesTheirRunWithTheKeptSongs)
{
    // The stored entries, as the playlist page read them.
    test::awaitTask(songsInPlaylist(*record->api(), database, QStringLiteral("pl"), QStringLiteral("pl"), 0,
                                    {SortType::idAsc}));
    // A range is a first position and a length. It spans from the lowest to the highest selected
    // position, and kept lists the songs inside it that were not selected and so must be sent
    // back.
    struct Case {
        QStringList selected;
        bool answer;
        std::optional<PlaylistRange> range;
        QStringList kept;
    };
    // Selecting 3 and 1 replaces positions 1 to 3, a length of 3, with p2. An unknown id such as
    // "x" is passed over, so "x", "2", "4" still gives positions 2 to 4 with p3 kept. With unknown
    // ids alone there is no range, and the answer is false.
    const Case cases[] = {
        {{"3", "1"}, true, PlaylistRange{1, 3}, {"p2"}},
        {{"x", "2", "4"}, true, PlaylistRange{2, 3}, {"p3"}},
        {{"4"}, true, PlaylistRange{4, 1}, {}},
        {{"x", "y"}, false, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        StationStubApi::updates.clear();
        EXPECT_EQ(remove(c.selected), c.answer) << c.selected.join(u',').toStdString();
        // Without a range, nothing may reach the server.
        if (!c.range) {
            EXPECT_TRUE(StationStubApi::updates.isEmpty());
            continue;
        }
        // One removal is one update, however many entries were selected; the assertion also guards
        // the index below.
        ASSERT_EQ(StationStubApi::updates.size(), 1);
        EXPECT_EQ(StationStubApi::updates[0].replacedRange, c.range);
        EXPECT_EQ(textsOf(StationStubApi::updates[0].itemIdsToAdd), c.kept);
    }
    StationStubApi::refuses = true;
    EXPECT_FALSE(remove({QStringLiteral("0")}));
    servers.detachClientDevice();
    // The refused removal above was recorded too, so the list is emptied before checking that
    // nothing is sent once the device is detached.
    StationStubApi::updates.clear();
    EXPECT_FALSE(remove({QStringLiteral("0")}));
    EXPECT_TRUE(StationStubApi::updates.isEmpty());
}
