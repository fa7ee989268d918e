/*
 * Puts the same flood of unfinished requests on three HTTP listeners and checks that each keeps to
 * the default cap, still answers a whole request, and drops the idle connections after ten
 * seconds. A ListenerRig hides how a listener is started and offers just a port and a path that
 * gets a 200. The Listener parameter carries a factory, which SetUp() calls so that every test
 * gets a fresh rig. A second suite on the same fixture sends heads with bare line feeds.
 */
#include "server/dlna/PeerListener.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/net/ConnectionGuard.h"
#include "server/proxy/CachingStreamSource.h"
#include "server/proxy/LocalStreamProxy.h"
#include "server/transfer/TransferResponder.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "RawHttp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace vantelo::test {
namespace {

// One of the small HTTP listeners, started on loopback with one request it
// answers 200.
class ListenerRig {
public:
    virtual ~ListenerRig() = default;
    virtual quint16 port() const = 0;
    // The path of the answered request.
    virtual QByteArray path() const = 0;
};

class ProxyRig : public ListenerRig {
public:
    ProxyRig()
    {
        // The cache file is written and closed before a source is created over it, so its 1000
        // bytes are on disk when the proxy is asked for them.
        const QString cacheFile = m_folder.filePath(QStringLiteral("song.mp3"));
        QFile file(cacheFile);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(1000, 's'));
        file.close();
        // The proxy must be running before a source is registered; the address that comes back
        // supplies the path the tests request.
        awaitTask(m_proxy.ensureRunning());
        m_address = QUrl(m_proxy.registerSource(CachingStreamSource::create(
            m_http, QStringLiteral("song"), QUrl(QStringLiteral("http://127.0.0.1:9/none")), cacheFile)));
    }
    quint16 port() const override { return m_proxy.port(); }
    QByteArray path() const override { return m_address.path().toUtf8(); }

private:
    // Members are destroyed in reverse order, so the proxy goes first, then the HTTP client its
    // source was given, and the folder with the cache file last.
    QTemporaryDir m_folder;
    NativeHttpClientHolder m_http;
    LocalStreamProxy m_proxy;
    QUrl m_address;
};

// The listener with the smallest owner: it answers every whole head.
class PeerRig : public ListenerRig {
public:
    PeerRig()
    {
        QObject::connect(&m_listener, &PeerListener::received, [this](QTcpSocket* socket) {
            // The signal can come while the head is still partial; returning leaves the bytes
            // pending, and the next signal looks at the longer head again.
            if (readRequestHead(m_listener.pending(socket)).state != RequestHeadRead::State::complete)
                return;
            m_listener.stopReading(socket);
            PeerListener::answerEmpty(socket, "200 OK");
        });
        m_listener.listen(QHostAddress::LocalHost);
    }
    quint16 port() const override { return quint16(m_listener.urlFor(QStringLiteral("/")).port()); }
    QByteArray path() const override { return "/"; }

private:
    PeerListener m_listener;
};

class TransferRig : public ListenerRig {
public:
    TransferRig() { m_responder.listen(QHostAddress::LocalHost); }
    quint16 port() const override { return m_responder.port(); }
    QByteArray path() const override { return "/codes"; }

private:
    // The handler ignores the request and gives the same answer each time, so the status depends
    // only on the request getting this far.
    TransferResponder m_responder{[](const ReceivedRequest&) { return TransferAnswer{200, "text/plain", "ok", {}}; }};
};

struct Listener {
    const char* name;
    std::function<std::unique_ptr<ListenerRig>()> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// raw bytes.
void PrintTo(const Listener& listener, std::ostream* out) { *out << listener.name; }

class ListenerFloodTest : public ::testing::TestWithParam<Listener> {
protected:
    void SetUp() override { rig = GetParam().make(); }

    QByteArray request(const QByteArray& lineEnd = "\r\n") const
    {
        return "GET " + rig->path() + " HTTP/1.1" + lineEnd + "Host: 127.0.0.1" + lineEnd + lineEnd;
    }

    // Declared before the rig, so the fake clock is in place when SetUp() builds the listener and
    // outlives it.
    ScopedFakeClock clock;
    std::unique_ptr<ListenerRig> rig;
};

TEST_P(ListenerFloodTest, IdleHeadsAreCappedTheServedRequestStillAnswersAndTheTimeOutClosesThem)
{
    // Taken from the default limits, so the test follows a changed default as long as it stays
    // below the 200 clients opened here.
    const int cap = ConnectionGuard::Limits{}.maxConnections;
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<RawClient>(rig->port()));
        ASSERT_TRUE(idle.back()->waitConnected());
        // One header line but no blank line, so the head never becomes whole and the connection
        // stays idle.
        idle.back()->send("GET " + rig->path() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    const auto stillOpen = [&] {
        return std::count_if(idle.begin(), idle.end(), [](const auto& client) { return client->isOpen(); });
    };
    // The oldest went first, to make room for newer ones.
    ASSERT_TRUE(waitUntil([&] { return stillOpen() <= cap; }));
    // The wait ends at the cap or below; this rules out that more were closed than needed.
    EXPECT_EQ(stillOpen(), cap);
    EXPECT_FALSE(idle.front()->isOpen());
    EXPECT_TRUE(idle.back()->isOpen());

    // Sent while idle heads fill the cap, so the listener has to make room for it.
    const auto served = exchange(rig->port(), request());
    EXPECT_EQ(served->status(), 200);

    // Moves past the time limit without real waiting. The status of 0 checked below means the idle
    // clients were closed without an answer.
    clock->advance(std::chrono::seconds(10));
    EXPECT_TRUE(waitUntil([&] { return stillOpen() == 0; }));
    for (const auto& client : idle)
        EXPECT_EQ(client->status(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, ListenerFloodTest,
    ::testing::Values(Listener{"StreamingProxy", [] { return std::unique_ptr<ListenerRig>(new ProxyRig); }},
                      Listener{"PeerListener", [] { return std::unique_ptr<ListenerRig>(new PeerRig); }},
                      Listener{"TransferResponder", [] { return std::unique_ptr<ListenerRig>(new TransferRig); }}),
    [](const auto& info) { return std::string(info.param.name); });

using BareLineFeedTest = ListenerFloodTest;

// The alias gives the fixture a second suite name, so this test has its own list of listeners: the
// proxy and the PeerListener.
TEST_P(BareLineFeedTest, AHeadWithBareLineFeedsIsAnswered)
{
    const auto client = exchange(rig->port(), request("\n"));
    EXPECT_EQ(client->status(), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, BareLineFeedTest,
    ::testing::Values(Listener{"StreamingProxy", [] { return std::unique_ptr<ListenerRig>(new ProxyRig); }},
                      Listener{"PeerListener", [] { return std::unique_ptr<ListenerRig>(new PeerRig); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantelo::test
