/*
 * Runs the Plex client against a fake account and a fake media server, and checks both what the
 * client stores or reports and which requests reached the account. A first login signs in, lists
 * the account's resources and ends in an error that asks for a server; a ping then finds the line
 * to it. Later logins reuse the stored choice. The last test needs neither server: it hands
 * plexConnectionUrls hand-built connections and compares the ordered address lists.
 */
#include "tests/server/plex/PlexFixture.h"

#include <nlohmann/json.hpp>

using namespace vantelo;
using namespace vantelo::test;

namespace {

class PlexSignIn : public PlexClientTest {};

// Parsing makes the comparison independent of the order of the fields in the text. A body that
// isn't JSON throws and so fails the test.
nlohmann::json bodyOf(const RecordedRequest& request)
{
    return nlohmann::json::parse(request.body.begin(), request.body.end());
}

} // namespace

TEST_F(PlexSignIn, FirstLoginOffersTheAccountsServersThenTheChosenOneIsConnected)
{
    // The phone's list has no "server" entry, so it must be missing from the offer. Attic's
    // "client,server" shows that the entry is looked for inside the list, not compared with the
    // whole text.
    account.addResource(FakePlexResource{QStringLiteral("Phone"), QStringLiteral("player,pubsub-player"), true,
                                         QStringLiteral("phone-1"), {}});
    account.addResource(FakePlexResource{QStringLiteral("Attic"), QStringLiteral("client,server"), false,
                                         QStringLiteral("attic-1"), {}});

    // The credentials are right and the login still ends in an error, since a server has to be
    // chosen first. Token, user and server list are already stored by then, as the checks below
    // show.
    const HttpError choice = failureOf(api->login());
    ASSERT_TRUE(choice.error());
    EXPECT_EQ(choice.error()->type(), MSExceptionType::pleaseSelectPlexServer);
    EXPECT_EQ(choice.message(), QStringLiteral("Please select the Plex server to connect"));

    // The reference is taken before the ping and read again after it, so the ping has to fill the
    // hosts of this same object.
    const ServerConfig& config = *records.config;
    ASSERT_TRUE(config.plexResources);
    QStringList offered;
    for (const PlexResource& resource : *config.plexResources)
        offered << resource.name;
    EXPECT_EQ(offered, (QStringList{"Den", "Attic"})) << "servers only, in reply order";
    EXPECT_EQ(config.selectedPlexResourceName, QStringLiteral("Den")) << "the first one preselected";
    EXPECT_EQ(records.credentials().token, account.lastToken());
    EXPECT_EQ(records.credentials().avatar, QStringLiteral("https://plex.example.invalid/users/a1b2c3/avatar"));
    ASSERT_TRUE(api->user());
    EXPECT_EQ(api->user()->username, QStringLiteral("ann"));
    // A preselected server is not yet a chosen line; that comes with the ping below.
    EXPECT_FALSE(api->lineChosen());

    const auto signIns = account.requestsTo(QStringLiteral("/api/v2/users/signin"));
    ASSERT_EQ(signIns.size(), 1);
    // The body is compared whole, so an extra field, such as a verification code nobody asked for,
    // would fail here.
    EXPECT_EQ(bodyOf(signIns.first()),
              (nlohmann::json{{"login", "ann"}, {"password", "s3cret"}, {"rememberMe", true}}));
    const auto listings = account.requestsTo(QStringLiteral("/api/v2/resources"));
    ASSERT_EQ(listings.size(), 1);
    EXPECT_EQ(param(listings.first(), "includeHttps"), QStringLiteral("1"));
    EXPECT_EQ(param(listings.first(), "includeRelay"), QStringLiteral("1"));

    // The test makes no choice of its own, so the ping connects to the preselected server.
    ASSERT_TRUE(awaitTask(api->ping()));
    EXPECT_TRUE(api->lineChosen());
    ASSERT_EQ(config.hosts.size(), 1) << "the connection's address and its plain form are the same here";
    EXPECT_EQ(config.hosts.at(0).url, media.baseUrl().toString());
    EXPECT_FALSE(config.hosts.at(0).canModify);
    EXPECT_EQ(api->baseUrl(), media.baseUrl().toString());

    // Later logins sign in only.
    EXPECT_TRUE(awaitTask(api->login()));
    EXPECT_EQ(account.requestsTo(QStringLiteral("/api/v2/resources")).size(), 1);
    EXPECT_EQ(account.signInCount(), 2);
}

TEST_F(PlexSignIn, AnAccountWithoutServersCannotLogIn)
{
    // The account starts out with a server ("Den" in the first test), which has to go before the
    // phone is the only resource left.
    account.resources().clear();
    account.addResource(FakePlexResource{QStringLiteral("Phone"), QStringLiteral("player"), true,
                                         QStringLiteral("phone-1"), {}});
    // With nothing to offer, the login returns false instead of asking for a choice, and the
    // server list stays unset rather than empty.
    EXPECT_FALSE(awaitTask(api->login()));
    EXPECT_FALSE(records.config->plexResources);
    EXPECT_FALSE(awaitTask(api->ping()));
}

