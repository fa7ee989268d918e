#include "ProxyFixture.h"

#include "server/proxy/ProxyConnection.h"

#include <QTcpSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vantelo::test {
namespace {

using ProxySlowReaderTest = ProxyFixture;

// A client that asks for a long song and then reads nothing, with a small
// receive window: the proxy may queue only a little of the song for it,
// and gives that back when the client leaves.
TEST_F(ProxySlowReaderTest, AClientThatStopsReadingPinsABoundedAmountUntilItLeaves)
{
    writeFile(cacheFile, countingBytes(16 * 1024 * 1024));
    const QUrl address(proxy.registerSource(source()));
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    const int window = 4096;
    ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(proxy.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    const QByteArray request = "GET " + address.path().toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(::send(client, request.constData(), size_t(request.size()), 0), request.size());

    const auto queued = [&] {
        qint64 bytes = 0;
        for (const QTcpSocket* socket : proxy.findChildren<QTcpSocket*>())
            bytes += socket->bytesToWrite();
        return bytes;
    };
    qint64 most = 0;
    ASSERT_TRUE(waitUntil([&] {
        most = std::max(most, queued());
        return most >= 64 * 1024;
    }));
    // Whatever the system takes, the proxy's own queue stops growing.
    for (int turn = 0; turn < 200; ++turn) {
        drainEvents();
        most = std::max(most, queued());
    }
    EXPECT_LE(most, 256 * 1024);

    ::close(client);
    EXPECT_TRUE(waitUntil([&] { return proxy.findChildren<ProxyConnection*>().isEmpty(); }));
    EXPECT_EQ(proxy.connectionCount(), 0);
}

} // namespace
} // namespace vantelo::test
