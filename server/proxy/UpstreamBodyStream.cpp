/*
 * Adapts an HTTP reply to the pull interface of ByteStream, counting the bytes handed out so that
 * the end can be judged against the announced length. The verdict waits until the reply has
 * finished and its buffer is empty, so bytes already received are delivered before a failure is
 * reported.
 */
#include "server/proxy/UpstreamBodyStream.h"

#include "server/http/HttpStream.h"

namespace vantelo {

// m_announced is read from m_body, not from the moved-out parameter, which relies on m_body being
// declared first.
UpstreamBodyStream::UpstreamBodyStream(std::unique_ptr<HttpStream> body)
    : m_body(std::move(body)), m_announced(m_body->contentLength())
{
    QNetworkReply& reply = m_body->reply();
    reply.setReadBufferSize(kReadBuffer);
    connect(&reply, &QNetworkReply::readyRead, this, &ByteStream::readable);
    // The end may come without new bytes, so it must wake the reader too.
    connect(&reply, &QNetworkReply::finished, this, &ByteStream::readable);
}

UpstreamBodyStream::~UpstreamBodyStream()
{
    // Disconnected first: a cancel that makes the reply finish would otherwise signal from an
    // object being destroyed.
    m_body->reply().disconnect(this);
    if (!m_body->reply().isFinished())
        m_body->cancel();
}

QByteArray UpstreamBodyStream::readAvailable(qint64 maxBytes)
{
    QByteArray data = m_body->take(maxBytes);
    m_delivered += data.size();
    return data;
}

bool UpstreamBodyStream::isComplete() const
{
    const QNetworkReply& reply = m_body->reply();
    return reply.isFinished() && reply.bytesAvailable() == 0 && reply.error() == QNetworkReply::NoError
        && (!m_announced || m_delivered == *m_announced);
}

std::optional<QString> UpstreamBodyStream::failure() const
{
    const QNetworkReply& reply = m_body->reply();
    if (!reply.isFinished() || reply.bytesAvailable() > 0)
        return std::nullopt;
    if (const std::optional<HttpError> error = m_body->failure())
        return error->message();
    if (m_announced && m_delivered != *m_announced)
        return QStringLiteral("Body ended after %1 of %2 bytes").arg(m_delivered).arg(*m_announced);
    return std::nullopt;
}

} // namespace vantelo
