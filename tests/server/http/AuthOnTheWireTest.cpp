/*
 * Sends requests through the server HTTP clients to fake Subsonic, Navidrome, Emby, Jellyfin, Plex
 * and Audio Station servers and checks how each kind logs in, proves its session and reports a
 * refusal. A test points the fixture at a fake, builds requests from the shared credentials record
 * and writes what the login returns back into that record, where the next request finds it.
 * Credentials must therefore be changed before a request is built, not after. Passwords and tokens
 * are also registered with the log watch, which searches the log for them when the test ends.
 */
#include "server/http/ServerAuth.h"
#include "server/http/ServerHttpChain.h"
#include "server/http/SessionRenewal.h"

#include "CredentialLogWatch.h"
#include "fakes/FakeAudioStationServer.h"
#include "fakes/FakeMediaBrowserServer.h"
#include "fakes/FakeNavidromeServer.h"
#include "fakes/FakePlexServer.h"
#include "fakes/FakeSubsonicServer.h"
#include "fakes/RequestOutcome.h"
#include "fakes/TestServerRecords.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// The signs in it have a meaning in queries and form bodies, so a missing escape changes the
// password: unescaped in a query, it would break at the ampersand into "pa+ss" and a second field
// w with the value "rd".
const QString kPassword = QStringLiteral("pa+ss&w=rd");

ServerCredentials ann(const QString& password = kPassword)
{
    ServerCredentials credentials;
    credentials.username = QStringLiteral("ann");
    credentials.password = password;
    return credentials;
}

// Requests of one server record sent the way its client sends them: address
// from the record's host, the kind's query, headers and extras.
class WireTest : public ::testing::Test {
protected:
    WireTest() { log.addSecret(kPassword); }

    void useServer(MusicServerType kind, const QUrl& baseUrl, ServerCredentials credentials = ann())
    {
        records = makeTestServer(kind, baseUrl, std::move(credentials));
    }
    // Gives a reference into the record, so a test can swap a password or token between two
    // requests.
    ServerCredentials& credentials() { return records.credentials(); }
    QUrl address(const QString& path, bool withAuthQuery = false)
    {
        // The path is appended as plain text. Callers pass it without a leading slash, and an
        // empty path yields the host's own address.
        const QUrl url(records.config->hosts.first().url + path);
        return withAuthQuery ? withQuery(url, authQueryFor(credentials(), records.config->serverType)) : url;
    }
    HttpRequest request(const QByteArray& method, const QString& path, bool withAuthQuery = false)
    {
        // Query, headers and extras are computed here from the credentials of this moment; a
        // request already built keeps its old ones. The extras hold no renewal, so an expired
        // session reaches the test as an error. The renewal test replaces them.
        HttpRequest r = HttpRequest::make(method, address(path, withAuthQuery));
        r.headers = serverAuthHeaders(credentials(), records.config->serverType);
        r.extras = requestExtraWithoutRefresh(*records.config);
        return r;
    }
    RequestOutcome send(const HttpRequest& r) { return runRequest(http.main->send(r)); }

    // As the first member it is built before the HTTP clients and destroyed after them, so its
    // final check also covers what they log while they are taken down.
    CredentialLogWatch log;
    ServerHttpClients http = createServerHttpClients({}, [this] { ++expiredNotices; });
    TestServerRecords records;
    int expiredNotices = 0;
};

QString attributeOf(const QByteArray& xml, const QString& name)
{
    // The leading space ties the match to the start of an attribute name: asking for "name"
    // doesn't hit username="ann". The first match in the text wins, and the result is empty when
    // there is none.
    const QRegularExpression pattern(QStringLiteral(" %1=\"([^\"]*)\"").arg(name));
    return pattern.match(QString::fromUtf8(xml)).captured(1);
}

} // namespace

