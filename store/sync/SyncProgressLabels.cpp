/*
 * Builds the progress text of a sync pass by joining a translated prefix, the count and a closing
 * bracket: 1000 songs in English give "Syncing song data (1000)".
 */
#include "store/sync/SyncProgressLabels.h"

#include "core/text/Message.h"

namespace vantelo {

namespace {
// Each label is the prefix, the count and ")".
const Message kSyncingSongs{"syncingSongData", "正在同步歌曲数据 (", "正在同步歌曲數據 (", "Sincronizando canciones (",
                            "Syncing song data ("};
const Message kSyncingAlbums{"syncingAlbumData", "正在同步专辑数据 (", "正在同步專輯數據 (",
                             "Sincronizando álbumes (", "Syncing album data ("};
const Message kSyncingArtists{"syncingArtistData", "正在同步歌手数据 (", "正在同步歌手數據 (",
                              "Sincronizando artistas (", "Syncing artist data ("};
} // namespace

QString syncProgressLabel(BackgroundTaskType pass, qint64 count)
{
    switch (pass) {
    case BackgroundTaskType::loadingSong:
        return kSyncingSongs.text() + QString::number(count) + QLatin1Char(')');
    case BackgroundTaskType::loadingAlbum:
        return kSyncingAlbums.text() + QString::number(count) + QLatin1Char(')');
    // A pass other than songs or albums lands here, and `count` is ignored: the text stays at 0
    // whatever the caller passes.
    default:
        return kSyncingArtists.text() + QStringLiteral("0)");
    }
}

} // namespace vantelo
