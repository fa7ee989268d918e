#include "server/dlna/PeerListener.h"

#include "EventLoop.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

namespace vantelo {
namespace {

TEST(PeerListenerTest, RequestHeadsAreReadOnlyWhenWhole)
{
    struct Case {
        const char* name;
        QByteArray received;
        bool whole;
        QByteArray method;
        QByteArray path;
        QByteArray range;
        qsizetype size;
    };
    const QByteArray get = "GET /id/k HTTP/1.1\r\nHost: x\r\nRANGE:  bytes=1-2 \r\n\r\n";
    const Case cases[] = {
        {"whole, names folded", get, true, "GET", "/id/k", "bytes=1-2", get.size()},
        {"body after the head", get + "body", true, "GET", "/id/k", "bytes=1-2", get.size()},
        {"head not finished", "GET /id/k HTTP/1.1\r\nHost: x\r\n", false, {}, {}, {}, 0},
        {"bare line ends only", "GET / HTTP/1.1\nHost: x\n\n", false, {}, {}, {}, 0},
        {"empty start line", "\r\n\r\n", true, "", "", {}, 4},
        {"header without colon", "HEAD /x HTTP/1.1\r\nbroken\r\n\r\n", true, "HEAD", "/x", {}, 28},
    };
    for (const Case& c : cases) {
        const std::optional<PeerRequestHead> head = parsePeerRequestHead(c.received);
        ASSERT_EQ(head.has_value(), c.whole) << c.name;
        if (!head)
            continue;
        EXPECT_EQ(head->method, c.method) << c.name;
        EXPECT_EQ(head->path, c.path) << c.name;
        EXPECT_EQ(head->headers.value("range"), c.range) << c.name;
        EXPECT_EQ(head->size, c.size) << c.name;
    }
}

TEST(PeerListenerTest, AHeadThatNeverEndsIsRefusedAfter16KiB)
{
    PeerListener listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    QTcpSocket socket;
    const QUrl url = listener.urlFor(QStringLiteral("/"));
    socket.connectToHost(QHostAddress(url.host()), quint16(url.port()));
    ASSERT_TRUE(test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write("GET / HTTP/1.1\r\nX-Long: " + QByteArray(17 * 1024, 'a'));
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    ASSERT_TRUE(test::waitUntil([&] { return answer.startsWith("HTTP/1.1 400"); }));
    ASSERT_TRUE(test::waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
}

} // namespace
} // namespace vantelo
