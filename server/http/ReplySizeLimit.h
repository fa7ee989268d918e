#pragma once

#include <QNetworkReply>
#include <QPointer>

namespace vantelo {

// The size limit of a reply read whole into memory: aborts it as soon as its
// announced length or the bytes received pass `maxBytes`, and tells a reply
// that arrived whole before the limit was set from one within it.
class ReplySizeLimit {
public:
    ReplySizeLimit(QNetworkReply* reply, qint64 maxBytes);
    ~ReplySizeLimit();
    ReplySizeLimit(const ReplySizeLimit&) = delete;
    ReplySizeLimit& operator=(const ReplySizeLimit&) = delete;

    bool exceeded() const;

private:
    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes;
    bool m_exceeded = false;
    QMetaObject::Connection m_connection;
};

} // namespace vantelo
