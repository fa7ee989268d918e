#pragma once

#include "server/http/HttpHeaders.h"
#include "server/net/ConnectionGuard.h"
#include "server/transfer/TransferRequestReader.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <functional>
#include <memory>

namespace vantelo {

struct TransferAnswer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    HttpHeaders headers;
};

class TransferConnection;

// The receiver's small HTTP/1.1 server: listens on one address at a port the
// system chooses, reads one request per connection (bodies over 1 MiB are
// refused with 413 unread, and a head the head check refuses gets its status
// before any body is read), answers it through the handler and closes. An
// answer already written is still delivered after the responder is gone.
// Open connections are capped as ConnectionGuard says (each has its own
// request time-out).
class TransferResponder : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<TransferAnswer(const ReceivedRequest&)>;
    using HeadCheck = TransferRequestReader::HeadCheck;

    explicit TransferResponder(Handler handler, HeadCheck headCheck = {}, QObject* parent = nullptr);
    ~TransferResponder() override;

    // Stops any earlier listener first. False when the address cannot be bound.
    bool listen(const QHostAddress& address);
    // Stops listening and drops the connections that have no answer yet.
    void close();
    bool isListening() const { return m_server && m_server->isListening(); }
    quint16 port() const { return m_server ? m_server->serverPort() : 0; }

private:
    void acceptConnections();

    Handler m_handler;
    HeadCheck m_headCheck;
    ConnectionGuard m_guard{ConnectionGuard::Limits{.headTime = std::nullopt}};
    std::unique_ptr<QTcpServer> m_server;
    QList<QPointer<TransferConnection>> m_connections;
};

// One peer connection: a request in, one answer out, then closed.
class TransferConnection : public QObject {
    Q_OBJECT
public:
    TransferConnection(QTcpSocket* socket, TransferResponder::Handler handler, TransferResponder::HeadCheck headCheck,
                       ConnectionGuard* guard);

    bool answered() const { return m_answered; }
    void abort();

private:
    void read();
    void answer(const TransferAnswer& answer);

    QTcpSocket* m_socket;
    TransferResponder::Handler m_handler;
    TransferRequestReader m_reader;
    // Told once the head is accepted, so a body still uploading is not taken
    // for an idle connection; gone with the responder.
    QPointer<ConnectionGuard> m_guard;
    bool m_answered = false;
};

} // namespace vantelo
