#pragma once

#include "server/http/HttpHeaders.h"
#include "server/net/RequestHead.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <optional>

namespace vantelo {

class ByteStream;
class ConnectionGuard;

// One request as the proxy received it; header names lower-cased.
using ProxyRequest = RequestHead;

// One client connection of the streaming proxy: reads one HTTP/1.1 request,
// hands it on, then writes one answer and closes ("connection: close"), so
// every seek of the media engine is a connection of its own. The body is
// pulled from its stream only while the socket's send buffer is low, so a
// slow client never makes the proxy hold more than about kSendBufferHigh
// plus a piece. When the client hangs up, the connection and its stream go
// away at once.
class ProxyConnection : public QObject {
    Q_OBJECT
public:
    using RequestHandler = std::function<void(ProxyConnection&, ProxyRequest)>;

    static constexpr qint64 kPieceSize = 64 * 1024;
    static constexpr qint64 kSendBufferHigh = 128 * 1024;

    // `guard` (when given) admitted the socket and learns when its head is read.
    ProxyConnection(QTcpSocket* socket, RequestHandler handler, ConnectionGuard* guard = nullptr,
                    QObject* parent = nullptr);

    // An answer without a body.
    void sendStatus(int status, HttpHeaders headers = {});
    // Status line and headers; with no length the body goes chunked.
    void sendHead(int status, HttpHeaders headers, std::optional<qint64> contentLength);
    // Streams the body after sendHead and closes the connection at its end.
    void sendBody(std::unique_ptr<ByteStream> body);

private:
    void readRequest();
    void pump();
    void writeBody(const QByteArray& data);
    void close();

    QTcpSocket* m_socket;
    RequestHandler m_handler;
    QPointer<ConnectionGuard> m_guard;
    QByteArray m_buffer;
    bool m_requestRead = false;
    bool m_chunked = false;
    std::unique_ptr<ByteStream> m_body;
};

} // namespace vantelo