TEST_F(WireTest, SubsonicTokenFormAndTheLegacyFormAfterCodeFortyOne)
{
    FakeSubsonicServer server;
    server.addUser(QStringLiteral("ann"), kPassword);
    useServer(MusicServerType::subsonic, server.baseUrl());
    // The legacy form is derived from the password and as good as the password itself, so it is
    // watched for separately.
    log.addSecret(legacyPasswordForm(kPassword));

    EXPECT_TRUE(send(request("GET", QStringLiteral("rest/ping"), true)).response);
    EXPECT_TRUE(send(request("GET", QStringLiteral("rest/ping.view"), true)).response);

    credentials().password = QStringLiteral("wrong");
    const RequestOutcome refused = send(request("GET", QStringLiteral("rest/ping"), true));
    // The outer error is the failed request, the inner one the reason the server gave; both must
    // be there before the type is read.
    ASSERT_TRUE(refused.error && refused.error->error());
    EXPECT_EQ(refused.error->error()->type(), MSExceptionType::invalidUsernameOrPassword);
    credentials().password = kPassword;

    // Now the password is right but the token form is refused. This has to be a different type
    // from a wrong password, because only this refusal is cured by useLegacyAuth.
    server.setTokenAuthSupported(false);
    const RequestOutcome legacyNeeded = send(request("GET", QStringLiteral("rest/ping"), true));
    ASSERT_TRUE(legacyNeeded.error && legacyNeeded.error->error());
    EXPECT_EQ(legacyNeeded.error->error()->type(), MSExceptionType::unsupportedAuthenticationMethod);
    credentials().useLegacyAuth = true;
    EXPECT_TRUE(send(request("GET", QStringLiteral("rest/ping"), true)).response);
    EXPECT_EQ(server.passwordFormCount(), 1);
    // The two first pings and the legacy one were accepted; the wrong password and the refused
    // token form don't count.
    EXPECT_EQ(server.acceptedCount(), 3);
}

TEST_F(WireTest, NavidromeLoginThenBearerAndSubsonicToken)
{
    FakeNavidromeServer server;
    server.addUser(QStringLiteral("ann"), kPassword);
    useServer(MusicServerType::navidrome, server.baseUrl());

    HttpRequest login = request("POST", QStringLiteral("auth/login"));
    login.body = RequestBody::json(loginBodyFor(credentials(), MusicServerType::navidrome));
    const RequestOutcome loggedIn = send(login);
    ASSERT_TRUE(loggedIn.response);
    // Must be stored before the next request is built, since request() takes its headers from the
    // record.
    credentials().navidromeToken = navidromeTokenFromJson(loggedIn.response->json());
    log.addSecret(server.lastToken());

    EXPECT_TRUE(send(request("GET", QStringLiteral("api/keepalive/keepalive"))).response);
    // One login serves both interfaces: the api address above went out with headers alone, while
    // the rest address gets the auth query as well.
    const RequestOutcome ping = send(request("GET", QStringLiteral("rest/ping"), true));
    ASSERT_TRUE(ping.response);
    EXPECT_EQ(ping.response->json()["subsonic-response"]["status"], "ok");

    server.expireTokens();
    const RequestOutcome expired = send(request("GET", QStringLiteral("api/keepalive/keepalive")));
    ASSERT_TRUE(expired.error && expired.error->error());
    // The expired token is reported with an inner error of the same type as a wrong password,
    // unlike the bare 401 that Emby and Jellyfin give below.
    EXPECT_EQ(expired.error->error()->type(), MSExceptionType::invalidUsernameOrPassword);
}

