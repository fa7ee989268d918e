#pragma once

#include "server/http/HttpError.h"
#include "server/http/HttpResponse.h"

#include <QCoroTask>
#include <QNetworkReply>
#include <memory>
#include <optional>

namespace vantelo {

class HttpClient;

// Hands a QNetworkReply to deleteLater once nobody needs it.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        if (reply) {
            reply->disconnect();
            reply->deleteLater();
        }
    }
};

// A 2xx reply whose body is read while it arrives. Keep it alive while a
// read() is suspended; cancel() ends the transfer (the next read gives the
// end of the body).
class HttpStream {
public:
    HttpStream(HttpResponse head, std::unique_ptr<QNetworkReply, ReplyDeleter> reply,
               std::shared_ptr<HttpClient> client);

    // Status and headers (the body stays empty).
    const HttpResponse& head() const { return m_head; }
    // The announced body length, when the reply names one.
    std::optional<qint64> contentLength() const;
    // The next piece of the body; empty once the body has ended. A transfer
    // that breaks off throws HttpError.
    QCoro::Task<QByteArray> read();
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // The reply itself, for readers that pull the body as their consumer
    // takes it (with a bounded read buffer) instead of awaiting read().
    QNetworkReply& reply() const { return *m_reply; }

private:
    HttpResponse m_head;
    std::unique_ptr<QNetworkReply, ReplyDeleter> m_reply;
    std::shared_ptr<HttpClient> m_client;
    bool m_cancelled = false;
};

} // namespace vantelo
