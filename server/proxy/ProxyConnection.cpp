#include "server/proxy/ProxyConnection.h"

#include "core/logging/Log.h"
#include "server/net/ConnectionGuard.h"
#include "server/proxy/ByteStream.h"

namespace vantelo {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    default: return "Internal Server Error";
    }
}

} // namespace

ProxyConnection::ProxyConnection(QTcpSocket* socket, RequestHandler handler, ConnectionGuard* guard,
                                 QObject* parent)
    : QObject(parent), m_socket(socket), m_handler(std::move(handler)), m_guard(guard)
{
    m_socket->setParent(this);
    // Whatever a client sends beyond a head is not kept: no more than a head's
    // worth waits in memory.
    m_socket->setReadBufferSize(kMaxRequestHeadSize);
    // The head and the body go out in separate writes; without this the body
    // would wait for the client's delayed acknowledgement.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, &ProxyConnection::readRequest);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &ProxyConnection::pump);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        // The client hung up (or the answer is out): the body stream, and any
        // upstream request behind it, ends now.
        m_body.reset();
        deleteLater();
    });
    readRequest();
}

void ProxyConnection::readRequest()
{
    if (m_requestRead) {
        // One request per connection: later bytes are read only to be dropped.
        m_socket->skip(m_socket->bytesAvailable());
        return;
    }
    m_buffer += m_socket->readAll();
    RequestHeadRead read = readRequestHead(m_buffer);
    if (read.state == RequestHeadRead::State::incomplete)
        return;
    m_requestRead = true;
    m_buffer = QByteArray();
    if (m_guard)
        m_guard->headRead(m_socket);
    if (read.state == RequestHeadRead::State::tooLarge || read.head.version.isEmpty()) {
        sendStatus(400);
        return;
    }
    m_handler(*this, std::move(read.head));
}

void ProxyConnection::sendStatus(int status, HttpHeaders headers)
{
    sendHead(status, std::move(headers), 0);
    close();
}

void ProxyConnection::sendHead(int status, HttpHeaders headers, std::optional<qint64> contentLength)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    m_chunked = !contentLength;
    if (contentLength)
        headers.set("content-length", QByteArray::number(*contentLength));
    else
        headers.set("transfer-encoding", "chunked");
    headers.set("connection", "close");
    for (const auto& [name, value] : headers.fields())
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    m_socket->write(head);
}

void ProxyConnection::sendBody(std::unique_ptr<ByteStream> body)
{
    m_body = std::move(body);
    connect(m_body.get(), &ByteStream::readable, this, &ProxyConnection::pump);
    pump();
    // The head and the first bytes leave now rather than at the socket's
    // next turn of the loop: the player is waiting for them.
    m_socket->flush();
}

void ProxyConnection::pump()
{
    if (!m_body)
        return;
    while (m_socket->bytesToWrite() < kSendBufferHigh) {
        const QByteArray data = m_body->read(kPieceSize);
        if (!data.isEmpty()) {
            writeBody(data);
            continue;
        }
        if (const std::optional<QString> error = m_body->error()) {
            logError(QStringLiteral("代理请求失败: ") + *error);
            // The status is out already; a cut connection tells the client
            // the body is incomplete.
            m_body.reset();
            m_socket->abort();
            return;
        }
        if (m_body->atEnd()) {
            if (m_chunked)
                m_socket->write("0\r\n\r\n");
            m_body.reset();
            close();
        }
        return;
    }
}

void ProxyConnection::writeBody(const QByteArray& data)
{
    if (m_chunked)
        m_socket->write(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
    else
        m_socket->write(data);
}

void ProxyConnection::close() { m_socket->disconnectFromHost(); }

} // namespace vantelo
