/*
 * Runs one table of operations against fake server APIs of every kind, before and after a line is
 * chosen. Without a line, an operation must give its empty result or throw, and nothing may reach
 * the fake HTTP server. With a line, the recorded request paths must match, in order, the
 * operations the kind implements plus those its shared behaviours send through another operation.
 * Further tests cover which item id a star or unstar uses and the host check path of each kind. A
 * line has to be marked as chosen on the API before requests are expected.
 */
#include "server/clients/MusicServerApi.h"
#include "server/clients/UnimplementedOperationError.h"
#include "server/records/ServerConfig.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "FakeServerApi.h"

#include <gtest/gtest.h>

using namespace vantelo;
using test::awaitTask;

namespace {

// One guarded operation: calls it and tells whether the answer is the empty
// result of its kind.
struct GuardedOperation {
    // Doubles as the expected request path and as the key in throwsUnimplemented(), so it must
    // match the path the fake API sends for this operation.
    const char* name;
    std::optional<ServerOperation> sharedBehaviour; // set where some kinds use the base behaviour
    std::function<bool(MusicServerApi&)> answersEmpty;
};

// Only the first of the three ids is set, which is enough for setRating, star and unstar.
const ItemTarget kSong{ItemId(QStringLiteral("s1")), std::nullopt, std::nullopt};

// The order of the entries matters. The second guard test calls them in this order and compares
// the recorded paths with it, and it finds its insertion points by looking up getPlaylists and
// createPlaylist. Moving an entry can break that comparison even when the API is unchanged.
const QList<GuardedOperation>& guardedOperations()
{
    // Built once on the first call and kept for the whole run, so the returned reference stays
    // valid.
    static const QList<GuardedOperation> operations = {
        {"getSongs", {}, [](MusicServerApi& a) { return awaitTask(a.getSongs({})).items.isEmpty(); }},
        {"getAlbums", {}, [](MusicServerApi& a) { return awaitTask(a.getAlbums({})).items.isEmpty(); }},
        {"getArtists", {}, [](MusicServerApi& a) { return awaitTask(a.getArtists({})).items.isEmpty(); }},
        {"getAlbumArtists", ServerOperation::getAlbumArtists,
         [](MusicServerApi& a) { return awaitTask(a.getAlbumArtists({})).items.isEmpty(); }},
        {"getPlaylists", {}, [](MusicServerApi& a) { return awaitTask(a.getPlaylists()).items.isEmpty(); }},
        {"getPlaylist", {}, [](MusicServerApi& a) { return !awaitTask(a.getPlaylist("p")); }},
        {"getPlaylistSongs", {}, [](MusicServerApi& a) { return awaitTask(a.getPlaylistSongs({})).items.isEmpty(); }},
        {"getAlbum", {}, [](MusicServerApi& a) { return !awaitTask(a.getAlbum("a")); }},
        {"getAlbumSongs", {}, [](MusicServerApi& a) { return awaitTask(a.getAlbumSongs("a", 10)).items.isEmpty(); }},
        {"getArtist", {}, [](MusicServerApi& a) { return !awaitTask(a.getArtist("r")); }},
        {"getSong", {}, [](MusicServerApi& a) { return !awaitTask(a.getSong("s")); }},
        {"getGenres", {}, [](MusicServerApi& a) { return awaitTask(a.getGenres()).isEmpty(); }},
        {"getFolder", ServerOperation::getFolder,
         [](MusicServerApi& a) { return awaitTask(a.getFolder({})).items.isEmpty(); }},
        {"search", {}, [](MusicServerApi& a) { return awaitTask(a.search({})) == SearchResult(); }},
        {"getSimilarSongs", ServerOperation::getSimilarSongs,
         [](MusicServerApi& a) { return awaitTask(a.getSimilarSongs("s", 5)).isEmpty(); }},
        {"scrobble", ServerOperation::scrobble,
         [](MusicServerApi& a) {
             // Scrobble has no result to inspect, so it reports empty every time. This is why the
             // test with a chosen line exempts it by name from the check for a non-empty answer.
             awaitTask(a.scrobble({}));
             return true;
         }},
        {"setRating", ServerOperation::setRating, [](MusicServerApi& a) { return !awaitTask(a.setRating(kSong, 3)); }},
        {"star", ServerOperation::star, [](MusicServerApi& a) { return !awaitTask(a.star(kSong)); }},
        {"unstar", ServerOperation::unstar, [](MusicServerApi& a) { return !awaitTask(a.unstar(kSong)); }},
        {"createPlaylist", {}, [](MusicServerApi& a) { return !awaitTask(a.createPlaylist("n", {"s1"})); }},
        {"updatePlaylist", {}, [](MusicServerApi& a) { return !awaitTask(a.updatePlaylist({})); }},
        {"deletePlaylist", {}, [](MusicServerApi& a) { return !awaitTask(a.deletePlaylist("p")); }},
        {"deleteItems", ServerOperation::deleteItems, [](MusicServerApi& a) { return !awaitTask(a.deleteItems({"i"})); }},
        {"getLyrics", {}, [](MusicServerApi& a) { return awaitTask(a.getLyrics({})).isEmpty(); }},
        {"findMetadataMatches", ServerOperation::findMetadataMatches,
         [](MusicServerApi& a) { return awaitTask(a.findMetadataMatches("i", "agent")).isEmpty(); }},
        {"applyMetadataMatch", ServerOperation::applyMetadataMatch,
         [](MusicServerApi& a) { return !awaitTask(a.applyMetadataMatch("i", "n", "g")); }},
        {"getMetadataAgentConfig", ServerOperation::getMetadataAgentConfig,
         [](MusicServerApi& a) { return awaitTask(a.getMetadataAgentConfig()).isEmpty(); }},
    };
    return operations;
}

// The base behaviours that throw, whatever lineChosen is.
bool throwsUnimplemented(const char* operation, MusicServerType kind)
{
    using K = MusicServerType;
    // Converted to QString so that the comparisons below look at the text; comparing two const
    // char* values would compare addresses.
    const QString name = QString::fromLatin1(operation);
    // The kind matters as well as the operation: getFolder throws for Subsonic, Navidrome and
    // Jellyfin, but for Emby, Audio Station and Plex it is expected to return normally.
    if (name == "getFolder")
        return kind == K::subsonic || kind == K::navidrome || kind == K::jellyfin;
    if (name == "setRating")
        return kind == K::jellyfin || kind == K::emby;
    if (name == "deleteItems")
        return kind == K::audioStation;
    // Operations not named above must return normally for every kind, so a newly added one that
    // throws needs its own branch here.
    return false;
}

// GoogleTest creates a new fixture for each test, so the recorded requests and the factories start
// fresh. Within one test they are shared by all kinds the loop visits.
class ServerInterfaceGuard : public ::testing::Test {
protected:
    // Members are constructed before the constructor body runs, so fakes is ready to be filled
    // here.
    ServerInterfaceGuard() { test::installFakeServerApis(fakes); }

