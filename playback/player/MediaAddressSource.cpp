#include "playback/player/MediaAddressSource.h"

#include "core/settings/TransformSettings.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"
#include "server/streams/StreamQuality.h"

#include <QFileInfo>
#include <QUrl>

namespace vantelo {

QString songStreamUrl(const ServerRegistry& servers, const QueueSong& song)
{
    if (song.itemId.isEmpty())
        return QString();
    // The DLNA back end asks with its own flag when it comes.
    return streamUrlForItem(servers, song.serverId, song.itemId, song.mediaSourceId, false).value_or(QString());
}

QCoro::Task<QString> StreamMediaAddresses::addressFor(QueueSong song)
{
    if (transformSettings().saveWhenStreaming && !song.isRadioStation() && m_proxy.addressFor)
        co_return co_await m_proxy.addressFor(song, songStreamUrl(m_servers, song));
    if (song.isRadioStation())
        co_return *song.streamUrl;
    if (song.cachedFilePath && !song.cachedFilePath->isEmpty() && QFileInfo::exists(*song.cachedFilePath))
        co_return QUrl::fromLocalFile(*song.cachedFilePath).toString();
    co_return songStreamUrl(m_servers, song);
}

QList<QByteArray> MediaAddressSource::headerFieldsFor(const QueueSong&, const QString&) const { return {}; }

QList<QByteArray> StreamMediaAddresses::headerFieldsFor(const QueueSong& song, const QString& address) const
{
    MusicServerApi* api = song.isRadioStation() ? nullptr : serverApiById(m_servers, song.serverId);
    if (!api)
        return {};
    const QString server = api->baseUrl();
    if (server.isEmpty() || !address.startsWith(server))
        return {};
    QList<QByteArray> fields;
    const HttpHeaders headers = api->streamHeaders();
    for (const auto& [name, value] : headers.fields())
        fields << name + ": " + value;
    return fields;
}

QCoro::Task<> StreamMediaAddresses::restartProxy()
{
    if (m_proxy.restart)
        co_await m_proxy.restart();
}

} // namespace vantelo