TEST_F(WireTest, EmbyAndJellyfinLogInWithTheMediaBrowserHeaderAndUseTheToken)
{
    FakeEmbyServer emby;
    FakeJellyfinServer jellyfin;
    const std::pair<MusicServerType, FakeMediaBrowserServer*> servers[] = {{MusicServerType::emby, &emby},
                                                                           {MusicServerType::jellyfin, &jellyfin}};
    for (const auto& [kind, server] : servers) {
        SCOPED_TRACE(serverTypeName(kind).toStdString());
        server->addUser(QStringLiteral("ann"), kPassword);
        // Replaces the whole record, so the second round doesn't inherit the first server's token
        // or the wrong password set at the end of the loop.
        useServer(kind, server->baseUrl());

        HttpRequest login = request("POST", QStringLiteral("Users/AuthenticateByName"));
        login.body = RequestBody::json(loginBodyFor(credentials(), kind));
        const RequestOutcome loggedIn = send(login);
        ASSERT_TRUE(loggedIn.response);
        credentials().token = QString::fromStdString(loggedIn.response->json()["AccessToken"].get<std::string>());
        log.addSecret(*credentials().token);
        const QMap<QString, QString> fields = server->lastLoginFields();
        EXPECT_EQ(fields.value(QStringLiteral("Client")), QStringLiteral("Vantelo"));
        // The space and the apostrophe in the device name have to arrive unchanged.
        EXPECT_EQ(fields.value(QStringLiteral("Device")), QStringLiteral("Ann's Mac"));
        EXPECT_EQ(fields.value(QStringLiteral("DeviceId")), QStringLiteral("dev-4f2a"));
        EXPECT_EQ(fields.value(QStringLiteral("Version")), QStringLiteral("1.2.3"));

        EXPECT_TRUE(send(request("GET", QStringLiteral("System/Info"))).response);
        credentials().token = QStringLiteral("not-a-token");
        const RequestOutcome refused = send(request("GET", QStringLiteral("System/Info")));
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(refused.error->statusCode(), 401);
        // Only the status tells of the refusal here; there is no inner error to read.
        EXPECT_FALSE(refused.error->error());

        // A wrong password is refused at login, and a login is never renewed.
        credentials().password = QStringLiteral("wrong");
        HttpRequest badLogin = request("POST", QStringLiteral("Users/AuthenticateByName"));
        badLogin.body = RequestBody::json(loginBodyFor(credentials(), kind));
        EXPECT_EQ(send(badLogin).error->statusCode(), 401);
        // The counter belongs to the fixture and is never reset, so zero covers the refused token
        // as well as the refused login, and in the second round both servers.
        EXPECT_EQ(expiredNotices, 0);

        // The password went only into the login bodies, never into an address.
        for (const RecordedRequest& seen : server->requests())
            EXPECT_FALSE(seen.query.toString().contains(QStringLiteral("Pw"))) << seen.path.toStdString();
    }
}

TEST_F(WireTest, PlexSignsInAtTheAccountServiceAndUsesItsToken)
{
    FakePlexAccountService account;
    FakePlexServer media(account);
    account.addUser(QStringLiteral("ann"), kPassword);
    account.addServer(media, QStringLiteral("Living Room"));
    useServer(MusicServerType::plex, media.baseUrl());

    // Sign-in goes to the account service and not to the record's host, so request() doesn't fit
    // and the headers and server type are set by hand. Each call reads the credentials anew, which
    // is why setting otpCode is enough to change the next attempt.
    auto signIn = [&] {
        HttpRequest r = HttpRequest::post(account.baseUrl().resolved(QUrl(QStringLiteral("api/v2/users/signin"))),
                                          RequestBody::json(loginBodyFor(credentials(), MusicServerType::plex)));
        r.headers = serverAuthHeaders(credentials(), MusicServerType::plex);
        r.extras.type = MusicServerType::plex;
        return send(r);
    };
    const RequestOutcome signedIn = signIn();
    ASSERT_TRUE(signedIn.response);
    EXPECT_EQ(signedIn.response->statusCode, 201);
    // The account service answers in XML, so the token is read from an attribute and not from
    // JSON.
    credentials().token = attributeOf(signedIn.response->body, QStringLiteral("authToken"));
    log.addSecret(*credentials().token);

    HttpRequest resources = HttpRequest::get(account.baseUrl().resolved(
        QUrl(QStringLiteral("api/v2/resources?includeHttps=1&includeRelay=1"))));
    resources.headers = serverAuthHeaders(credentials(), MusicServerType::plex);
    const RequestOutcome listed = send(resources);
    ASSERT_TRUE(listed.response);
    EXPECT_EQ(attributeOf(listed.response->body, QStringLiteral("name")), QStringLiteral("Living Room"));

    EXPECT_TRUE(send(request("GET", QString())).response);

    // Two-step accounts are asked for the code, then accepted with it.
    account.requireVerificationCode(QStringLiteral("ann"), QStringLiteral("246810"));
    const RequestOutcome needsCode = signIn();
    ASSERT_TRUE(needsCode.error && needsCode.error->error());
    EXPECT_EQ(needsCode.error->error()->type(), MSExceptionType::twoFactorRequired);
    EXPECT_EQ(needsCode.error->message(), QStringLiteral("Please enter the verification code"));
    credentials().otpCode = QStringLiteral("246810");
    EXPECT_TRUE(signIn().response);
    log.addSecret(account.lastToken());

    // The media server was built with the account service and refuses a token which that service
    // never issued.
    credentials().token = QStringLiteral("stolen");
    EXPECT_EQ(send(request("GET", QString())).error->statusCode(), 401);
}

