#include "server/net/ConnectionGuard.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "RawHttp.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vantelo::test {
namespace {

// A loopback listener whose connections the guard admits and never answers.
class GuardedListener {
public:
    explicit GuardedListener(ConnectionGuard::Limits limits) : m_guard(std::move(limits))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                m_guard.admit(socket);
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }
    const ConnectionGuard& guard() const { return m_guard; }

private:
    QTcpServer m_server;
    ConnectionGuard m_guard;
};

// Opens `count` clients and waits until the guard holds them (or its cap).
std::vector<std::unique_ptr<RawClient>> openClients(const GuardedListener& listener, int count)
{
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<RawClient>(listener.port()));
        clients.back()->waitConnected();
    }
    const int expected = std::min(count, listener.guard().limits().maxConnections);
    waitUntil([&] { return listener.guard().openCount() == expected; });
    return clients;
}

TEST(ConnectionGuardTest, MemoryIsHandedBackOnceAfterAFloodAndNeverAfterOrdinaryTraffic)
{
    ScopedFakeClock clock;
    int handedBack = 0;
    GuardedListener listener(ConnectionGuard::Limits{8, std::chrono::seconds(10), [&] { ++handedBack; }});

    auto few = openClients(listener, 3);
    few.clear();
    ASSERT_TRUE(waitUntil([&] { return listener.guard().openCount() == 0; }));
    EXPECT_EQ(handedBack, 0);

    auto flood = openClients(listener, 20);
    EXPECT_EQ(listener.guard().openCount(), 8);
    EXPECT_EQ(handedBack, 0);
    flood.clear();
    ASSERT_TRUE(waitUntil([&] { return listener.guard().openCount() == 0; }));
    EXPECT_EQ(handedBack, 1);

    auto again = openClients(listener, 2);
    again.clear();
    ASSERT_TRUE(waitUntil([&] { return listener.guard().openCount() == 0; }));
    EXPECT_EQ(handedBack, 1);
}

} // namespace
} // namespace vantelo::test
