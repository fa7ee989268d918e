/*
 * Accepts peers over TCP, passes each one's bytes through a TransferRequestReader and writes back
 * at most one answer. The responder owns the listener but merely watches its connections through
 * QPointers; a connection deletes itself on disconnect, which lets one still sending outlive the
 * responder. m_answered marks a connection as finished, so that later reads, the time-out and
 * close() leave it alone.
 */
#include "server/transfer/TransferResponder.h"

#include "core/time/Timer.h"

#include <QTcpSocket>

namespace vantelo {

namespace {

// A peer that sends no whole request in this time is cut off.
constexpr auto kRequestTime = std::chrono::seconds(10);

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

} // namespace

TransferResponder::TransferResponder(Handler handler, HeadCheck headCheck, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_headCheck(std::move(headCheck))
{
}

TransferResponder::~TransferResponder()
{
    close();
}

bool TransferResponder::listen(const QHostAddress& address)
{
    close();
    m_server = std::make_unique<QTcpServer>();
    m_guard.acceptInTurns(*m_server, [this] { acceptConnections(); });
    if (m_server->listen(address, 0))
        return true;
    // After a failed bind isListening() is false and port() is 0 again.
    m_server.reset();
    return false;
}

void TransferResponder::close()
{
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    for (const QPointer<TransferConnection>& connection : std::as_const(m_connections)) {
        // abort() deletes the connection later, not at once, so nothing is destroyed during this
        // loop.
        if (connection && !connection->answered())
            connection->abort();
    }
    m_connections.clear();
}

void TransferResponder::acceptConnections()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (!m_guard.admit(socket))
            continue;
        // A QPointer turns null when its connection is deleted; dropping those here keeps the list
        // from growing with every finished peer.
        m_connections.removeAll(nullptr);
        m_connections.append(new TransferConnection(socket, m_handler, m_headCheck, &m_guard));
    }
}

TransferConnection::TransferConnection(QTcpSocket* socket, TransferResponder::Handler handler,
                                       TransferResponder::HeadCheck headCheck, ConnectionGuard* guard)
    : m_socket(socket), m_handler(std::move(handler)), m_reader(std::move(headCheck)), m_guard(guard)
{
    // A socket from nextPendingConnection is a child of its QTcpServer. Taking it over keeps it
    // alive when close() destroys the server.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &TransferConnection::read);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // The time runs from acceptance and covers the body as well as the head; progress does not
    // extend it.
    Timer::singleShot(kRequestTime, this, [this] {
        if (!m_answered)
            abort();
    });
    // Bytes that arrived before readyRead was connected may not raise the signal again, so they
    // are fetched now.
    read();
}

void TransferConnection::abort()
{
    m_answered = true;
    m_socket->abort();
    // Asked for here too, because a socket that is already disconnected emits no signal. A second
    // deleteLater does no harm.
    deleteLater();
}

void TransferConnection::read()
{
    if (m_answered)
        return;
    switch (m_reader.feed(m_socket->readAll())) {
    case TransferRequestReader::Progress::needMore:
        // Clearing the pointer makes this happen once at most. A request that is complete in its
        // first read never gets here.
        if (m_guard && m_reader.headAccepted()) {
            m_guard->headRead(m_socket);
            m_guard.clear();
        }
        return;
    case TransferRequestReader::Progress::failed:
        answer(TransferAnswer{m_reader.failureStatus(), {}, {}, {}});
        return;
    case TransferRequestReader::Progress::complete:
        answer(m_handler(m_reader.request()));
        return;
    }
}

void TransferConnection::answer(const TransferAnswer& answer)
{
    m_answered = true;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    HttpHeaders headers = answer.headers;
    if (!answer.contentType.isEmpty())
        headers.set("content-type", answer.contentType);
    headers.set("content-length", QByteArray::number(answer.body.size()));
    headers.set("connection", "close");
    for (const auto& [name, value] : headers.fields())
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    m_socket->write(head + answer.body);
    // Closes once everything written has gone out.
    m_socket->disconnectFromHost();
}

} // namespace vantelo