TEST_F(WireTest, AudioStationSessionCookieAndTwoStepLogin)
{
    FakeAudioStationServer server;
    server.addUser(QStringLiteral("ann"), kPassword);
    useServer(MusicServerType::audioStation, server.baseUrl());

    // Logs in and, only on success, stores the session in the record. After a refusal the record
    // stays as it was and the caller reads the reason from the outcome.
    auto logIn = [&] {
        HttpRequest r = request("POST", QStringLiteral("webapi/auth.cgi"));
        r.body = RequestBody::json(loginBodyFor(credentials(), MusicServerType::audioStation));
        const RequestOutcome outcome = send(r);
        if (outcome.response) {
            // The client keeps each cookie up to its first ";".
            QString cookies;
            // Attributes after the first ";" are cut off and the pairs joined: "id=abc; path=/"
            // and "did=xyz; path=/" become "id=abc;did=xyz;".
            for (const QByteArray& line : outcome.response->headers.values("set-cookie"))
                cookies += QString::fromUtf8(line.left(line.indexOf(';'))) + u';';
            credentials().cookies = cookies;
            credentials().audioStationToken = audioStationTokenFromJson(outcome.response->json()["data"]);
            // The pending token of a two-step login is spent once a login succeeds. Left in the
            // record, it would still be there in place of the password at the next login.
            credentials().token.reset();
            log.addSecret(credentials().audioStationToken->sid);
        }
        return outcome;
    };
    auto info = [&] {
        HttpRequest r = request("POST", QStringLiteral("webapi/AudioStation/info.cgi"));
        r.body = RequestBody::form({{QStringLiteral("api"), QStringLiteral("SYNO.AudioStation.Info")},
                                    {QStringLiteral("method"), QStringLiteral("getinfo")},
                                    {QStringLiteral("version"), QStringLiteral("4")}});
        return send(r);
    };

    ASSERT_TRUE(logIn().response);
    EXPECT_TRUE(info().response);
    // The server forgets the session while the record keeps its cookies and sid, so the very same
    // request is now refused.
    server.expireTokens();
    const RequestOutcome expired = info();
    ASSERT_TRUE(expired.error && expired.error->error());
    EXPECT_EQ(expired.error->error()->code(), QStringLiteral("SU_119"));

    // Two-step: refused with a pending token, which then stands in for the password.
    server.requireOneTimeCode(QStringLiteral("ann"), QStringLiteral("135790"));
    // Both parts of the old session go. The cookies matter most, since a device id kept in them
    // could let the login pass without the code.
    credentials().audioStationToken.reset();
    credentials().cookies.reset();
    const RequestOutcome needsCode = logIn();
    ASSERT_TRUE(needsCode.error && needsCode.error->error());
    EXPECT_EQ(needsCode.error->error()->type(), MSExceptionType::twoFactorRequired);
    // The pending token comes with the refusal itself, so it must be taken from this outcome
    // before the next login.
    credentials().token = needsCode.error->error()->data().toString();
    credentials().otpCode = QStringLiteral("135790");
    ASSERT_TRUE(logIn().response);
    EXPECT_TRUE(info().response);
    // The first login and the one with the code count; the refused attempt between them doesn't.
    EXPECT_EQ(server.loginCount(), 2);

    // The device id the NAS handed out travels in the cookie and skips the code next time.
    credentials().otpCode.reset();
    // The code is gone from the record, so the login below can only pass by the device id, which
    // must already be in the cookie header.
    EXPECT_TRUE(serverAuthHeaders(credentials(), MusicServerType::audioStation).valueOr("cookie").contains("did="));
    EXPECT_TRUE(logIn().response);

    // The log watch looks for what must be absent and would also pass on an empty log. These two
    // lines show that the requests really were logged.
    const QString written = log.everything();
    EXPECT_TRUE(written.contains(QStringLiteral("AudioStation Request: POST /webapi/auth.cgi")));
    EXPECT_TRUE(written.contains(QStringLiteral("AudioStation Request: POST /webapi/AudioStation/info.cgi")));
}

