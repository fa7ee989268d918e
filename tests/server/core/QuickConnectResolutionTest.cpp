/*
 * Runs QuickConnect resolution against a fake directory and a fake NAS on loopback addresses, and
 * checks which hosts the server record ends up with and which line is chosen. A test builds a
 * record with station(), queues the directory's replies, then calls resolve() and reads back the
 * URLs, the base URL, the recorded requests and the log. Replies have to be queued before
 * resolve(), because the requests are made during that call. The directory, the NAS and the log
 * are shared by all steps of one test, so a test that counts requests in several rounds clears
 * them in between.
 */
#include "server/core/quickconnect/QuickConnectResolution.h"

#include "server/http/ServerHttpChain.h"

#include "EventLoop.h"
#include "LoggedLines.h"
#include "ServerWithLines.h"
#include "fakes/FakeAudioStationServer.h"
#include "fakes/QuickConnectReplies.h"

#include <gtest/gtest.h>

using namespace vantelo;
using test::QuickConnectAnswer;

namespace {

using Json = nlohmann::ordered_json;

class QuickConnectResolution : public ::testing::Test {
protected:
    QuickConnectResolution()
    {
        // Set before station() builds a server from these clients, so that its lookups go to the
        // fake directory.
        http.quickConnectDirectory = directory.baseUrl();
        // This answer lets an address that leads to the fake NAS be picked as the line.
        nas.publicRoute("*", QStringLiteral("/webman/pingpong.cgi"), [](const test::RecordedRequest&, const auto&) {
            return test::FakeReply::json(R"({"success": true, "ezid": "nas"})");
        });
    }

    // An Audio Station record whose user has `qcId`, with `hosts`.
    test::ServerWithLines& station(QList<HostInfo> hosts, std::optional<QString> qcId = QStringLiteral("my-nas"))
    {
        // Each call replaces the record made before, so a reference returned by an earlier
        // station() call must not be used after the next one.
        m_server = std::make_unique<test::ServerWithLines>(std::move(hosts), MusicServerType::audioStation, true,
                                                           true, http);
        currentCredentials(*m_server->config)->qcId = qcId;
        return *m_server;
    }

    // Needs an earlier station() call, since m_server is null until then.
    bool resolve() { return test::awaitTask(resolveQuickConnectHosts(m_server->api())); }

    // A reply without a relay. Its control host is the directory itself, so a tunnel request comes
    // back to the same fake and takes the next reply queued there.
    QuickConnectAnswer nasAnswer() const
    {
        QuickConnectAnswer answer;
        answer.port = nas.http().port();
        answer.controlHost = directoryHost();
        return answer;
    }
    QString directoryHost() const { return QStringLiteral("127.0.0.1:") + QString::number(directory.http().port()); }
    QString lan() const { return QStringLiteral("http://127.0.0.1:%1/").arg(nas.http().port()); }
    QString wan() const { return QStringLiteral("http://127.0.0.2:%1/").arg(nas.http().port()); }
    // The secure address has the fixed port 5001, whatever port the NAS reports; only the plain
    // addresses follow that port.
    static QString wanSecure() { return QStringLiteral("https://127.0.0.2:5001/"); }

    // Parsed into ordered JSON, so dump() keeps the keys in the order they were sent and a
    // comparison with a literal checks that order too. Requests to another site are not included.
    QList<Json> bodiesSent() const
    {
        QList<Json> bodies;
        for (const test::RecordedRequest& request : directory.requestsTo(QStringLiteral("/Serv.php")))
            bodies << Json::parse(request.body.begin(), request.body.end());
        return bodies;
    }

    test::LoggedLines log;
    test::FakeQuickConnectService directory;
    test::FakeAudioStationServer nas;
    ServerHttpClients http = createServerHttpClients({}, {});

private:
    // Declared last and so destroyed first, while the HTTP clients it was built with and both
    // fakes still exist.
    std::unique_ptr<test::ServerWithLines> m_server;
};

} // namespace

TEST_F(QuickConnectResolution, ConnectedReplyWithRelayGivesEveryAddress)
{
    test::ServerWithLines& server = station({});
    QuickConnectAnswer answer = nasAnswer();
    answer.relayHost = QStringLiteral("127.0.0.3");
    answer.relayPort = 40123;
    directory.interceptNext(QStringLiteral("/Serv.php"), test::quickConnectConnected(answer));

    EXPECT_TRUE(resolve());
    // The order is part of the result: LAN first, then WAN and relay, each with its secure address
    // before the plain one.
    EXPECT_EQ(server.urls(), (QStringList{lan(), wanSecure(), wan(), QStringLiteral("https://127.0.0.3:40123/"),
                                          QStringLiteral("http://127.0.0.3:40123/")}));
    // Addresses supplied by the directory are not the user's own, so they are neither editable nor
    // preferred on cellular.
    for (const HostInfo& host : server.config->hosts)
        EXPECT_FALSE(host.canModify || host.cellularPreferred) << host.url.toStdString();
    EXPECT_TRUE(server.api().lineChosen());
    EXPECT_EQ(server.api().baseUrl(), lan());

    // One request, as the service expects it; a known relay needs no tunnel.
    const QList<Json> bodies = bodiesSent();
    // Stops the test here on a wrong count, because first() on an empty list is invalid.
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies.first().dump(),
              R"({"version":"1","id":"dsm","serverID":"my-nas","get_ca_fingerprints":true,"command":"get_server_info"})");
    // The directory is a separate service, so the lookup carries no login data in its headers.
    EXPECT_TRUE(directory.requests().first().header("authorization").isEmpty());
    EXPECT_TRUE(directory.requests().first().header("cookie").isEmpty());
}

