/*
 * Turns a queue song into an address the engine can open and decides which header fields go with
 * it. addressFor tries the sources in turn and works out the cache path once, which serves both as
 * the place the proxy keeps its copy and as the file to play when the proxy is not used.
 * headerFieldsFor is asked afterwards with the address chosen, since only that shows whether the
 * request goes to the song's server. Both proxy hooks may be unset, and each is tested before its
 * call.
 */
#include "playback/player/MediaAddressSource.h"

#include "core/settings/TransformSettings.h"
#include "core/storage/CachePaths.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"
#include "server/streams/StreamQuality.h"

#include <QFileInfo>
#include <QUrl>

namespace vantelo {

namespace {

bool fileExists(const std::optional<QString>& path) { return path && !path->isEmpty() && QFileInfo::exists(*path); }

QString fileAddress(const QString& path) { return QUrl::fromLocalFile(path).toString(); }

} // namespace

QString songStreamUrl(const ServerRegistry& servers, SectionHolder<TransformSettings>& transform,
                      const ConnectivityState& connectivity, const QueueSong& song)
{
    if (song.itemId.isEmpty())
        return QString();
    // The DLNA back end asks with its own flag when it comes.
    return streamUrlForItem(servers, transform, connectivity, song.serverId, song.itemId.text(), song.mediaSourceId, false).value_or(QString());
}

// The result is just a path: addressFor checks that the file exists before playing it, while the
// proxy gets it either way.
QString songCacheFile(const ServerRegistry& servers, SectionHolder<TransformSettings>& transform,
                      const ConnectivityState& connectivity, const QueueSong& song)
{
    CachedSongQuery query;
    query.rowKey = song.rowId;
    query.suffix = song.extension;
    query.downloadPath = song.cachedFilePath;
    query.musicFolder = CachePaths::defaultDownloadDir();
    query.songCacheFolder = CachePaths::songCacheDir(transform);
    query.transcodeFormat = transform.get().transcodeFormats;
    query.streamQuality = currentStreamQuality(servers, transform, connectivity, false);
    return cachedSongPath(query);
}

QCoro::Task<QString> StreamMediaAddresses::addressFor(QueueSong song)
{
    // Relies on a radio station having a streamUrl, as it is read without a check.
    if (song.isRadioStation())
        co_return *song.streamUrl;
    // A downloaded song plays from its file, never again from the server.
    if (fileExists(song.cachedFilePath))
        co_return fileAddress(*song.cachedFilePath);
    const QString cacheFile = songCacheFile(m_servers, m_transform, m_connectivity, song);
    // Needs both the setting and a bound hook; without either, the cached file or the server
    // serves the song.
    if (m_transform.get().saveWhenStreaming && m_proxy.addressFor) {
        const QString streamUrl = songStreamUrl(m_servers, m_transform, m_connectivity, song);
        QCoro::Task<QString> proxied = m_proxy.addressFor(song, streamUrl, cacheFile);
        QString address = co_await std::move(proxied);
        co_return address;
    }
    if (QFileInfo::exists(cacheFile))
        co_return fileAddress(cacheFile);
    co_return songStreamUrl(m_servers, m_transform, m_connectivity, song);
}

QList<QByteArray> MediaAddressSource::headerFieldsFor(const QueueSong&, const QString&) const { return {}; }

QList<QByteArray> StreamMediaAddresses::headerFieldsFor(const QueueSong& song, const QString& address) const
{
    MusicServerApi* api = song.isRadioStation() ? nullptr : serverApiById(m_servers, song.serverId);
    if (!api)
        return {};
    const QString server = api->baseUrl();
    // The empty check matters: every string starts with an empty one, so without it the server's
    // headers would go to any address.
    if (server.isEmpty() || !address.startsWith(server))
        return {};
    QList<QByteArray> fields;
    // Held in a local, so that what fields() may refer to lives until the loop ends.
    const HttpHeaders headers = api->streamHeaders();
    for (const auto& [name, value] : headers.fields())
        fields << name + ": " + value;
    return fields;
}

// Without a hook this does nothing, and the player goes on to its reopen all the same.
QCoro::Task<> StreamMediaAddresses::restartProxy()
{
    if (m_proxy.restart)
        co_await m_proxy.restart();
}

} // namespace vantelo
