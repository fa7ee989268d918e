/*
 * Hands out a reply's body while it arrives, either awaited through read() or pulled without
 * waiting through take(). Both tell the idle deadline when the reader has run out of bytes. Once
 * the reply finishes, failure() decides whether the end was normal; read() throws what it finds,
 * while a caller of take() has to ask for it.
 */
#include "server/http/HttpStream.h"

#include <QMetaEnum>

namespace vantelo {

HttpStream::HttpStream(HttpResponse head, OwnedReply reply, Clock::Duration idleTimeout)
    : m_head(std::move(head)), m_reply(std::move(reply)), m_idle(m_reply.get(), idleTimeout)
{
}

std::optional<qint64> HttpStream::contentLength() const
{
    bool valid = false;
    // A missing or non-numeric value fails the conversion and gives none.
    const qint64 length = m_head.headers.valueOr("content-length").toLongLong(&valid);
    return valid ? std::optional<qint64>(length) : std::nullopt;
}

QCoro::Task<QByteArray> HttpStream::read()
{
    for (;;) {
        if (m_cancelled)
            co_return QByteArray();
        // Tested before the finished state, so bytes received ahead of a break are delivered first
        // and the error comes on a later read.
        if (m_reply->bytesAvailable() > 0)
            co_return m_reply->readAll();
        if (m_reply->isFinished()) {
            if (std::optional<HttpError> error = failure())
                throw *error;
            co_return QByteArray();
        }
        m_idle.readerWaiting();
        // Waking up promises no bytes, so the loop checks every state again.
        co_await ReplyNews(m_reply.get());
    }
}

QByteArray HttpStream::take(qint64 maxBytes)
{
    QByteArray data = m_reply->read(maxBytes);
    if (m_reply->bytesAvailable() == 0)
        m_idle.readerWaiting();
    return data;
}

std::optional<HttpError> HttpStream::failure() const
{
    if (m_cancelled || !m_reply->isFinished())
        return std::nullopt;
    // Asked before the network error, so an expired wait is reported as receiveTimeout whatever
    // code the reply ended with.
    if (m_idle.expired())
        return HttpError::idle(m_head.request, m_head, m_idle.timeout());
    const QNetworkReply::NetworkError code = m_reply->error();
    if (code == QNetworkReply::NoError)
        return std::nullopt;
    const QString name = QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code));
    return HttpError(code == QNetworkReply::OperationCanceledError ? HttpErrorKind::cancel
                                                                  : HttpErrorKind::connectionError,
                     m_head.request, m_head, name + QStringLiteral(" (") + m_head.request.describe() + u')');
}

void HttpStream::cancel()
{
    // Set before abort(), which can emit finished() at once; a handler that then asks failure()
    // gets none.
    m_cancelled = true;
    m_reply->abort();
}

} // namespace vantelo