TEST_F(QuickConnectResolution, ReplyNamingASiteIsFollowed)
{
    test::FakeQuickConnectService site;
    test::ServerWithLines& server = station({});
    const QString siteHost = QStringLiteral("127.0.0.1:") + QString::number(site.http().port());
    // The directory names only the other site; the addresses come from the reply queued on that
    // site.
    directory.interceptNext(QStringLiteral("/Serv.php"), test::quickConnectElsewhere(siteHost));
    QuickConnectAnswer answer = nasAnswer();
    answer.relayHost = QStringLiteral("127.0.0.3");
    answer.relayPort = 40123;
    site.interceptNext(QStringLiteral("/Serv.php"), test::quickConnectConnected(answer));

    EXPECT_TRUE(resolve());
    EXPECT_EQ(directory.requests().size(), 1);
    ASSERT_EQ(site.requests().size(), 1);
    EXPECT_EQ(server.urls().first(), lan());
}

TEST_F(QuickConnectResolution, WithoutARelayATunnelIsAskedFor)
{
    test::ServerWithLines& server = station({});
    // Two replies wait on the same path: the first answers the server lookup, the second the
    // tunnel request that follows because no relay was given.
    directory.interceptNext(QStringLiteral("/Serv.php"), test::quickConnectConnected(nasAnswer()));
    QuickConnectAnswer tunnel = nasAnswer();
    tunnel.relayHost = QStringLiteral("127.0.0.3");
    tunnel.relayPort = 40200;
    directory.interceptNext(QStringLiteral("/Serv.php"), test::quickConnectConnected(tunnel));

    EXPECT_TRUE(resolve());
    const QList<Json> bodies = bodiesSent();
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies.at(1).dump(),
              R"({"command":"request_tunnel","id":"dsm","version":"1","serverID":"my-nas","platform":"MacOSX"})");
    // Port 40200 occurs only in the tunnel's reply, so this address shows that the second reply
    // was used.
    EXPECT_TRUE(server.urls().contains(QStringLiteral("http://127.0.0.3:40200/")));
    EXPECT_TRUE(log.text().contains(QStringLiteral("request audio station proxy: my-nas")));
}

TEST_F(QuickConnectResolution, RefusedOrUnreadableTunnelFallsBackToTheFirstReply)
{
    struct Case {
        const char* name;
        test::FakeReply tunnelReply;
        QString logged;
    };
    // Both rows fail at the tunnel step but log differently: a reply with an error number has its
    // number and text logged, one without is reported as a failed request.
    const Case cases[] = {
        {"refused", test::quickConnectRefusal(4, QStringLiteral("tunnel refused")),
         QStringLiteral("开启代理失败: 4 tunnel refused")},
        {"no errno", test::FakeReply::json(R"({"command": "request_tunnel"})"),
         QStringLiteral("failed to request audio station proxy: ")},
    };
    for (const Case& c : cases) {
        test::ServerWithLines& server = station({});
        // Keeps the count of two requests per case. The log is not cleared, which is why each case
        // looks for a text of its own.
        directory.http().clearRequests();
        // A relay without a port gives no relay address, so a tunnel is asked for.
        QuickConnectAnswer answer = nasAnswer();
        answer.relayHost = QStringLiteral("127.0.0.3");
        directory.interceptNext(QStringLiteral("/Serv.php"), test::quickConnectConnected(answer));
        directory.interceptNext(QStringLiteral("/Serv.php"), c.tunnelReply);

        EXPECT_TRUE(resolve()) << c.name;
        EXPECT_EQ(bodiesSent().size(), 2) << c.name;
        // The tunnel's failure costs only the relay entries: the three addresses of the first
        // reply stay, and resolving still succeeds through the LAN one.
        EXPECT_EQ(server.urls(), (QStringList{lan(), wanSecure(), wan()})) << c.name;
        EXPECT_TRUE(log.text().contains(c.logged)) << c.name;
    }
}

