/*
 * Connects a plain socket to a PeerListener on loopback and sends a request head without an end,
 * to show that the listener answers 400 and hangs up instead of collecting bytes forever.
 */
#include "server/dlna/PeerListener.h"

#include "EventLoop.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

namespace vantelo {
namespace {

TEST(PeerListenerTest, AHeadThatNeverEndsIsRefusedAfter16KiB)
{
    PeerListener listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    QTcpSocket socket;
    const QUrl url = listener.urlFor(QStringLiteral("/"));
    socket.connectToHost(QHostAddress(url.host()), quint16(url.port()));
    ASSERT_TRUE(test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    // No blank line closes the head, and 17 KiB is just above the limit, so size alone has to
    // bring the refusal.
    socket.write("GET / HTTP/1.1\r\nX-Long: " + QByteArray(17 * 1024, 'a'));
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    ASSERT_TRUE(test::waitUntil([&] { return answer.startsWith("HTTP/1.1 400"); }));
    ASSERT_TRUE(test::waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
}

} // namespace
} // namespace vantelo
