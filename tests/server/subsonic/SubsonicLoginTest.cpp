/*
 * Drives the Subsonic client's login against the fake server and checks it from both ends: the
 * requests the server recorded, and the state left behind in the credentials and the client. A
 * login pings with a token first. If the server refuses that with code 41 or 10, the login pings
 * once more with the password itself and, on success, records that choice in useLegacyAuth.
 * Requests and stream addresses built later read that flag, so tests that log in repeatedly must
 * reset it first.
 */
#include "SubsonicFixture.h"
#include "server/clients/ServerApiFactory.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

class SubsonicLoginTest : public SubsonicClientTest {
protected:
    // Wants the token and its salt present and the password absent, so a request that carried both
    // forms at once does not count as a token request.
    bool usedToken(const RecordedRequest& request) const
    {
        const QUrlQuery query = request.params();
        return query.hasQueryItem(QStringLiteral("t")) && query.hasQueryItem(QStringLiteral("s"))
               && !query.hasQueryItem(QStringLiteral("p"));
    }
};

} // namespace

TEST_F(SubsonicLoginTest, LogsInWithASaltedTokenAndChoosesTheLine)
{
    // Checked before the login, so that the true value after it can only come from the login
    // itself.
    EXPECT_FALSE(api->lineChosen());
    EXPECT_TRUE(awaitTask(api->login()));
    EXPECT_TRUE(api->lineChosen());
    EXPECT_FALSE(credentials().useLegacyAuth);
    const auto pings = server.callsOf(QStringLiteral("ping"));
    ASSERT_EQ(pings.size(), 1);
    EXPECT_TRUE(usedToken(pings.first()));
    EXPECT_EQ(param(pings.first(), "u"), QStringLiteral("alice"));
    EXPECT_EQ(param(pings.first(), "v"), QStringLiteral("1.15.0"));
    EXPECT_EQ(param(pings.first(), "c"), QStringLiteral("Vantelo"));
    // No reply format is asked for, which leaves the choice between XML and JSON to the server.
    EXPECT_FALSE(pings.first().params().hasQueryItem(QStringLiteral("f")));
}

TEST_F(SubsonicLoginTest, PingOfAnotherAddressLeavesTheLineAlone)
{
    // An explicit address is only probed: the ping succeeds, but the client does not take that
    // address as its chosen line.
    EXPECT_TRUE(awaitTask(api->ping(server.hostUrl())));
    EXPECT_FALSE(api->lineChosen());
}

// A server that refuses tokens is asked again with the password form, which
// then sticks for every later request of these credentials.
TEST_F(SubsonicLoginTest, LegacyFormAfterATokenRefusalSticks)
{
    for (const auto refusal : {FakeSubsonicQuirks::TokenAuth::refusedWithCode41,
                               FakeSubsonicQuirks::TokenAuth::refusedWithCode10}) {
        SCOPED_TRACE(int(refusal));
        // Undoes what the previous pass left behind. With useLegacyAuth still true the login would
        // send the password at once, and the second pass would see one ping instead of two.
        credentials().useLegacyAuth = false;
        api->setLineChosen(false);
        server.clearRequests();
        server.quirks().tokenAuth = refusal;

        EXPECT_TRUE(awaitTask(api->login()));
        EXPECT_TRUE(api->lineChosen());
        EXPECT_TRUE(credentials().useLegacyAuth);
        const auto pings = server.callsOf(QStringLiteral("ping"));
        ASSERT_EQ(pings.size(), 2);
        EXPECT_TRUE(usedToken(pings[0]));
        // The password travels as "enc:" followed by two hex digits for each byte, so these six
        // characters become twelve digits.
        EXPECT_EQ(param(pings[1], "p"), QStringLiteral("enc:") + QString::fromLatin1(QByteArray("s3cret").toHex()));
        EXPECT_FALSE(pings[1].params().hasQueryItem(QStringLiteral("t")));

        // Later requests go out in the password form at once.
        server.clearRequests();
        EXPECT_EQ(awaitTask(api->getGenres()).size(), 0);
        EXPECT_TRUE(awaitTask(api->ping()));
        // One request for the genres and one for the ping: no token attempt came before either.
        ASSERT_EQ(server.requestCount(), 2);
        for (const RecordedRequest& request : server.requests())
            EXPECT_TRUE(request.params().hasQueryItem(QStringLiteral("p"))) << request.path.toStdString();
        // A stream address is built without asking the server, so there is no refusal to react to
        // and the form has to come from the credentials.
        EXPECT_TRUE(QUrlQuery(QUrl(api->streamUrl(StreamRequest{ItemId(QStringLiteral("s1"))}))).hasQueryItem(QStringLiteral("p")));
    }
}

