/*
 * Tests the fake servers themselves, so that other tests can rely on them. The first test logs in
 * to a fake Emby server and then scripts a redirect, an error status and dropped connections
 * between ordinary requests, which depend on the token stored after login. The second asks the
 * fake QuickConnect directory about a registered, a redirected and an unknown id.
 */
#include "server/http/ServerAuth.h"
#include "server/http/ServerHttpChain.h"

#include "fakes/FakeAudioStationServer.h"
#include "fakes/FakeMediaBrowserServer.h"
#include "fakes/RequestOutcome.h"
#include "fakes/TestServerRecords.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

TEST(FakeServers, ScriptedInterruptionsComeBeforeTheAuthenticationCheck)
{
    FakeEmbyServer server;
    server.addUser(QStringLiteral("ann"), QStringLiteral("pw"));
    ServerCredentials credentials;
    credentials.username = QStringLiteral("ann");
    credentials.password = QStringLiteral("pw");
    auto records = makeTestServer(MusicServerType::emby, server.baseUrl(), credentials);
    const ServerHttpClients http = createServerHttpClients({}, {});
    // Reads the credentials at each call, so the token stored after the login is used from the
    // next request on. Only a POST gets the login body.
    auto send = [&](const QString& path, const QByteArray& method = "GET") {
        HttpRequest request = HttpRequest::make(method, QUrl(records.config->hosts.first().url + path));
        request.headers = serverAuthHeaders(records.credentials(), MusicServerType::emby);
        if (method == "POST")
            request.body = RequestBody::json(loginBodyFor(records.credentials(), MusicServerType::emby));
        return runRequest(http.main->send(request));
    };
    const RequestOutcome login = send(QStringLiteral("Users/AuthenticateByName"), "POST");
    ASSERT_TRUE(login.response);
    records.credentials().token = QString::fromStdString(login.response->json()["AccessToken"].get<std::string>());

    // The redirect leads back to the same path. It applies to one request only, so the one that
    // follows it is answered normally instead of going round in circles.
    server.redirectNext(QStringLiteral("/System/Info"), "/System/Info");
    EXPECT_TRUE(send(QStringLiteral("System/Info")).response);
    server.answerNext(QStringLiteral("/System/Info"), 503);
    const RequestOutcome failed = send(QStringLiteral("System/Info"));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->statusCode(), 503);
    // Qt sends a request again itself when the connection closes before any
    // answer (once): a connection that keeps dropping fails.
    server.dropNext(QStringLiteral("/System/Info"), 2);
    const RequestOutcome dropped = send(QStringLiteral("System/Info"));
    // One call uses up both drops, the first sending and Qt's repeat, so the next request gets its
    // answer again.
    ASSERT_TRUE(dropped.error);
    EXPECT_TRUE(dropped.error->isNetworkFailure());
    EXPECT_TRUE(send(QStringLiteral("System/Info")).response);
    server.expireTokens();
    EXPECT_EQ(send(QStringLiteral("System/Info")).error->statusCode(), 401);
    // Accepted are the request after the redirect and the one after the drops. The login and the
    // scripted interruptions aren't counted, and the only refusal is the one with the expired
    // token.
    EXPECT_EQ(server.acceptedCount(), 2);
    EXPECT_EQ(server.refusedCount(), 1);
}

TEST(FakeServers, QuickConnectDirectoryAnswersForItsIds)
{
    FakeQuickConnectService directory;
    directory.registerServer(QStringLiteral("my-nas"), 5000, false);
    directory.redirectToSite(QStringLiteral("far-nas"), QStringLiteral("127.0.0.1:9"));
    auto client = HttpClient::create();
    auto ask = [&](const QString& id, const char* command) {
        const nlohmann::ordered_json body = {{"version", 1}, {"id", "dsm"}, {"serverID", id.toStdString()},
                                             {"get_ca_fingerprints", true}, {"command", command}};
        return runRequest(client->post(directory.baseUrl().resolved(QUrl(QStringLiteral("Serv.php"))),
                                       RequestBody::json(body)))
            .response->json();
    };
    const auto info = ask(QStringLiteral("my-nas"), "get_server_info");
    EXPECT_EQ(info["server"]["ds_state"], "CONNECTED");
    EXPECT_EQ(info["service"]["port"], 5000);
    EXPECT_FALSE(info["service"].contains("relay_ip"));
    // The directory names itself as control host, so a follow-up question would come back to this
    // fake.
    EXPECT_EQ(info["env"]["control_host"], "127.0.0.1:" + std::to_string(directory.http().port()));
    EXPECT_EQ(ask(QStringLiteral("my-nas"), "request_tunnel")["service"]["relay_port"], 5000);
    EXPECT_EQ(ask(QStringLiteral("far-nas"), "get_server_info")["sites"][0], "127.0.0.1:9");
    // An unknown id is still a successful HTTP reply; the failure is a number in its JSON.
    EXPECT_EQ(ask(QStringLiteral("nobody"), "get_server_info")["errno"], 4);
}