TEST_F(WireTest, ExpiredTokensAreRenewedOnceForConcurrentRequests)
{
    FakeJellyfinServer server;
    server.addUser(QStringLiteral("ann"), kPassword);
    useServer(MusicServerType::jellyfin, server.baseUrl());
    // The client's re-login: log in through the retry client, keep the new
    // token, yield the headers it makes.
    auto renewal = std::make_shared<SessionRenewal>([this]() -> QCoro::Task<std::optional<HttpHeaders>> {
        HttpRequest login = HttpRequest::post(address(QStringLiteral("Users/AuthenticateByName")),
                                              RequestBody::json(loginBodyFor(credentials(), MusicServerType::jellyfin)));
        login.headers = serverAuthHeaders(credentials(), MusicServerType::jellyfin);
        const HttpResponse reply = co_await http.retry->send(login);
        // The token is stored before the headers are made, because serverAuthHeaders reads it from
        // the record; the other way round the requests would be repeated with the expired one.
        credentials().token = QString::fromStdString(reply.json()["AccessToken"].get<std::string>());
        log.addSecret(*credentials().token);
        co_return serverAuthHeaders(credentials(), MusicServerType::jellyfin);
    });
    auto systemInfo = [&] {
        HttpRequest r = request("GET", QStringLiteral("System/Info"));
        // All three requests share this one renewal object, through which a single login can serve
        // them all.
        r.extras = requestExtra(*records.config, renewal);
        return http.main->send(r);
    };
    credentials().token = QStringLiteral("expired-long-ago");
    auto all = [&]() -> QCoro::Task<int> {
        // A QCoro task starts running when it is created, so all three requests are under way with
        // the expired token before the first co_await. Awaiting each one where it is made would
        // send them one after another and test nothing concurrent.
        auto a = attempt(systemInfo());
        auto b = attempt(systemInfo());
        auto c = attempt(systemInfo());
        int succeeded = 0;
        succeeded += bool((co_await std::move(a)).response);
        succeeded += bool((co_await std::move(b)).response);
        succeeded += bool((co_await std::move(c)).response);
        co_return succeeded;
    };
    EXPECT_EQ(awaitTask(all()), 3);
    // Three refusals lead to one login and one notice, not three of each.
    EXPECT_EQ(server.loginCount(), 1);
    EXPECT_EQ(expiredNotices, 1);
    EXPECT_TRUE(log.everything().contains(QStringLiteral("成功获取到新的 token")));
}
