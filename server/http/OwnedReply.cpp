#include "server/http/OwnedReply.h"

#include "server/http/HttpClient.h"

#include <QCoreApplication>
#include <utility>

namespace vantelo {

namespace {

class ClientKeeper : public QObject {
public:
    explicit ClientKeeper(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

private:
    std::shared_ptr<HttpClient> m_client;
};

} // namespace

OwnedReply::OwnedReply(QNetworkReply* reply, std::shared_ptr<HttpClient> client)
    : m_reply(reply), m_client(std::move(client))
{
}

OwnedReply::~OwnedReply() { reset(); }

OwnedReply::OwnedReply(OwnedReply&& other) noexcept
    : m_reply(std::exchange(other.m_reply, nullptr)), m_client(std::move(other.m_client))
{
}

OwnedReply& OwnedReply::operator=(OwnedReply&& other) noexcept
{
    if (this != &other) {
        reset();
        m_reply = std::exchange(other.m_reply, nullptr);
        m_client = std::move(other.m_client);
    }
    return *this;
}

void OwnedReply::reset()
{
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        reply->disconnect();
        reply->deleteLater();
    }
    std::shared_ptr<HttpClient> client = std::exchange(m_client, nullptr);
    // This may be the client's last holder: its manager (and any reply still
    // queued for deletion with it) goes from the loop, not from here.
    // A keeper deleted later, not a queued call holding it: a queued call
    // dropped unrun at shutdown would free the manager inside Qt's posted-event
    // lock, and its network thread can wait on that lock (a deadlock).
    if (client && QCoreApplication::instance())
        (new ClientKeeper(std::move(client)))->deleteLater();
}

} // namespace vantelo