TEST_F(SubsonicLoginTest, OtherRefusalsReachTheCallerWithoutTheLegacyForm)
{
    // Held by reference, so the wrong password reaches the login and the flag read below is the
    // one the login would change.
    ServerCredentials& user = credentials();
    user.password = QStringLiteral("wrong");
    const HttpError error = failureOf(api->login());
    ASSERT_TRUE(error.error().has_value());
    EXPECT_EQ(error.error()->type(), MSExceptionType::invalidUsernameOrPassword);
    EXPECT_FALSE(user.useLegacyAuth);
    EXPECT_FALSE(api->lineChosen());
    // A refusal that is not about the token form ends the login after the first ping.
    EXPECT_EQ(server.callsOf(QStringLiteral("ping")).size(), 1);

    // The password form is tried once: a server that refuses it too fails the login.
    server.quirks().tokenAuth = FakeSubsonicQuirks::TokenAuth::refusedWithCode41;
    server.clearRequests();
    const HttpError legacyRefused = failureOf(api->login());
    EXPECT_EQ(legacyRefused.error()->type(), MSExceptionType::invalidUsernameOrPassword);
    EXPECT_EQ(server.callsOf(QStringLiteral("ping")).size(), 2);
}

// Code 10 outside login is a real missing parameter: it reaches the caller.
TEST_F(SubsonicLoginTest, CodeTenAfterLoginDoesNotSwitchTheForm)
{
    logIn();
    // The same code 10 makes a login switch forms, so this reply shows that the switch is tied to
    // the login and not to the code alone.
    server.overrideMethod(QStringLiteral("getGenres"), [](const RecordedRequest&) {
        return FakeReply::xml(R"(<subsonic-response status="failed"><error code="10" message="missing"/></subsonic-response>)");
    });
    EXPECT_EQ(failureOf(api->getGenres()).error()->type(), MSExceptionType::missingParameter);
    EXPECT_FALSE(credentials().useLegacyAuth);
}

TEST_F(SubsonicLoginTest, UnreachableLineIsReplacedByAnotherThatAnswers)
{
    HostInfo dead;
    dead.url = QStringLiteral("http://127.0.0.1:1/"); // nothing listens: refused at once
    HostInfo alive;
    alive.url = server.hostUrl();
    // The dead address comes first, so index 1 below proves that the login moved on from it.
    records.config->hosts = {dead, alive};
    EXPECT_TRUE(awaitTask(api->login()));
    EXPECT_TRUE(api->lineChosen());
    EXPECT_EQ(api->currentHostIndex, 1);
    EXPECT_EQ(api->baseUrl(), server.hostUrl());
}

TEST_F(SubsonicLoginTest, SubsonicRecordsGetThisClient)
{
    ServerApiFactories factories;
    installSubsonicApi(factories);
    TestServerRecords other = makeTestServer(MusicServerType::subsonic, QUrl(server.hostUrl()), subsonicUser());
    MusicServerApi& client = serverApi(*other.config, factories, http);
    // The cast of a pointer yields null for another client type, which makes a wrong factory a
    // plain test failure instead of an exception.
    ASSERT_NE(dynamic_cast<SubsonicApi*>(&client), nullptr);
    EXPECT_TRUE(awaitTask(client.login()));
}
