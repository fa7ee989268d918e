/*
 * Watches the download progress of one reply and aborts it once it outgrows the limit.
 */
#include "server/http/ReplySizeLimit.h"

namespace vantelo {

ReplySizeLimit::ReplySizeLimit(QNetworkReply* reply, qint64 maxBytes) : m_reply(reply), m_maxBytes(maxBytes)
{
    auto check = [this, reply, maxBytes](qint64 received, qint64 total) {
        // Qt reports an unknown length as -1, which passes the second test, so then only the
        // received bytes count.
        if (m_exceeded || (received <= maxBytes && total <= maxBytes))
            return;
        // Set before abort, which emits finished at once: handlers of that signal may already ask
        // `exceeded`.
        m_exceeded = true;
        reply->abort();
    };
    m_connection = QObject::connect(reply, &QNetworkReply::downloadProgress, reply, check);
}

ReplySizeLimit::~ReplySizeLimit() { QObject::disconnect(m_connection); }

bool ReplySizeLimit::exceeded() const
{
    return m_exceeded || (m_reply && m_reply->bytesAvailable() > m_maxBytes);
}

} // namespace vantelo
