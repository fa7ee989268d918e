/*
 * Turns the HTTP requests of one renderer into events. onReceived() gathers a connection's bytes
 * until head and body are complete, then either holds the request while a SID is awaited or passes
 * it to answer(), which checks it, replies and emits notified(). Call expectSid() before
 * subscribing and setSid() once the reply is in, since setSid() is what releases the held
 * requests.
 */
#include "server/dlna/NotifyResponder.h"

#include "server/dlna/UpnpReplies.h"

#include <QTcpSocket>

namespace vantelo {

NotifyResponder::NotifyResponder(QHostAddress renderer, QObject* parent)
    : QObject(parent), m_renderer(std::move(renderer)), m_path('/' + randomKey())
{
    connect(&m_listener, &PeerListener::received, this, &NotifyResponder::onReceived);
    connect(&m_listener, &PeerListener::disconnected, this, [this](QTcpSocket* socket) {
        // Held requests keep bare socket pointers, so they must go before the socket is deleted.
        m_held.removeIf([socket](const auto& entry) { return entry.first == socket; });
    });
}

bool NotifyResponder::listen()
{
    return m_listener.isListening() || m_listener.listen(m_renderer);
}

QUrl NotifyResponder::callbackUrl() const
{
    return m_listener.urlFor(QString::fromLatin1(m_path));
}

void NotifyResponder::expectSid()
{
    m_awaitingSid = true;
}

void NotifyResponder::setSid(const QString& sid)
{
    // A new subscription numbers its events afresh; setting the same SID again keeps the count.
    if (sid != m_sid)
        m_lastSequence.reset();
    m_sid = sid;
    m_awaitingSid = false;
    // The list is taken out first because answering can end connections, and the disconnected
    // handler edits m_held. The isOpen() check skips sockets that closed in the meantime.
    const auto held = std::exchange(m_held, {});
    for (const auto& [socket, request] : held) {
        if (m_listener.isOpen(socket))
            answer(socket, request);
    }
}

void NotifyResponder::onReceived(QTcpSocket* socket)
{
    QByteArray& buffer = m_listener.pending(socket);
    RequestHeadRead read = readRequestHead(buffer);
    if (read.state != RequestHeadRead::State::complete)
        return;
    RequestHead& head = read.head;
    bool lengthOk = true;
    // A missing length counts as 0; one that is not a number, is negative or is too large gets
    // 413.
    const qint64 length = head.headers.valueOr("content-length", "0").toLongLong(&lengthOk);
    if (!lengthOk || length < 0 || length > kMaxUpnpXmlBytes) {
        m_listener.stopReading(socket);
        PeerListener::answerEmpty(socket, "413 Payload Too Large");
        return;
    }
    // The body is incomplete: the bytes stay in the buffer and the head is read again when more
    // arrive.
    if (buffer.size() - head.size < length)
        return;
    m_listener.stopReading(socket);
    QByteArray body = buffer.mid(head.size, length);
    Request request{std::move(head), std::move(body)};
    buffer.clear();
    if (m_awaitingSid && request.head.method == "NOTIFY" && request.head.target == m_path) {
        m_held.append({socket, request});
        return;
    }
    answer(socket, request);
}

void NotifyResponder::answer(QTcpSocket* socket, const Request& request)
{
    const RequestHead& head = request.head;
    if (head.method != "NOTIFY" || head.target != m_path)
        return PeerListener::answerEmpty(socket, "404 Not Found");
    if (head.headers.valueOr("nt") != "upnp:event" || head.headers.valueOr("nts") != "upnp:propchange")
        return PeerListener::answerEmpty(socket, "400 Bad Request");
    const QString sid = QString::fromUtf8(head.headers.valueOr("sid"));
    // The empty check matters: without it, a request lacking a SID would match while no
    // subscription is set.
    if (m_sid.isEmpty() || sid != m_sid)
        return PeerListener::answerEmpty(socket, "412 Precondition Failed");
    // Sent before the order check, so a stale event is acknowledged as well.
    PeerListener::answerEmpty(socket, "200 OK");
    // Each NOTIFY comes on its own connection, so they can overtake each
    // other: one older than the last taken is stale.
    bool numbered = false;
    const qint64 sequence = head.headers.valueOr("seq").toLongLong(&numbered);
    // After 5, another 5 or a late 4 is dropped and 6 is taken. An event without a readable number
    // is passed on and leaves the count alone.
    if (numbered && m_lastSequence && sequence <= *m_lastSequence)
        return;
    if (numbered)
        m_lastSequence = sequence;
    emit notified(request.body);
}

} // namespace vantelo
