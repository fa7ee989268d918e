/*
 * Picks the line shown for a background task: its own progress label if that has text, otherwise
 * the wording that backgroundTaskText() maps to its kind.
 */
#include "ui/widgets/BackgroundTaskText.h"

#include "core/text/Message.h"
#include "playback/player/PlaybackMessages.h"

namespace vantelo {

namespace {

// Each Message holds a key, then the wordings in a fixed order: Simplified Chinese, Traditional
// Chinese, Spanish, English.
const Message kTaskDownloadAudio{"taskDownloadAudio", "音频下载任务", "音頻下載任務", "Descarga de audio",
                             "Audio download task"};
const Message kTaskLoadingData{"taskLoadingData", "加载数据中...", "加載數據中...", "Cargando datos...", "Loading data..."};
const Message kTaskLoadingAlbum{"taskLoadingAlbum", "获取专辑中...", "獲取專輯中...", "Cargando álbum...",
                            "Getting album..."};
const Message kTaskLoadingArtist{"taskLoadingArtist", "获取歌手中...", "獲取歌手中...", "Buscando artista...",
                             "Getting artist..."};
const Message kTaskLoadingSong{"taskLoadingSong", "获取歌曲中...", "獲取歌曲中...", "Obteniendo canción...",
                           "Getting song..."};

} // namespace

QString backgroundTaskText(BackgroundTaskType type)
{
    switch (type) {
    case BackgroundTaskType::connectServer:
        // This wording is shared with the playback messages, so a change there shows here too.
        return msg::connectingToServer.text();
    case BackgroundTaskType::downloadAudio:
        return kTaskDownloadAudio.text();
    case BackgroundTaskType::loadingAlbum:
        return kTaskLoadingAlbum.text();
    case BackgroundTaskType::loadingArtist:
        return kTaskLoadingArtist.text();
    case BackgroundTaskType::loadingSong:
        return kTaskLoadingSong.text();
    // A kind added to the enum lands here silently; give it a case above if it needs its own
    // wording.
    default:
        // The kinds without a text of their own read as the data loading.
        return kTaskLoadingData.text();
    }
}

QString backgroundTaskTitle(const BackgroundTask& task)
{
    // An empty label counts as none, so a task is not left with a blank title.
    if (task.progressLabel && !task.progressLabel->isEmpty())
        return *task.progressLabel;
    return backgroundTaskText(task.type);
}

} // namespace vantelo
