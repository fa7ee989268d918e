#include "playback/player/MediaAddressSource.h"

#include "core/settings/TransformSettings.h"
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

QCoro::Task<> StreamMediaAddresses::restartProxy()
{
    if (m_proxy.restart)
        co_await m_proxy.restart();
}

} // namespace vantelo
