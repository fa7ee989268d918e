/*
 * Follows a station session through its life: login with or without a one-time code, renewal after
 * it is lost, pings, and the choice of an address. The tests share the credentials in the records
 * with the client, so they can set a code there and read back the tokens that a login stored. Time
 * comes from a fake clock, except in the QuickConnect tests at the end. Logins are counted in two
 * ways: the fake's login count covers successful ones, while the request log shows refused
 * attempts too and can be emptied.
 */
#include "tests/server/audio_station/AudioStationFixture.h"


#include "fakes/UnreachableAddress.h"

using namespace vantelo;
using namespace vantelo::test;
using namespace std::chrono_literals;

namespace {

// There is no login in SetUp, since several tests must prepare the station before the first one.
class StationSession : public StationClientTest {};

QList<RecordedRequest> loginsTo(const FakeAudioStationServer& server)
{
    return server.callsOf(QStringLiteral("SYNO.API.Auth"), QStringLiteral("login"));
}

} // namespace

TEST_F(StationSession, LoginKeepsTheSessionAndOnlyTheCookieAuthenticatesAfterIt)
{
    ASSERT_TRUE(awaitTask(api->login()));
    // A reference, so it shows what the login wrote into the records.
    const ServerCredentials& user = records.credentials();
    ASSERT_TRUE(user.audioStationToken);
    EXPECT_EQ(user.audioStationToken->sid, server.lastSid());
    EXPECT_TRUE(user.audioStationToken->did) << "the device token is asked for and kept";
    EXPECT_EQ(user.cookies, QStringLiteral("id=") + server.lastSid() + QStringLiteral(";did=")
                                + *user.audioStationToken->did + u';');
    // The fake clock stands still between login and check, so the 600 seconds can be compared
    // exactly.
    EXPECT_EQ(api->sessionExpiry(), clock->now().addSecs(600));
    EXPECT_TRUE(api->lineChosen());

    const RecordedRequest login = loginsTo(server).first();
    EXPECT_EQ(login.method, "POST");
    EXPECT_FALSE(login.query.hasQueryItem(QStringLiteral("passwd"))) << "the password travels in the body only";
    EXPECT_EQ(param(login, "passwd"), QStringLiteral("s3cret"));
    EXPECT_EQ(param(login, "version"), QStringLiteral("6"));

    server.clearRequests();
    // The default page holds 20 of the library's 24 songs.
    ASSERT_EQ(awaitTask(api->getSongs(SongsQuery{})).items.size(), 20);
    for (const RecordedRequest& request : server.requests()) {
        // Body and query are searched together, so the password is found wherever it might be
        // sent. The session id must be in the cookie of each request.
        const QString everything = QString::fromUtf8(request.body) + request.query.toString();
        EXPECT_FALSE(everything.contains(QStringLiteral("passwd")) || everything.contains(QStringLiteral("s3cret")));
        EXPECT_TRUE(request.header("cookie").contains(server.lastSid().toUtf8()));
    }
    EXPECT_EQ(server.requestsTo(QStringLiteral("/webapi/query.cgi")).size(), 0) << "the paths were asked once, at login";
}

TEST_F(StationSession, OneTimeCodeWithTheStationsTokenThenTheDeviceIdInstead)
{
    server.requireOneTimeCode(QStringLiteral("ann"), QStringLiteral("135790"));
    const HttpError needsCode = failureOf(api->login());
    ASSERT_TRUE(needsCode.error());
    EXPECT_EQ(needsCode.error()->type(), MSExceptionType::twoFactorRequired);
    ASSERT_TRUE(records.credentials().token) << "the pending token is kept";
    // Copied now, because the successful login below clears the token.
    const QString pending = *records.credentials().token;

    records.credentials().otpCode = QStringLiteral("000000");
    const HttpError wrongCode = failureOf(api->login());
    ASSERT_TRUE(wrongCode.error());
    EXPECT_EQ(wrongCode.error()->code(), QStringLiteral("SU_404"));

    records.credentials().otpCode = QStringLiteral("135790");
    ASSERT_TRUE(awaitTask(api->login()));
    const RecordedRequest withCode = loginsTo(server).last();
    // With a code, the pending token takes the place of the password in "passwd".
    EXPECT_EQ(param(withCode, "passwd"), pending);
    EXPECT_EQ(param(withCode, "otp_code"), QStringLiteral("135790"));
    EXPECT_FALSE(records.credentials().token) << "a successful login clears the token";
    ASSERT_TRUE(records.credentials().audioStationToken->did);
    const QString device = *records.credentials().audioStationToken->did;

    // Expiring the tokens ends the session but not the client's device id. The next login sends
    // that id with the real password and needs no code.
    server.expireTokens();
    ASSERT_TRUE(awaitTask(api->login()));
    const RecordedRequest later = loginsTo(server).last();
    EXPECT_FALSE(later.params().hasQueryItem(QStringLiteral("otp_code")));
    EXPECT_EQ(param(later, "device_id"), device);
    EXPECT_EQ(param(later, "passwd"), QStringLiteral("s3cret"));
    // Four attempts were made in this test, but the one without a code and the one with the wrong
    // code do not count.
    EXPECT_EQ(server.loginCount(), 2);
}

