#include "library/home/HomeDataBloc.h"
#include "library/playlists/PlaylistSongs.h"
#include "core/async/WeakRef.h"
#include "core/settings/DataFetchSettings.h"

#include "FakeClock.h"
#include "ReplyWatch.h"
#include "RunningTask.h"
#include "tests/library/support/LibraryOpsFixture.h"

#include <QDir>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// Work that reads a playlist from the server and stores it, while the
// database or the server's client it was handed closes before the server
// answers (the application closing with a request on the wire). The fake
// holds its answers for a second of fake time.
class PlaylistWorkAfterCloseTest : public test::LibraryOpsFixture {
protected:
    PlaylistWorkAfterCloseTest() : LibraryOpsFixture(library()) {}

    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library = test::FakeSubsonicLibrary::generated(1, 1, 5);
        library.addPlaylist(QStringLiteral("pl1"), QStringLiteral("Mix"), {QStringLiteral("s1"), QStringLiteral("s2")});
        return library;
    }
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        server.quirks().replyDelayMs.insert(QStringLiteral("getPlaylist"), 1000);
        server.quirks().replyDelayMs.insert(QStringLiteral("getPlaylists"), 1000);
        openOwnObjects();
    }
    // A database and a client of the test's own, which it closes.
    void openOwnObjects()
    {
        closing = std::make_unique<LibraryDatabase>();
        test::awaitTask(closing->open(QDir(dirs.root()).filePath(QStringLiteral("closing.db"))));
        ownClient = std::make_unique<SubsonicApi>(*records.config, http);
        ownClient->setLineChosen(true);
    }
    bool asked(const QString& method) const { return !server.callsOf(method).isEmpty(); }
    // Sends the held answers and waits until they arrived.
    void answer(QNetworkAccessManager& network)
    {
        const test::ReplyWatch watch(network);
        clock->advance(1000ms);
        ASSERT_TRUE(test::waitUntil([&] { return watch.received() > 0; }));
        test::drainEvents();
    }

    test::ScopedFakeClock clock;
    ServerHttpClients http = createServerHttpClients({}, {});
    std::unique_ptr<LibraryDatabase> closing;
    std::unique_ptr<MusicServerApi> ownClient;
};

struct CloseCase {
    const char* name;
    bool database;
    bool client;
};

const CloseCase kCloseCases[] = {
    {"database", true, false},
    {"client", false, true},
    {"both", true, true},
};

// Whatever closed, the work fails with an ordinary error at its next use of
// it instead of reaching freed memory (the address sanitizer watches).
TEST_F(PlaylistWorkAfterCloseTest, WorkWhoseDatabaseOrClientClosedFailsAtItsNextUse)
{
    for (const CloseCase& closed : kCloseCases) {
        SCOPED_TRACE(closed.name);
        openOwnObjects();
        server.clearRequests();

        test::RunningTask<PagedResult<SongEntity>> songs(songsInPlaylist(
            *ownClient, *closing, QStringLiteral("pl1"), QStringLiteral("Mix"), 0, {SortType::idAsc}));
        ASSERT_TRUE(test::waitUntil([&] { return asked(QStringLiteral("getPlaylist")); }));
        if (closed.database)
            closing.reset();
        if (closed.client)
            ownClient.reset();
        answer(http.main->network());

        ASSERT_TRUE(test::waitUntil([&] { return songs.done(); }));
        ASSERT_TRUE(songs.failed());
        EXPECT_THROW(std::rethrow_exception(songs.error()), ObjectGoneError);
    }
}

// The home page's holder closes with the database while the server holds the
// playlists: the server's answer reaches neither.
TEST_F(PlaylistWorkAfterCloseTest, AHolderClosedWithItsDatabaseLeavesTheLateAnswerAlone)
{
    sections.dataFetch.set(DataFetchSettings{});
    auto bloc = std::make_unique<HomeDataBloc>(registry, *closing, sections, bus);
    LoadHomeDataEvent load;
    load.loadPlaylist = true;
    bloc->add(load);
    ASSERT_TRUE(test::waitUntil([&] { return asked(QStringLiteral("getPlaylists")); }));
    bloc.reset();
    closing.reset();
    answer(registry.http().main->network());
    EXPECT_EQ(server.callsOf(QStringLiteral("getPlaylists")).size(), 1);
}

} // namespace
