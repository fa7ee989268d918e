/*
 * Exercises the connection side of the Emby and Jellyfin client: login, token renewal, choice of
 * host, libraries, cover addresses and server status. Each test runs once per server kind against
 * the fixture's fake server, and isEmby picks the expected value where the kinds differ. Calls go
 * through api; their effects are checked in records, which holds credentials and configuration,
 * and in the requests and logins the server counted.
 */
#include "tests/server/emby_jellyfin/MediaBrowserFixture.h"

#include "fakes/UnreachableAddress.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

// The empty subclass gives these tests a suite name of their own, which the instantiation below
// uses to run them for both kinds.
class MediaBrowserConnection : public MediaBrowserClientTest {};

INSTANTIATE_TEST_SUITE_P(Kinds, MediaBrowserConnection,
                         ::testing::Values(MusicServerType::emby, MusicServerType::jellyfin), kindName);

} // namespace

TEST_P(MediaBrowserConnection, LoginKeepsTokenUserAndAvatarAndSavesOnce)
{
    ASSERT_TRUE(awaitTask(api->login()));
    EXPECT_EQ(records.credentials().token, server->lastToken());
    EXPECT_EQ(records.credentials().userId, server->userIdOf(QStringLiteral("alice")));
    EXPECT_EQ(records.credentials().avatar, QStringLiteral("avatar-tag"));
    EXPECT_TRUE(api->lineChosen());
    // Token, user id, avatar and chosen line are reported as one change, not one each.
    EXPECT_EQ(changes, 1);
    // The password travels in the login body only.
    const RecordedRequest login = calls("POST", QStringLiteral("/Users/AuthenticateByName")).value(0);
    EXPECT_TRUE(login.body.contains("\"Pw\":\"s3cret\""));
    EXPECT_FALSE(login.query.toString().contains(QStringLiteral("s3cret")));
}

TEST_P(MediaBrowserConnection, RefusedLoginIsPassedOnAndStoresNothing)
{
    // Changed before any login, so that a token found afterwards could only come from the refused
    // attempt.
    records.credentials().password = QStringLiteral("wrong");
    const HttpError error = failureOf(api->login());
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_FALSE(records.credentials().token.has_value());
    EXPECT_FALSE(api->lineChosen());
    EXPECT_EQ(changes, 0);
}

TEST_P(MediaBrowserConnection, RequestsRefusedTogetherShareOneRenewal)
{
    logIn();
    server->expireTokens();
    SongsQuery first;
    SongsQuery second;
    second.page = 3;
    second.pageSize = 10;
    // QCoro tasks start when called, so both requests are under way before either is awaited and
    // both meet the expired token. The second refusal must join the renewal already running
    // instead of logging in again.
    QCoro::Task<PagedResult<Song>> a = api->getSongs(first);
    QCoro::Task<PagedResult<Song>> b = api->getSongs(second);
    const PagedResult<Song> pageA = awaitTask(std::move(a));
    const PagedResult<Song> pageB = awaitTask(std::move(b));
    EXPECT_EQ(pageA.items.size(), 20);
    // Page 3 with 10 to a page starts after 20 songs; the library has 24, so 4 remain.
    EXPECT_EQ(pageB.items.size(), 4);
    EXPECT_EQ(server->loginCount(), 2) << "the first login and one renewal";
    EXPECT_EQ(records.credentials().token, server->lastToken());
}

