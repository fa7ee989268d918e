#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

namespace vantelo::test {

// One request as the fake server received it.
struct RecordedRequest {
    QByteArray method;
    QString path;       // decoded path without the query
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    // Query of the URL, or of a form-encoded body.
    QUrlQuery params() const;
};

// A body the test hands out piece by piece: the reply's head goes out at
// once (announcing `announcedLength`, else the body's size), then each
// release() sends the next bytes; cut() closes the connection where it is.
class FakeBodyFeed : public QObject {
    Q_OBJECT
public:
    explicit FakeBodyFeed(QByteArray body, std::optional<qint64> announcedLength = std::nullopt)
        : m_body(std::move(body)), m_announced(announcedLength)
    {
    }
    const QByteArray& body() const { return m_body; }
    qint64 announcedLength() const { return m_announced.value_or(m_body.size()); }
    qint64 released() const { return m_released; }
    bool isCut() const { return m_cut; }
    void release(qint64 bytes)
    {
        m_released = std::min<qint64>(m_body.size(), m_released + bytes);
        emit changed();
    }
    void releaseAll() { release(m_body.size()); }
    void cut()
    {
        m_cut = true;
        emit changed();
    }

signals:
    void changed();

private:
    QByteArray m_body;
    std::optional<qint64> m_announced;
    qint64 m_released = 0;
    bool m_cut = false;
};

struct FakeReply;

// An answer the handler gives later (after a request of its own, say): the
// connection waits, its loop running, until answer() hands the reply over.
class FakeLaterReply : public QObject {
    Q_OBJECT
public:
    void answer(const FakeReply& reply);
    bool answered() const { return m_answered; }

signals:
    void ready(const vantelo::test::FakeReply& reply);

private:
    bool m_answered = false;
};

// A scripted answer. Bodies can be sent in pieces with pauses between them
// (pauses and delays run on the injectable clock),
// with chunked transfer encoding, and can serve byte ranges.
struct FakeReply {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;         // before the status line
    int pieceCount = 1;      // body split into this many pieces ...
    int pieceIntervalMs = 0; // ... sent this far apart
    bool chunked = false;    // Transfer-Encoding: chunked instead of Content-Length
    bool acceptRanges = false; // answer "Range: bytes=a-b" with 206 / 416
    bool dropConnection = false; // close without answering
    // Announces the whole body but closes the connection after this many bytes.
    std::optional<qint64> cutAfterBytes;
    std::shared_ptr<FakeBodyFeed> feed; // body sent as the test releases it
    std::shared_ptr<FakeLaterReply> later; // the real answer comes from it

    static FakeReply text(const QByteArray& body, const QByteArray& contentType = "text/plain", int status = 200);
    static FakeReply json(const QByteArray& body, int status = 200);
    static FakeReply xml(const QByteArray& body, int status = 200);
    static FakeReply bytes(const QByteArray& body, const QByteArray& contentType); // with ranges
    static FakeReply redirect(const QByteArray& location, int status = 302);
    static FakeReply statusOnly(int status);
    FakeReply& withHeader(const QByteArray& name, const QByteArray& value);
};

using FakeHandler = std::function<FakeReply(const RecordedRequest&)>;

// A small HTTP/1.1 server on 127.0.0.1 (or another loopback address) with a
// port chosen by the system. Routes match by method ("*" for any) and exact
// path; unknown paths get 404. Fakes of each server kind are built on it.
class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    explicit FakeHttpServer(QObject* parent = nullptr);
    // Listens on `address`, e.g. QHostAddress::LocalHostIPv6; see listening().
    explicit FakeHttpServer(const QHostAddress& address, QObject* parent = nullptr);
    ~FakeHttpServer() override;

    // False when the address could not be bound (a machine without IPv6).
    bool listening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QUrl baseUrl() const; // "http://127.0.0.1:<port>", "http://[::1]:<port>"
    QString url(const QString& pathAndQuery) const;

    void route(const QByteArray& method, const QString& path, FakeHandler handler);
    void route(const QByteArray& method, const QString& path, const FakeReply& reply);
    // Handler for every request no route matches.
    void setFallback(FakeHandler handler);

    // Reply bodies to `path` still being sent (paced or fed ones that have not
    // ended and whose connection is open), and the most there were at once.
    int bodiesInFlight(const QString& path) const { return m_inFlight.value(path); }
    int maxBodiesInFlight(const QString& path) const { return m_maxInFlight.value(path); }
    // Body bytes of the latest reply to `path` written so far.
    qint64 latestBodyBytesSent(const QString& path) const { return m_latestBody.value(path).second; }

    const QList<RecordedRequest>& requests() const { return m_requests; }
    // Connections accepted so far (a client that keeps its connection alive makes one).
    int connections() const { return m_connections; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const RecordedRequest& request);

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const RecordedRequest& request);
    void send(QTcpSocket* socket, const RecordedRequest& request, FakeReply reply);
    void sendFed(QTcpSocket* socket, const std::shared_ptr<FakeBodyFeed>& feed,
                 QList<std::pair<QByteArray, QByteArray>> headers, int status);

    QTcpServer m_server;
    QHash<QString, FakeHandler> m_routes; // "METHOD path"
    FakeHandler m_fallback;
    QList<RecordedRequest> m_requests;
    void bodyStarted(QTcpSocket* socket, const QString& path);
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QString, int> m_inFlight;
    QHash<QString, int> m_maxInFlight;
    void bodyBytesSent(const QString& path, int body, qint64 bytes);
    QHash<QString, std::pair<int, qint64>> m_latestBody; // body number, bytes written
    int m_bodies = 0;
    int m_connections = 0;
};

} // namespace vantelo::test
