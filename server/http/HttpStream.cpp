#include "server/http/HttpStream.h"

#include "server/http/ReplyWait.h"

#include <QMetaEnum>

namespace vantelo {

HttpStream::HttpStream(HttpResponse head, std::unique_ptr<QNetworkReply, ReplyDeleter> reply,
                       std::shared_ptr<HttpClient> client)
    : m_head(std::move(head)), m_reply(std::move(reply)), m_client(std::move(client))
{
}

std::optional<qint64> HttpStream::contentLength() const
{
    bool valid = false;
    const qint64 length = m_head.headers.valueOr("content-length").toLongLong(&valid);
    return valid ? std::optional<qint64>(length) : std::nullopt;
}

QCoro::Task<QByteArray> HttpStream::read()
{
    for (;;) {
        if (m_cancelled)
            co_return QByteArray();
        if (m_reply->bytesAvailable() > 0)
            co_return m_reply->readAll();
        if (m_reply->isFinished()) {
            const QNetworkReply::NetworkError code = m_reply->error();
            if (code != QNetworkReply::NoError && !m_cancelled) {
                const QString name =
                    QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code));
                throw HttpError(code == QNetworkReply::OperationCanceledError ? HttpErrorKind::cancel
                                                                              : HttpErrorKind::connectionError,
                                m_head.request, m_head, name + QStringLiteral(" (") + m_head.request.describe() + u')');
            }
            co_return QByteArray();
        }
        co_await ReplyNews(m_reply.get());
    }
}

void HttpStream::cancel()
{
    m_cancelled = true;
    m_reply->abort();
}

} // namespace vantelo
