#pragma once

#include "playback/dlna/CastMediaSource.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <memory>

class QTcpSocket;

namespace vantelo {

class HttpClient;
class MediaAddressSource;

// The stream a renderer fetches: no server address (with its credentials)
// ever reaches the renderer. While a renderer is selected this listens on the
// local address that reaches it, answers that peer only, GET and HEAD, under
// "/id/<random key>" keys made this session; it relays the song from where
// the local player would open it (file, local proxy or server), byte ranges
// included.
class CastStreamListener : public QObject, public CastMediaSource {
    Q_OBJECT
public:
    explicit CastStreamListener(MediaAddressSource& addresses, QObject* parent = nullptr);
    ~CastStreamListener() override;

    bool open(const QHostAddress& renderer) override;
    void close() override;
    // Fails while no renderer is selected.
    QCoro::Task<CastMedia> mediaFor(QueueSong song) override;

    bool isListening() const { return m_server.isListening(); }

private:
    struct Source {
        QueueSong song;
        QString address;
    };
    void onConnection();
    void onReadable(QTcpSocket* socket);
    QCoro::Task<> serve(QPointer<QTcpSocket> socket, QByteArray method, Source source, QByteArray range);
    QCoro::Task<> serveFile(QPointer<QTcpSocket> socket, bool head, QString path, QByteArray range);
    QCoro::Task<> relay(QPointer<QTcpSocket> socket, bool head, Source source, QByteArray range);

    MediaAddressSource& m_addresses;
    std::shared_ptr<HttpClient> m_http;
    QTcpServer m_server;
    QHostAddress m_peer;
    QHash<QString, Source> m_keys;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

} // namespace vantelo
