#pragma once

#include "core/settings/NetworkSettings.h"
#include "core/settings/SectionHolder.h"
#include "playback/dlna/CastMediaSource.h"
#include "server/dlna/PeerListener.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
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
// included. A song's cover goes the same way when it is a cached file, else
// the renderer gets none.
class CastStreamListener : public QObject, public CastMediaSource {
    Q_OBJECT
public:
    // `network`: the proxy rule of the streams it fetches.
    CastStreamListener(MediaAddressSource& addresses, SectionHolder<NetworkSettings>& network, QObject* parent = nullptr);
    ~CastStreamListener() override;

    bool open(const QHostAddress& renderer) override;
    void close() override;
    // Fails while no renderer is selected.
    QCoro::Task<CastMedia> mediaFor(QueueSong song) override;

    bool isListening() const { return m_listener.isListening(); }

private:
    struct Source {
        QueueSong song;
        QString address;
        QByteArray contentType; // of a local file
    };
    void onReceived(QTcpSocket* socket);
    // "http://<local address>:<port>/id/<new key>" for `source`.
    QString addressFor(Source source);
    QCoro::Task<> serve(QPointer<QTcpSocket> socket, QByteArray method, Source source, QByteArray range);
    // `headSent`: set once the answer's head is out, after which a failure can only cut it.
    QCoro::Task<> serveFile(QPointer<QTcpSocket> socket, bool head, Source source, QByteArray range, bool& headSent);
    QCoro::Task<> relay(QPointer<QTcpSocket> socket, bool head, Source source, QByteArray range, bool& headSent);

    MediaAddressSource& m_addresses;
    std::shared_ptr<HttpClient> m_http;
    PeerListener m_listener;
    QHash<QString, Source> m_keys;
};

} // namespace vantelo