    // The record's single host is the fake server's own address, so whatever the API sends ends up
    // in server.requests().
    ServerConfigPtr recordOf(MusicServerType kind)
    {
        NewServerConfigOptions options;
        options.username = QStringLiteral("u");
        return newServerConfig({}, {HostInfo{server.url("/"), true, false, std::nullopt}}, kind, options);
    }

    // Keeps the order of arrival and drops the leading slash, so a request for /getSongs is listed
    // as getSongs and can be compared with an operation name. Positions in this list are also
    // positions in server.requests().
    QStringList sentPaths() const
    {
        QStringList paths;
        for (const auto& request : server.requests())
            paths.append(request.path.mid(1));
        return paths;
    }

    test::FakeHttpServer server;
    ServerApiFactories fakes;
};

} // namespace

TEST_F(ServerInterfaceGuard, NoRequestReachesTheServerWhileNoLineIsChosen)
{
    // Any request that did get through would be answered and recorded, so it would show up in the
    // count below.
    server.setFallback([](const test::RecordedRequest&) { return test::FakeReply::text("ok"); });
    for (const MusicServerType kind : kAllServerTypes) {
        auto config = recordOf(kind);
        MusicServerApi& api = serverApi(*config, fakes, {});
        // The starting state the test depends on: a new API has no line chosen. If that fails, the
        // remaining checks would mean nothing, so the test stops.
        ASSERT_FALSE(api.lineChosen());
        for (const GuardedOperation& operation : guardedOperations()) {
            const std::string label = serverTypeName(kind).toStdString() + " " + operation.name;
            // The throw is expected even with no line chosen, so the missing line must not turn it
            // into an empty answer.
            if (throwsUnimplemented(operation.name, kind))
                EXPECT_THROW(operation.answersEmpty(api), UnimplementedOperationError) << label;
            else
                EXPECT_TRUE(operation.answersEmpty(api)) << label;
        }
        // Requests are not cleared between kinds, so the count is cumulative. One leaked request
        // also fails the kinds after it; the first kind reported is the one that sent it.
        EXPECT_EQ(server.requests().size(), 0) << serverTypeName(kind).toStdString();
    }
}

