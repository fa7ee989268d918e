#include "server/proxy/ProxyConnection.h"

#include "core/logging/Log.h"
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

ProxyConnection::ProxyConnection(QTcpSocket* socket, RequestHandler handler, QObject* parent)
    : QObject(parent), m_socket(socket), m_handler(std::move(handler))
{
    m_socket->setParent(this);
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
    if (m_requestRead)
        return;
    m_buffer += m_socket->readAll();
    const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (m_buffer.size() > kMaxHeadSize)
            sendStatus(400);
        return;
    }
    m_requestRead = true;
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3) {
        sendStatus(400);
        return;
    }
    ProxyRequest request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.add(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    m_buffer.clear();
    m_handler(*this, std::move(request));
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
