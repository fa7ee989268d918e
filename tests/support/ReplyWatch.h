#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace vantelo::test {

// Watches the replies of `network` started so far: how many requests have
// gone out and how many body bytes came in. The client learns both through
// queued signals from the network thread, possibly after the server acted; a
// test moves the fake clock only once they arrived, or the jump would count
// against the connect or idle time-out.
class ReplyWatch {
public:
    explicit ReplyWatch(QNetworkAccessManager& network)
    {
        for (QNetworkReply* reply : network.findChildren<QNetworkReply*>()) {
            QObject::connect(reply, &QNetworkReply::requestSent, reply, [state = m_state] { ++state->sent; });
            // readyRead, not downloadProgress: Qt holds the latter back for
            // a while after the request started.
            QObject::connect(reply, &QNetworkReply::readyRead, reply,
                             [state = m_state, reply] { state->received = reply->bytesAvailable(); });
        }
    }
    int sent() const { return m_state->sent; }
    qint64 received() const { return m_state->received; }

private:
    struct State {
        int sent = 0;
        qint64 received = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace vantelo::test
