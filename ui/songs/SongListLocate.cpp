/*
 * Finds the row a list should scroll to, and decides whether to offer that at all. Both depend on
 * whether the playing queue came from this list.
 */
#include "ui/songs/SongListLocate.h"

#include "core/logging/Log.h"
#include "server/records/ServerConfig.h"

namespace vantelo {

bool isSameList(const SongListPageInfo& list, const PlayQueue* queue)
{
    return queue && queue->id == playSourceTag(list);
}

bool offersLocate(const SongListPageInfo& list, const PlayQueue* queue, const ServerConfig* server)
{
    if (isSameList(list, queue))
        return true;
    return server && server->serverType != MusicServerType::audioStation;
}

std::optional<int> locateRow(const QList<SongEntity>& rows, const SongListPageInfo& list, const PlayQueue* queue)
{
    if (rows.isEmpty())
        return std::nullopt;
    int target = -1;
    if (isSameList(list, queue)) {
        logInfo(QStringLiteral("相同列表，定位到当前歌曲"));
        // isSameList() is false without a queue, so the pointer holds here. Without a current song
        // the loop does not run and target stays -1.
        const QueueSong* current = queue->currentSong();
        for (int row = 0; current && row < rows.size() && target < 0; ++row)
            if (RowKey(rows[row].rowId) == current->rowId)
                target = row;
    } else {
        logInfo(QStringLiteral("不同列表，定位到未播放歌曲"));
        for (int row = 0; row < rows.size() && target < 0; ++row)
            if (rows[row].playCount == 0)
                target = row;
    }
    // Without a match the last loaded row is used: 40 rows give row 39.
    return target < 0 ? int(rows.size() - 1) : target;
}

} // namespace vantelo