TEST_F(ServerInterfaceGuard, WithALineChosenEachKindSendsItsOwnOperations)
{
    server.setFallback([](const test::RecordedRequest&) { return test::FakeReply::text("ok"); });
    for (const MusicServerType kind : kAllServerTypes) {
        // Each kind is compared with its own list, so requests left from the previous kind would
        // shift every position.
        server.clearRequests();
        auto config = recordOf(kind);
        MusicServerApi& api = serverApi(*config, fakes, {});
        api.setLineChosen(true);
        QStringList expected;
        for (const GuardedOperation& operation : guardedOperations()) {
            const std::string label = serverTypeName(kind).toStdString() + " " + operation.name;
            if (throwsUnimplemented(operation.name, kind)) {
                EXPECT_THROW(operation.answersEmpty(api), UnimplementedOperationError) << label;
                // Nothing is added to the expected paths, so an operation that sent a request
                // before throwing would fail the final comparison.
                continue;
            }
            // An entry without a shared behaviour has to be sent by every kind. One with a shared
            // behaviour is sent under its own name only where the kind implements it.
            const bool own = !operation.sharedBehaviour || api.implements(*operation.sharedBehaviour);
            // Called even when the kind does not implement it, because the shared behaviour may
            // send a request through another operation.
            const bool empty = operation.answersEmpty(api);
            if (own) {
                EXPECT_FALSE(empty && QString::fromLatin1(operation.name) != "scrobble") << label;
                expected.append(QString::fromLatin1(operation.name));
            }
        }
        // Taken after all operations have run. The expected list is then completed: a kind without
        // getAlbumArtists sends getArtists instead, and that second getArtists belongs right
        // before getPlaylists, where the table places getAlbumArtists.
        QStringList sent = sentPaths();
        // Shared behaviours that send through another operation.
        if (!api.implements(ServerOperation::getAlbumArtists))
            expected.insert(expected.indexOf("getPlaylists"), "getArtists");
        // On these two kinds star and unstar are sent as setRating. Together with the operation's
        // own call that makes three setRating requests in a row, directly before createPlaylist.
        if (kind == MusicServerType::audioStation || kind == MusicServerType::plex) {
            // Starring sends the rating 10 on Plex and 5 on Audio Station; unstarring sends 0 on
            // both.
            const QString star = kind == MusicServerType::plex ? "10" : "5";
            const int at = expected.indexOf("createPlaylist");
            expected.insert(at, "setRating");
            expected.insert(at + 1, "setRating");
            // The first setRating is the plain call with rating 3, so the one after it comes from
            // star and the last one from unstar.
            EXPECT_EQ(server.requests().at(sent.indexOf("setRating") + 1).query.queryItemValue("rating"), star);
            EXPECT_EQ(server.requests().at(sent.lastIndexOf("setRating")).query.queryItemValue("rating"), "0");
        }
        EXPECT_EQ(sent, expected) << serverTypeName(kind).toStdString();
    }
}

TEST_F(ServerInterfaceGuard, PlexRatesTheFirstGivenItemWhenStarring)
{
    server.setFallback([](const test::RecordedRequest&) { return test::FakeReply::text("ok"); });
    auto config = recordOf(MusicServerType::plex);
    MusicServerApi& api = serverApi(*config, fakes, {});
    api.setLineChosen(true);
    // With no first id given, the next one present is rated: al is used and ar is ignored.
    EXPECT_TRUE(awaitTask(api.star(ItemTarget{std::nullopt, ItemId(QStringLiteral("al")), ItemId(QStringLiteral("ar"))})));
    // Starring must produce exactly one request; the stop on failure also keeps first() from being
    // called on an empty list.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().query.queryItemValue("id"), "al");

    // Both records point at the same server and the requests are not cleared, so the Audio Station
    // check reads the last request.
    auto station = recordOf(MusicServerType::audioStation);
    MusicServerApi& stationApi = serverApi(*station, fakes, {});
    stationApi.setLineChosen(true);
    // With two ids present the earlier one wins, so s is rated and al is not.
    EXPECT_TRUE(awaitTask(stationApi.unstar(ItemTarget{ItemId(QStringLiteral("s")), ItemId(QStringLiteral("al")), std::nullopt})));
    EXPECT_EQ(server.requests().last().query.queryItemValue("id"), "s");
}

TEST(ServerInterface, SectionAndHostCheckPerKind)
{
    ServerApiFactories fakes;
    test::installFakeServerApis(fakes);
    // Paths are given without a leading slash, and the Audio Station entry carries its query text
    // inside the path. An empty path means the kind adds nothing to the host address.
    const std::pair<MusicServerType, const char*> checks[] = {
        {MusicServerType::subsonic, "rest/ping"},
        {MusicServerType::navidrome, ""},
        {MusicServerType::jellyfin, "System/Ping"},
        {MusicServerType::emby, "System/Ping"},
        {MusicServerType::audioStation, "webman/pingpong.cgi?quickconnect=true"},
        {MusicServerType::plex, ""},
    };
    for (const auto& [kind, path] : checks) {
        NewServerConfigOptions options;
        options.username = QStringLiteral("u");
        // No hosts are needed, since the request is only described here and not sent.
        auto config = newServerConfig({}, {}, kind, options);
        EXPECT_EQ(serverApi(*config, fakes, {}).hostCheckRequest().path, path);
    }
}
