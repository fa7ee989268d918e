#pragma once

#include "server/dlna/PeerListener.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUrl>
#include <optional>

class QTcpSocket;

namespace vantelo {

// Receives the GENA NOTIFY requests of one renderer's subscription: listens on
// the local address that reaches the renderer, under a random path, answers
// that renderer only, and takes events of the one subscription it knows
// (unknown SIDs get 412).
class NotifyResponder : public QObject {
    Q_OBJECT
public:
    explicit NotifyResponder(QHostAddress renderer, QObject* parent = nullptr);

    // Starts listening when not yet; false when no local address reaches the renderer.
    bool listen();
    // "http://<local address>:<port>/<random path>"; empty before listen().
    QUrl callbackUrl() const;

    // A subscription is on its way: NOTIFYs arriving before its SID is known
    // wait for it instead of being refused.
    void expectSid();
    // The subscription whose events are taken; empty: none.
    void setSid(const QString& sid);
    const QString& sid() const { return m_sid; }

signals:
    // The body of an accepted NOTIFY.
    void notified(const QByteArray& body);

private:
    struct Request {
        RequestHead head;
        QByteArray body;
    };
    void onReceived(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);

    PeerListener m_listener;
    QHostAddress m_renderer;
    QByteArray m_path;
    QString m_sid;
    std::optional<qint64> m_lastSequence; // of the current SID
    bool m_awaitingSid = false;
    QList<std::pair<QTcpSocket*, Request>> m_held;
};

} // namespace vantelo
