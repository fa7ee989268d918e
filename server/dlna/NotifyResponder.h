#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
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
    ~NotifyResponder() override;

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
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;
    };
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);
    static void reply(QTcpSocket* socket, int status, const QByteArray& reason);

    QTcpServer m_server;
    QHostAddress m_renderer;
    QByteArray m_path;
    QString m_sid;
    std::optional<qint64> m_lastSequence; // of the current SID
    bool m_awaitingSid = false;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<std::pair<QTcpSocket*, Request>> m_held;
};

// Whether two addresses name the same host (IPv4 and its IPv6-mapped form alike).
bool sameHostAddress(const QHostAddress& a, const QHostAddress& b);
// The address of this computer's interface that reaches `peer`.
QHostAddress localAddressToward(const QHostAddress& peer);
// 128 random bits as 32 hex digits, for paths and keys nobody can guess.
QByteArray randomKey();

} // namespace vantelo