TEST_F(StationSession, BareCodeRefusalKeepsThePassword)
{
    server.requireOneTimeCode(QStringLiteral("ann"), QStringLiteral("135790"));
    // The station now asks for a code without handing out a token. With none stored, the second
    // attempt must send the password itself along with the code.
    server.refuseCodeBare(true);
    const HttpError needsCode = failureOf(api->login());
    ASSERT_TRUE(needsCode.error());
    EXPECT_EQ(needsCode.error()->type(), MSExceptionType::twoFactorRequired);
    EXPECT_FALSE(records.credentials().token);

    records.credentials().otpCode = QStringLiteral("135790");
    EXPECT_TRUE(awaitTask(api->login()));
    EXPECT_EQ(param(loginsTo(server).last(), "passwd"), QStringLiteral("s3cret"));
}

TEST_F(StationSession, DeviceTokenOfLaterAuthVersionsIsRead)
{
    // Version 7 replies name it "device_id".
    server.interceptNext(QStringLiteral("/webapi/auth.cgi"),
                         FakeAudioStationServer::success(nlohmann::ordered_json{{"sid", "s-7"}, {"device_id", "dev-7"}})
                             .withHeader("Set-Cookie", "id=s-7; path=/"));
    // The stored field is the same "did" as for other versions, so later logins need not know
    // which name the reply used.
    ASSERT_TRUE(awaitTask(api->login()));
    EXPECT_EQ(records.credentials().audioStationToken->did, QStringLiteral("dev-7"));
}

TEST_F(StationSession, IdleSessionEndsAndTheCallIsRepeatedAfterOneLogin)
{
    server.setIdleTimeout(15min);
    logIn();
    // 16 minutes is past the station's idle limit and also past the client's 600 seconds. The song
    // request is still sent first, and its refusal brings on the login and the repeat.
    clock->advance(16min);
    const PagedResult<Song> page = awaitTask(api->getSongs(SongsQuery{}));
    EXPECT_EQ(page.items.size(), 20);
    EXPECT_EQ(server.loginCount(), 2);
    EXPECT_EQ(calls("SYNO.AudioStation.Song", "list").size(), 2) << "refused with 119, then repeated";
}

TEST_F(StationSession, TwoCallsMeetingALostSessionShareOneLogin)
{
    logIn();
    server.expireTokens();
    // A QCoro task starts running when it is called, so both requests are under way with the lost
    // session before either is awaited.
    QCoro::Task<PagedResult<Song>> first = api->getSongs(SongsQuery{});
    SongsQuery later;
    later.page = 2;
    QCoro::Task<PagedResult<Song>> second = api->getSongs(later);
    EXPECT_EQ(awaitTask(std::move(first)).items.size(), 20);
    // Page 2 holds the remaining 24 - 20 = 4 songs.
    EXPECT_EQ(awaitTask(std::move(second)).items.size(), 4);
    // One login from logIn() and one shared renewal; a renewal for each call would make 3.
    EXPECT_EQ(server.loginCount(), 2);
}

TEST_F(StationSession, NoPermissionIsNotRenewed)
{
    logIn();
    // Error 105 means that a new session would not help, so it goes straight to the caller, unlike
    // 119, and the login count stays at 1.
    server.interceptNext(QStringLiteral("/webapi/AudioStation/song.cgi"), FakeAudioStationServer::failure(105));
    const HttpError refused = failureOf(api->getSongs(SongsQuery{}));
    ASSERT_TRUE(refused.error());
    EXPECT_EQ(refused.error()->code(), QStringLiteral("SU_105"));
    EXPECT_EQ(refused.message(), QStringLiteral("unknown error"));
    EXPECT_EQ(server.loginCount(), 1);

    server.interceptNext(QStringLiteral("/webapi/AudioStation/song.cgi"), FakeReply::text("<html>busy</html>", "text/html"));
    // A reply that is not JSON becomes a parse error and not an empty page.
    const HttpError unreadable = failureOf(api->getSongs(SongsQuery{}));
    ASSERT_TRUE(unreadable.error());
    EXPECT_EQ(unreadable.error()->type(), MSExceptionType::responseParseError);
}

