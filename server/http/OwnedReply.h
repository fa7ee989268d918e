#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <memory>

namespace vantelo {

class HttpClient;

// A reply together with the client whose network manager is its parent.
// Letting go deletes the reply first and releases the client only afterwards,
// from the event loop: a manager that went first would delete the reply under
// its holder, possibly from inside one of the reply's own signals.
class OwnedReply {
public:
    OwnedReply() = default;
    OwnedReply(QNetworkReply* reply, std::shared_ptr<HttpClient> client);
    ~OwnedReply();
    OwnedReply(OwnedReply&& other) noexcept;
    OwnedReply& operator=(OwnedReply&& other) noexcept;
    OwnedReply(const OwnedReply&) = delete;
    OwnedReply& operator=(const OwnedReply&) = delete;

    // Null once let go (or if the reply went some other way).
    QNetworkReply* get() const { return m_reply.data(); }
    QNetworkReply* operator->() const { return m_reply.data(); }
    QNetworkReply& operator*() const { return *m_reply; }

    void reset();

private:
    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<HttpClient> m_client;
};

} // namespace vantelo