TEST_F(QuickConnectResolution, DefaultPortAndReplacedAutomaticAddresses)
{
    // The typed address carries the fake NAS's real port, while the addresses built from the reply
    // fall back to 5000. That is why the typed one is expected as the base URL.
    const HostInfo typed = test::typedHost(lan());
    const HostInfo stale = test::suppliedHost(QStringLiteral("http://127.0.0.9:5000/"));
    test::ServerWithLines& server = station({typed, stale});
    QuickConnectAnswer answer = nasAnswer();
    // Without a port the plain LAN and WAN addresses use 5000; the secure WAN address stays on
    // 5001 and the relay keeps its own port.
    answer.port.reset();
    answer.relayHost = QStringLiteral("127.0.0.3");
    answer.relayPort = 40123;
    directory.interceptNext(QStringLiteral("/Serv.php"), test::quickConnectConnected(answer));

    // The user's address stays first; the earlier automatic one is replaced.
    EXPECT_TRUE(resolve());
    EXPECT_EQ(server.urls(), (QStringList{typed.url, QStringLiteral("http://127.0.0.1:5000/"), wanSecure(),
                                          QStringLiteral("http://127.0.0.2:5000/"),
                                          QStringLiteral("https://127.0.0.3:40123/"),
                                          QStringLiteral("http://127.0.0.3:40123/")}));
    EXPECT_EQ(server.api().baseUrl(), lan());
}

TEST_F(QuickConnectResolution, FailuresGiveNoLine)
{
    {
        // The directory fails: nothing changes.
        test::ServerWithLines& server = station({test::typedHost(lan())});
        directory.answerNext(QStringLiteral("/Serv.php"), 500);
        EXPECT_FALSE(resolve());
        EXPECT_EQ(server.urls(), QStringList{lan()});
        EXPECT_TRUE(log.text().contains(QStringLiteral("failed to get audio station info: ")));
    }
    {
        // Unknown to the directory and no site: no address, and the tunnel to an
        // empty control host fails; the one typed address is no choice.
        test::ServerWithLines& server = station({test::typedHost(lan())}, QStringLiteral("unknown-id"));
        EXPECT_FALSE(resolve());
        EXPECT_EQ(server.urls(), QStringList{lan()});
        EXPECT_FALSE(server.api().lineChosen());
    }
    {
        // A directory that keeps naming itself as the site to ask is not followed forever.
        directory.http().clearRequests();
        test::ServerWithLines& server = station({test::typedHost(lan())});
        // Twenty replies are more than resolving may use, so it is the limit that ends the chain
        // and not an empty queue.
        directory.interceptNext(QStringLiteral("/Serv.php"), test::quickConnectElsewhere(directoryHost()), 20);
        EXPECT_FALSE(resolve());
        // The first lookup does not count towards the limit: with the 5 named in the log line, six
        // requests are made.
        EXPECT_EQ(directory.requests().size(), 1 + kMaxQuickConnectSites);
        EXPECT_EQ(server.urls(), QStringList{lan()});
        EXPECT_TRUE(log.text().contains(QStringLiteral("Maximum QuickConnect sites exceeded (5)")));
    }
}

TEST_F(QuickConnectResolution, AReplyWithoutAddressesKeepsTheEarlierOnes)
{
    // The service knows no address of the NAS right now: the addresses it
    // supplied before stay, and the NAS is reached there.
    const HostInfo earlier = test::suppliedHost(lan());
    // Nothing is expected to answer on this address, so although it is listed first, the earlier
    // supplied one has to be chosen.
    const HostInfo typedElsewhere = test::typedHost(QStringLiteral("http://127.0.0.9:1/"));
    test::ServerWithLines& server = station({typedElsewhere, earlier}, QStringLiteral("unknown-id"));
    // Succeeds where the single typed address of the previous test did not, because two addresses
    // leave something to choose from.
    EXPECT_TRUE(resolve());
    EXPECT_EQ(server.urls(), (QStringList{typedElsewhere.url, lan()}));
    EXPECT_EQ(server.api().baseUrl(), lan());
}

TEST_F(QuickConnectResolution, WithoutAnIdOnlyTheLineIsChosen)
{
    // Only the second address leads to the fake NAS, so the choice cannot simply be the first
    // entry.
    test::ServerWithLines& server =
        station({test::typedHost(QStringLiteral("http://127.0.0.4:4999/")), test::typedHost(lan())}, std::nullopt);
    EXPECT_TRUE(resolve());
    EXPECT_TRUE(directory.requests().isEmpty());
    EXPECT_EQ(server.api().baseUrl(), lan());
    EXPECT_EQ(server.notices, QList<bool>{false});

    // The first record is destroyed here, so `server` must not be used below this point.
    test::ServerWithLines& single = station({test::typedHost(lan())}, std::nullopt);
    // With one address there is nothing to choose, so the result is false even though that address
    // leads to the NAS.
    EXPECT_FALSE(resolve());
    EXPECT_FALSE(single.api().lineChosen());
    EXPECT_TRUE(nas.requestsTo(QStringLiteral("/webman/pingpong.cgi")).size() >= 1);
}
