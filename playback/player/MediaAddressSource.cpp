#include "playback/player/MediaAddressSource.h"

#include "core/platform/Connectivity.h"
#include "core/settings/TransformSettings.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"

#include <QFileInfo>
#include <QUrl>

namespace vantelo {

QString songStreamUrl(const QueueSong& song)
{
    MusicServerApi* api = serverApiById(song.serverId);
    if (!api || song.itemId.isEmpty())
        return QString();
    const TransformSettings& settings = transformSettings();
    StreamRequest request;
    request.songId = song.itemId;
    request.format = settings.transcodeFormats;
    request.mediaSourceId = song.mediaSourceId;
    request.quality = currentConnectivity() == ConnectivityResult::mobile ? settings.ngOnlineAudioQuality
                                                                          : settings.wifiOnlineAudioQuality;
    return api->streamUrl(request);
}

QCoro::Task<QString> StreamMediaAddresses::addressFor(QueueSong song)
{
    if (transformSettings().saveWhenStreaming && !song.isRadioStation() && m_proxy.addressFor)
        co_return co_await m_proxy.addressFor(song, songStreamUrl(song));
    if (song.isRadioStation())
        co_return *song.streamUrl;
    if (song.cachedFilePath && !song.cachedFilePath->isEmpty() && QFileInfo::exists(*song.cachedFilePath))
        co_return QUrl::fromLocalFile(*song.cachedFilePath).toString();
    co_return songStreamUrl(song);
}

QCoro::Task<> StreamMediaAddresses::restartProxy()
{
    if (m_proxy.restart)
        co_await m_proxy.restart();
}

} // namespace vantelo
