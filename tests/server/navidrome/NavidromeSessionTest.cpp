/*
 * Follows the login token through its life: obtaining it, keeping it alive, renewing it, and calls
 * made without one. No login happens during setup here, so a test that needs a token logs in
 * itself. Time is moved by hand with clock->advance, and the server's login count together with
 * the recorded requests shows whether the client reused its token, renewed it or sent nothing.
 */
#include "tests/server/navidrome/NavidromeFixture.h"

using namespace vantelo;
using namespace vantelo::test;
using namespace std::chrono_literals;

namespace {

class NavidromeSession : public NavidromeClientTest {};

} // namespace

TEST_F(NavidromeSession, LoginKeepsTheTokenAndRenewsItThirtyMinutesLater)
{
    ASSERT_TRUE(awaitTask(api->login()));
    const auto& token = records.credentials().navidromeToken;
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(token->token, server.lastToken());
    // Login also settles the line; until then, calls send nothing, as the last test shows.
    EXPECT_TRUE(api->lineChosen());
    EXPECT_EQ(api->tokenExpiresAt(), clock->now().addSecs(30 * 60));

    clock->advance(29min);
    EXPECT_TRUE(awaitTask(api->ping()));
    EXPECT_EQ(server.loginCount(), 1);
    EXPECT_EQ(calls("GET", QStringLiteral("/api/keepalive/keepalive")).size(), 1);

    // Exactly 30 minutes already counts as expired. The ping at 29 minutes did not extend the
    // token, or this one would be a keepalive too.
    clock->advance(1min);
    EXPECT_TRUE(awaitTask(api->ping()));
    EXPECT_EQ(server.loginCount(), 2) << "the ping at 30 minutes logs in instead";
    EXPECT_EQ(calls("GET", QStringLiteral("/api/keepalive/keepalive")).size(), 1);
    EXPECT_EQ(records.credentials().navidromeToken->token, server.lastToken());
}

TEST_F(NavidromeSession, PingWithoutTokenLogsIn)
{
    EXPECT_TRUE(awaitTask(api->ping()));
    EXPECT_EQ(server.loginCount(), 1);
    EXPECT_TRUE(calls("GET", QStringLiteral("/api/keepalive/keepalive")).isEmpty());
}

TEST_F(NavidromeSession, RefusedLoginsCarryTheirErrorRecord)
{
    struct Case {
        const char* name;
        std::optional<FakeReply> scripted; // none: the server's own refusal of a wrong password
        MSExceptionType type;
        QString code;
        QString message;
    };
    const Case cases[] = {
        {"wrong password", std::nullopt, MSExceptionType::invalidUsernameOrPassword, QStringLiteral("CU_0002"),
         QStringLiteral("Invalid username or password")},
        {"error body", FakeMusicServer::jsonReply({{"error", "database is locked"}}, 500), MSExceptionType::unknown,
         QStringLiteral("SU_0001"), QStringLiteral("database is locked")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scripted case uses the right password, so the refusal can only come from the
        // scripted reply.
        records.credentials().password = c.scripted ? QStringLiteral("s3cret") : QStringLiteral("wrong");
        if (c.scripted)
            server.interceptNext(QStringLiteral("/auth/login"), *c.scripted);
        const HttpError error = failureOf(api->login());
        ASSERT_TRUE(error.error().has_value());
        EXPECT_EQ(error.error()->type(), c.type);
        EXPECT_EQ(error.error()->code(), c.code);
        EXPECT_EQ(error.message(), c.message);
        EXPECT_FALSE(records.credentials().navidromeToken.has_value());
    }
}

TEST_F(NavidromeSession, TwoRequestsRefusedTogetherShareOneLogin)
{
    ASSERT_TRUE(awaitTask(api->login()));
    // Only the server drops the token; the client still holds it as valid, so both requests go out
    // and are refused.
    server.expireTokens();
    SongsQuery first;
    SongsQuery second;
    second.page = 3;
    second.pageSize = 10;
    // QCoro tasks start running when called, so both requests are under way before either is
    // awaited.
    QCoro::Task<PagedResult<Song>> a = api->getSongs(first);
    QCoro::Task<PagedResult<Song>> b = api->getSongs(second);
    const PagedResult<Song> pageA = awaitTask(std::move(a));
    const PagedResult<Song> pageB = awaitTask(std::move(b));
    EXPECT_EQ(pageA.items.size(), 20);
    EXPECT_EQ(pageB.items.size(), 4);
    // One login at the start plus one renewal shared by both; separate renewals would make three.
    EXPECT_EQ(server.loginCount(), 2);
    EXPECT_EQ(records.credentials().navidromeToken->token, server.lastToken());
}

TEST_F(NavidromeSession, AShortServerSessionIsRenewedOnceWhenItRunsOut)
{
    // The server's 10 minutes are shorter than the client's 30, so the client learns of the expiry
    // only from a refusal.
    server.setSessionTimeout(10min);
    ASSERT_TRUE(awaitTask(api->login()));
    clock->advance(9min);
    EXPECT_EQ(awaitTask(api->getAlbums(AlbumsQuery{})).items.size(), 6);
    EXPECT_EQ(server.loginCount(), 1);

    // Now 11 minutes after login, past the server's limit.
    clock->advance(2min);
    SongsQuery songs;
    songs.pageSize = 5;
    EXPECT_EQ(awaitTask(api->getSongs(songs)).items.size(), 5);
    EXPECT_EQ(awaitTask(api->getAlbums(AlbumsQuery{})).items.size(), 6);
    EXPECT_EQ(server.loginCount(), 2) << "one renewal, then the new token serves";
    EXPECT_EQ(calls("GET", QStringLiteral("/api/song")).size(), 2) << "the refused request is repeated once";
}

TEST_F(NavidromeSession, WithoutALineNothingIsSent)
{
    // Without a line, reads give empty results and edits give false; nothing throws.
    EXPECT_TRUE(awaitTask(api->getSongs(SongsQuery{})).items.isEmpty());
    EXPECT_FALSE(awaitTask(api->updatePlaylist(PlaylistUpdate{QStringLiteral("pl"), QStringLiteral("x")})));
    const MusicServerInfo info = awaitTask(api->getServerStatus());
    ASSERT_TRUE(info.scanStatus.has_value());
    // The scan status is still filled in, with a count of 0, so callers find a value even here.
    EXPECT_EQ(info.scanStatus->count, 0);
    EXPECT_TRUE(awaitTask(api->listRadioStations()).items.isEmpty());
    EXPECT_FALSE(awaitTask(api->deleteItems({QStringLiteral("s1")})));
    EXPECT_TRUE(server.requests().isEmpty());
}
