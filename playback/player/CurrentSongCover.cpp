/*
 * Looks up a cover for a song and writes it to the queue's current entry if that is still the same
 * one.
 */
#include "playback/player/CurrentSongCover.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "playback/player/PlayerController.h"

#include <QFileInfo>

namespace vantelo {

namespace {

QueueSong* currentSongOf(const QPointer<PlayerController>& player)
{
    PlayQueue* queue = player ? player->mutableQueue() : nullptr;
    return queue ? queue->currentSong() : nullptr;
}

// A remembered path whose file has been deleted counts as uncached, so the cover is looked up
// again.
bool hasCachedCover(const QueueSong& song) { return song.coverImagePath && QFileInfo(*song.coverImagePath).isFile(); }

} // namespace

QCoro::Task<> loadCurrentSongCover(QPointer<PlayerController> player, CoverLookup lookUp, QueueSong song)
{
    if (!lookUp || hasCachedCover(song))
        co_return;
    SongCover cover;
    try {
        cover = co_await lookUp(song);
    } catch (...) {
        logError(QStringLiteral("获取封面失败：") + errorText(std::current_exception()));
        co_return;
    }
    // The queue may have changed during the await, so the entry is fetched afresh and matched by
    // rowId; an address without a file is dropped.
    QueueSong* now = currentSongOf(player);
    if (!now || now->rowId != song.rowId || !cover.file)
        co_return;
    now->coverUrl = cover.url;
    now->coverImagePath = cover.file;
}

} // namespace vantelo
