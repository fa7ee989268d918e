/*
 * Runs a ConnectionGuard against real loopback sockets to check its cap, which connections lose
 * their place, how accepting is spread over the event loop, and when the callback after a flood
 * runs. GuardedListener hands the sockets it takes to admit() and reports a finished head through
 * headRead(), and the tests watch openCount() and headsRead(). Clients either connect one by one
 * through openClients() or pile up as QueuedClient objects before the loop runs. The tests install
 * a ScopedFakeClock before the listener exists.
 */
#include "server/net/ConnectionGuard.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "RawHttp.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace vantelo::test {
namespace {

// A loopback listener whose connections the guard admits; it reads heads
// and never answers them.
class GuardedListener {
public:
    explicit GuardedListener(ConnectionGuard::Limits limits) : m_guard(std::move(limits))
    {
        m_guard.acceptInTurns(m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Called before admit(), so connections the guard then turns away are counted too.
                if (taken)
                    taken();
                if (!m_guard.admit(socket))
                    continue;
                // The buffer lives in the mutable lambda, so each socket keeps its own bytes
                // between signals and a head may arrive in several pieces.
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket, head = QByteArray()]() mutable {
                    head += socket->readAll();
                    // Searches the whole buffer, because the blank line itself can be split over
                    // two reads.
                    if (head.contains("\r\n\r\n")) {
                        m_guard.headRead(socket);
                        ++m_headsRead;
                    }
                });
            }
        });
        // With no port given the system picks a free one, so port() means something only after
        // this call.
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }
    const ConnectionGuard& guard() const { return m_guard; }
    int headsRead() const { return m_headsRead; }
    std::function<void()> taken; // called for each connection taken

private:
    // Declared before the guard and so destroyed after it; sockets from nextPendingConnection()
    // are children of the server and are deleted with it.
    QTcpServer m_server;
    ConnectionGuard m_guard;
    int m_headsRead = 0;
};

// A blocking client socket that has sent `bytes`: it waits in the listener's
// backlog until the main loop runs, as a burst does.
class QueuedClient {
public:
    QueuedClient(quint16 port, const QByteArray& bytes) : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The kernel completes the handshake for a listening socket by itself, so connect()
        // returns although nobody has accepted yet. MSG_NOSIGNAL turns a write to a closed peer
        // into an error instead of a SIGPIPE.
        if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
            ::send(m_socket, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    }
    ~QueuedClient() { ::close(m_socket); }
    QueuedClient(const QueuedClient&) = delete;
    QueuedClient& operator=(const QueuedClient&) = delete;
    // Not closed or reset by the listener.
    bool isOpen() const
    {
        char byte;
        // An orderly close makes recv() return 0 and a reset fails with another errno, so only
        // "nothing to read yet" counts as open. MSG_PEEK leaves the stream as it was.
        return ::recv(m_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }

private:
    int m_socket;
};

// Opens `count` clients and waits until the guard holds them (or its cap).
std::vector<std::unique_ptr<RawClient>> openClients(const GuardedListener& listener, int count)
{
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<RawClient>(listener.port()));
        clients.back()->waitSettled();
    }
    // Asking for 20 with a cap of 8 waits for 8; asking for 3 waits for 3.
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

    // Twelve more than the cap of 8. The callback must wait until the held connections are gone
    // too, not run while the flood is on.
    auto flood = openClients(listener, 20);
    EXPECT_EQ(listener.guard().openCount(), 8);
    EXPECT_EQ(handedBack, 0);
    flood.clear();
    ASSERT_TRUE(waitUntil([&] { return listener.guard().openCount() == 0; }));
    EXPECT_EQ(handedBack, 1);

    // The count falls to zero a second time, but without a flood in between the callback must not
    // run again.
    auto again = openClients(listener, 2);
    again.clear();
    ASSERT_TRUE(waitUntil([&] { return listener.guard().openCount() == 0; }));
    EXPECT_EQ(handedBack, 1);
}

TEST(ConnectionGuardTest, ARequestAcceptedInOneBurstWithAFloodIsReadRatherThanDropped)
{
    ScopedFakeClock clock;
    GuardedListener listener(ConnectionGuard::Limits{8, std::chrono::seconds(10), {}});
    // Queued first, so it is the oldest connection when the burst is accepted.
    QueuedClient player(listener.port(), "GET /song HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    std::vector<std::unique_ptr<QueuedClient>> flood;
    for (int i = 0; i < 30; ++i)
        flood.push_back(std::make_unique<QueuedClient>(listener.port(), "GET /song HTTP/1.1\r\n"));

    ASSERT_TRUE(waitUntil([&] { return listener.headsRead() == 1; }));
    EXPECT_TRUE(player.isOpen());
    // The flood kept to the cap, beside the request being answered.
    const auto floodOpen = [&] {
        return std::count_if(flood.begin(), flood.end(), [](const auto& client) { return client->isOpen(); });
    };
    // The cap of 8 less the player's connection leaves 7 of the 30 unfinished heads.
    EXPECT_TRUE(waitUntil([&] { return floodOpen() == 7; }));
    EXPECT_EQ(listener.guard().openCount(), 8);
}

TEST(ConnectionGuardTest, AFloodOfConnectionsIsTakenInBatchesWhileTheLoopTurns)
{
    ScopedFakeClock clock;
    // A cap of 64 is above the 40 clients, so none has to make room and only the batching shows.
    GuardedListener listener(ConnectionGuard::Limits{64, std::chrono::seconds(10), {}});
    int turn = 0;
    std::map<int, int> takenInTurn;
    listener.taken = [&] { ++takenInTurn[turn]; };
    QTimer turns; // a zero timer fires once per turn of the loop
    QObject::connect(&turns, &QTimer::timeout, [&] { ++turn; });
    turns.start(0);
    // All 40 connect before the loop runs; at no more than 16 a turn they need at least three
    // turns.
    std::vector<std::unique_ptr<QueuedClient>> flood;
    for (int i = 0; i < 40; ++i)
        flood.push_back(std::make_unique<QueuedClient>(listener.port(), "GET /song HTTP/1.1\r\n"));

    ASSERT_TRUE(waitUntil([&] { return listener.guard().openCount() == 40; }));
    for (const auto& [inTurn, count] : takenInTurn)
        EXPECT_LE(count, 16) << "turn " << inTurn;
}

TEST(ConnectionGuardTest, SilentConnectionsMakeRoomOnceTheirSilentTimeIsOver)
{
    ScopedFakeClock clock;
    GuardedListener listener(ConnectionGuard::Limits{4, std::chrono::seconds(10), {}});
    auto silent = openClients(listener, 4);

    // The clock has not moved since the four connected, so the newcomer is closed and the oldest
    // keeps its place.
    RawClient early(listener.port());
    early.waitSettled();
    ASSERT_TRUE(early.waitClosed());
    EXPECT_TRUE(silent.front()->isOpen());

    // One second is enough for the oldest silent connection to yield, well before the ten-second
    // limit. One leaves and one enters, so the count stays at 4.
    clock->advance(std::chrono::seconds(1));
    RawClient late(listener.port());
    ASSERT_TRUE(late.waitConnected());
    ASSERT_TRUE(silent.front()->waitClosed());
    EXPECT_TRUE(late.isOpen());
    EXPECT_EQ(listener.guard().openCount(), 4);
}

} // namespace
} // namespace vantelo::test