TEST_F(StationSession, PingKeepsTheSessionForSixHundredSecondsThenLogsIn)
{
    logIn();
    // One second before the 600 seconds are over, a ping still goes to the station.
    clock->advance(599s);
    EXPECT_TRUE(awaitTask(api->ping()));
    EXPECT_EQ(server.loginCount(), 1);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/webman/pingpong.cgi")).size(), 1);
    EXPECT_EQ(api->sessionExpiry(), clock->now().addSecs(1)) << "a ping does not extend the session";

    // Now 601 seconds after login. The expired session makes ping() log in again in place of
    // calling the ping address, whose count stays at 1.
    clock->advance(2s);
    EXPECT_TRUE(awaitTask(api->ping()));
    EXPECT_EQ(server.loginCount(), 2);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/webman/pingpong.cgi")).size(), 1);
}

TEST_F(StationSession, ConnectionFailureChoosesTheLineAgainAndTriesOnce)
{
    RefusingAddress dead;
    // The client reads the hosts from this shared config at login, so changing them after its
    // construction works. The dead address comes first and must fail before the second one is
    // used.
    records.config->hosts = {HostInfo{dead.url().toString(), true, false, std::nullopt},
                             HostInfo{server.hostUrl(), true, false, std::nullopt}};
    EXPECT_TRUE(awaitTask(api->login()));
    EXPECT_EQ(api->baseUrl(), server.hostUrl());
    EXPECT_EQ(loginsTo(server).size(), 1);

    // With one address there is no other line: the failure is the caller's.
    records.config->hosts = {HostInfo{dead.url().toString(), true, false, std::nullopt}};
    const HttpError failed = failureOf(api->login());
    EXPECT_TRUE(failed.isNetworkFailure());
}

TEST_F(StationSession, UnlistedApiGivesTheEmptyResultWithoutARequest)
{
    // The station's API list names only login and songs. It must be in place before logIn(),
    // because the client asks for the list during login.
    nlohmann::ordered_json apis = {{"SYNO.API.Auth", {{"path", "auth.cgi"}}},
                                   {"SYNO.AudioStation.Song", {{"path", "AudioStation/song.cgi"}}}};
    server.interceptNext(QStringLiteral("/webapi/query.cgi"), FakeAudioStationServer::success(apis));
    logIn();
    EXPECT_TRUE(awaitTask(api->getGenres()).isEmpty());
    // A change to an unlisted API reports failure, while a listing from one is empty.
    EXPECT_FALSE(awaitTask(api->updatePlaylist(PlaylistUpdate{QStringLiteral("p"), QStringLiteral("new")})));
    EXPECT_EQ(awaitTask(api->getSongs(SongsQuery{})).items.size(), 20);
    EXPECT_EQ(server.requests().size(), 1) << "only the listed API was called";
}

namespace {

// A station known only by its QuickConnect id. On the real clock: the line
// race leaves the losing lines' checks to finish after the test.
class StationQuickConnect : public ::testing::Test {
protected:
    // The members are already built when this body runs. Clearing the hosts leaves the
    // QuickConnect id as the one way to find the station.
    StationQuickConnect()
    {
        server.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        records.config->hosts.clear();
        records.credentials().qcId = QStringLiteral("my-nas");
    }

    // The order of the members matters: http needs the directory's address, records needs the
    // server's, and api needs both records and http. They are destroyed in reverse, so the client
    // goes before the fakes it talks to.
    FakeQuickConnectService directory;
    FakeAudioStationServer server;
    // The station's clients ask the fake directory.
    ServerHttpClients http = [this] {
        ServerHttpClients clients = createServerHttpClients({}, {});
        clients.quickConnectDirectory = directory.baseUrl();
        return clients;
    }();
    TestServerRecords records = makeTestServer(MusicServerType::audioStation, QUrl(server.hostUrl()), stationUser());
    std::unique_ptr<AudioStationApi> api = std::make_unique<AudioStationApi>(*records.config, http);
};

} // namespace

TEST_F(StationQuickConnect, FirstLoginResolvesTheAddressesFirst)
{
    // Ties the id to the fake station's port. The login then fills the empty host list before its
    // single login request.
    directory.registerServer(QStringLiteral("my-nas"), server.http().port());
    EXPECT_TRUE(awaitTask(api->login()));
    EXPECT_FALSE(records.config->hosts.isEmpty());
    EXPECT_EQ(loginsTo(server).size(), 1);
}

TEST_F(StationQuickConnect, FailingResolutionSendsNothingToTheStation)
{
    // The id was never registered, so the directory is asked but finds no address. The login
    // returns false, and no request reaches the station.
    EXPECT_FALSE(awaitTask(api->login()));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(directory.requests().isEmpty());
}