TEST_P(MediaBrowserConnection, LibrariesAreTheMusicViewsOfTheKind)
{
    ASSERT_TRUE(awaitTask(api->login()));
    server->views() = {{QStringLiteral("v1"), QStringLiteral("Music"), QStringLiteral("music")},
                       {QStringLiteral("v2"), QStringLiteral("Books"), QStringLiteral("audiobooks")},
                       {QStringLiteral("v3"), QStringLiteral("Films"), QStringLiteral("movies")},
                       {QStringLiteral("v4"), QStringLiteral("Mixed"), QString()}};
    const QList<MSSection> sections = awaitTask(api->getMusicLibraries(true));
    QStringList keys;
    for (const MSSection& section : sections) {
        keys << section.key;
        EXPECT_FALSE(section.refreshing);
    }
    // Emby counts the audiobooks view as music too, Jellyfin the music view alone. The view
    // without a type is left out for both.
    EXPECT_EQ(keys, isEmby() ? QStringList({"v1", "v2"}) : QStringList({"v1"}));
    ASSERT_TRUE(records.config->sections.has_value());
    EXPECT_EQ(*records.config->sections, sections);

    // Without music views the known sections stay.
    server->views() = {{QStringLiteral("v3"), QStringLiteral("Films"), QStringLiteral("movies")}};
    // Passing true asks the server even though sections are known. The caller gets the empty
    // answer, but it does not replace the stored list.
    EXPECT_TRUE(awaitTask(api->getMusicLibraries(true)).isEmpty());
    EXPECT_EQ(*records.config->sections, sections);
    // Known sections are not asked again.
    server->clearRequests();
    EXPECT_EQ(awaitTask(api->getMusicLibraries()), sections);
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_P(MediaBrowserConnection, CoverAddressesFollowTheTag)
{
    const QString base = server->hostUrl();
    struct Case {
        QString itemId;
        std::optional<QString> tag;
        std::optional<QString> expected;
    };
    // A tag with a comma brings its own item id: abc,123 leads to item abc with tag 123, not to
    // item x. Without a tag the query is left off, and without an item id there is no address,
    // even if a tag is given.
    const Case cases[] = {
        {QStringLiteral("x"), QStringLiteral("abc,123"), base + QStringLiteral("Items/abc/Images/Primary?tag=123")},
        {QStringLiteral("x"), QStringLiteral("t1"), base + QStringLiteral("Items/x/Images/Primary?tag=t1")},
        {QStringLiteral("x"), std::nullopt, base + QStringLiteral("Items/x/Images/Primary")},
        {QString(), QStringLiteral("t1"), std::nullopt},
    };
    for (const Case& c : cases) {
        CoverArtRequest request;
        request.itemId = ItemId(c.itemId);
        request.coverId = c.tag;
        EXPECT_EQ(api->coverArtUrl(request), c.expected) << c.tag.value_or(QStringLiteral("-")).toStdString();
    }
}

TEST_P(MediaBrowserConnection, StatusCountsSongsAndReadsTheScanOnlyForAdministrators)
{
    logIn();
    const MusicServerInfo info = awaitTask(api->getServerStatus());
    EXPECT_EQ(info.type, isEmby() ? QStringLiteral("Emby") : QStringLiteral("Jellyfin"));
    EXPECT_EQ(info.serverVersion, isEmby() ? QStringLiteral("4.8.10.0") : QStringLiteral("10.9.11"));
    ASSERT_TRUE(info.scanStatus.has_value());
    EXPECT_EQ(info.scanStatus->count, 24);
    // The refused task list costs only the scanning flag; the status call still succeeds with
    // version and song count.
    EXPECT_FALSE(info.scanStatus->scanning) << "alice may not read the tasks (403)";
    EXPECT_EQ(records.config->info, info);

    // The user is switched before the library is set up again and the login made, so the status
    // below is read with administrator rights.
    user = QStringLiteral("root");
    useLibrary(FakeSubsonicLibrary::generated(3, 2, 4));
    logIn();
    server->library().scanning = true;
    const MusicServerInfo admin = awaitTask(api->getServerStatus());
    EXPECT_TRUE(admin.scanStatus->scanning);
    EXPECT_EQ(admin.scanStatus->lastScan, QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
}

TEST_P(MediaBrowserConnection, LoginOnARefusingLineChoosesAnotherAndTriesOnce)
{
    RefusingAddress dead;
    HostInfo deadHost;
    deadHost.url = dead.url().toString();
    if (!deadHost.url.endsWith(u'/'))
        deadHost.url += u'/';
    // Goes in front, so the dead address has index 0, where the login starts, and the working one
    // moves to index 1.
    records.config->hosts.prepend(deadHost);
    api->currentHostIndex = 0;
    EXPECT_TRUE(awaitTask(api->login()));
    EXPECT_EQ(api->currentHostIndex, 1);
    EXPECT_TRUE(api->lineChosen());
    // The first attempt never reached the fake server, so it counts just the second.
    EXPECT_EQ(server->loginCount(), 1);

    // With one address a failure is passed on.
    records.config->hosts = {deadHost};
    api->currentHostIndex = 0;
    EXPECT_TRUE(failureOf(api->login()).isNetworkFailure());
}