TEST_F(PlexSignIn, TwoStepAccountsSendTheCodeInTheSignInBody)
{
    account.requireVerificationCode(QStringLiteral("ann"), QStringLiteral("246810"));
    const HttpError needsCode = failureOf(api->login());
    ASSERT_TRUE(needsCode.error());
    EXPECT_EQ(needsCode.error()->type(), MSExceptionType::twoFactorRequired);

    // The code goes into the stored credentials, where the next login picks it up. That login then
    // stops at the server choice like any first one.
    records.credentials().otpCode = QStringLiteral("246810");
    const HttpError choice = failureOf(api->login());
    ASSERT_TRUE(choice.error());
    EXPECT_EQ(choice.error()->type(), MSExceptionType::pleaseSelectPlexServer);
    const auto signIns = account.requestsTo(QStringLiteral("/api/v2/users/signin"));
    ASSERT_EQ(signIns.size(), 2);
    // The default "" turns a missing field into a failed comparison instead of an exception.
    EXPECT_EQ(bodyOf(signIns.last()).value("verificationCode", ""), "246810");
}

TEST_F(PlexSignIn, AWrongPasswordFailsWithoutAskingForServers)
{
    records.credentials().password = QStringLiteral("wrong");
    const HttpError refused = failureOf(api->login());
    EXPECT_EQ(refused.statusCode(), 401);
    // A refused sign-in must end the login there: no listing may follow it.
    EXPECT_TRUE(account.requestsTo(QStringLiteral("/api/v2/resources")).isEmpty());
    EXPECT_FALSE(awaitTask(api->ping())) << "a ping that cannot sign in reports no line";
}

TEST_F(PlexSignIn, AnExpiredTokenIsRenewedOnceAndTheRequestRepeated)
{
    connect();
    account.expireTokens();
    SongsQuery query;
    query.pageSize = 5;
    const PagedResult<Song> songs = awaitTask(api->getSongs(query));
    EXPECT_EQ(songs.items.size(), 5);
    // Two in all: one for the connection and one for the renewal. More would mean that the renewal
    // itself was repeated.
    EXPECT_EQ(account.signInCount(), 2);
    EXPECT_EQ(records.credentials().token, account.lastToken());
}

// ---- connections

namespace {

PlexConnection connectionOf(const char* address, int port, const char* uri, bool local, bool relay)
{
    PlexConnection connection;
    connection.protocol = QStringLiteral("https");
    connection.address = QString::fromLatin1(address);
    connection.port = port;
    connection.uri = QString::fromLatin1(uri);
    connection.local = local;
    connection.relay = relay;
    return connection;
}

} // namespace

TEST(PlexConnections, AddressesAreOrderedLocalRemoteRelayWithPlainHttpOnlyOnTheLocalNetwork)
{
    PlexResource owned;
    owned.owned = true;
    owned.connections = {
        connectionOf("relay.example", 8443, "https://1-2-3-4.abc.plex.direct:8443", false, true),
        connectionOf("203.0.113.9", 32400, "https://203-0-113-9.abc.plex.direct:32400", false, false),
        connectionOf("192.168.1.5", 32400, "https://192-168-1-5.abc.plex.direct:32400", true, false),
        connectionOf("192.168.1.6", 0, "https://192-168-1-6.abc.plex.direct", true, false),
        connectionOf("198.51.100.1", 32400, "http://198.51.100.1:32400", false, false),
        connectionOf("10.0.0.7", 32400, "https://10-0-0-7.abc.plex.direct:32400", true, true),
    };
    EXPECT_EQ(plexConnectionUrls(owned), (QStringList{
                                             "https://192-168-1-5.abc.plex.direct:32400/",
                                             "https://192-168-1-6.abc.plex.direct/",
                                             "http://192.168.1.5:32400/",
                                             "https://203-0-113-9.abc.plex.direct:32400/",
                                             "https://1-2-3-4.abc.plex.direct:8443/",
                                             "https://10-0-0-7.abc.plex.direct:32400/",
                                         }))
        << "relay after remote even when listed first, also when marked local; no plain remote address; "
           "port 0 gives no http form";

    // Only the ownership differs from the case above. The relay marked local drops out with the
    // local addresses, which leaves two of the six.
    PlexResource shared = owned;
    shared.owned = false;
    EXPECT_EQ(plexConnectionUrls(shared), (QStringList{
                                              "https://203-0-113-9.abc.plex.direct:32400/",
                                              "https://1-2-3-4.abc.plex.direct:8443/",
                                          }))
        << "a shared server's local addresses are on its owner's network";
}
