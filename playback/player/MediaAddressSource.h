#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/TransformSettings.h"
#include "playback/queue/QueueSong.h"

#include <QCoroTask>
#include <QObject>
#include <functional>

namespace vantelo {

class ConnectivityState;
class ServerRegistry;

// Where the local player opens a song from, and the local streaming proxy
// behind it.
class MediaAddressSource {
public:
    virtual ~MediaAddressSource() = default;
    virtual QCoro::Task<QString> addressFor(QueueSong song) = 0;
    // The header fields ("Name: value") the player sends with `address`, the
    // one addressFor gave for `song`; none by default.
    virtual QList<QByteArray> headerFieldsFor(const QueueSong& song, const QString& address) const;
    // The answer to a connection error while the proxy streams.
    virtual QCoro::Task<> restartProxy() = 0;
};

// The address of a song, in this order: a radio station's address; the
// song's own file ("file://") when it exists; through the local streaming
// proxy when "saveWhenStreaming" is on; the song's stream address on its
// server (empty without one).
//
// The proxy is bound through `ProxyHooks` by the composition root; without
// hooks songs are opened from their file or the server directly.
class StreamMediaAddresses : public MediaAddressSource {
public:
    struct ProxyHooks {
        // Starts the proxy when needed and gives its address for the song,
        // whose stream is kept under `cacheFile`.
        std::function<QCoro::Task<QString>(QueueSong song, QString streamUrl, QString cacheFile)> addressFor;
        std::function<QCoro::Task<>()> restart;
    };
    // `servers`, `transform` and `connectivity` live for the whole run (the
    // application context's).
    StreamMediaAddresses(const ServerRegistry& servers, SectionHolder<TransformSettings>& transform,
                         const ConnectivityState& connectivity, ProxyHooks proxy = {})
        : m_servers(servers), m_transform(transform), m_connectivity(connectivity), m_proxy(std::move(proxy))
    {
    }

    QCoro::Task<QString> addressFor(QueueSong song) override;
    // The song's server client's streamHeaders(), only for an address on that
    // server: a proxy, a cached file or a radio station gets none.
    QList<QByteArray> headerFieldsFor(const QueueSong& song, const QString& address) const override;
    QCoro::Task<> restartProxy() override;

private:
    const ServerRegistry& m_servers;
    SectionHolder<TransformSettings>& m_transform;
    const ConnectivityState& m_connectivity;
    ProxyHooks m_proxy;
};

// The song's stream address on its server, with the transcoding settings'
// format and the current stream quality; empty without a client.
QString songStreamUrl(const ServerRegistry& servers, SectionHolder<TransformSettings>& transform,
                      const ConnectivityState& connectivity, const QueueSong& song);
// The file the song's streamed copy is kept under in the song cache (or its
// downloaded file when that lies in the music folder).
QString songCacheFile(const ServerRegistry& servers, SectionHolder<TransformSettings>& transform,
                      const ConnectivityState& connectivity, const QueueSong& song);

} // namespace vantelo
