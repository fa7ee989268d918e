#pragma once

#include "core/settings/SettingsJson.h"
#include "playback/queue/QueueSong.h"
#include "playback/queue/SongListPageInfo.h"

#include <QList>
#include <optional>

namespace vantelo {

// The songs playback walks through, the order it walks them in
// (`effectiveIndices`: entry k is the index into `songs` of the k-th song to
// play), the place reached (`currentIndex`, a position in that order) and the
// play mode. Stored under "last_playlist" without its songs; they are read
// back from the library in their saved order.
class PlayQueue {
public:
    PlayQueue() = default;
    // An empty `order` gives the identity order over the songs.
    PlayQueue(QList<QueueSong> songs, std::optional<int> currentIndex, QList<int> order, QString id, PlayMode mode,
              qint64 positionMs = 0, std::optional<SongListPageInfo> pageInfo = std::nullopt);

    QString id;
    QList<QueueSong> songs;
    QList<int> effectiveIndices;
    std::optional<int> currentIndex;
    qint64 position = 0; // ms, as last saved
    PlayMode playMode = PlayMode::all;
    std::optional<SongListPageInfo> pageInfo;

    std::optional<int> currentSongIndex() const;
    const QueueSong* currentSong() const;
    QList<QueueSong> queueSongsInPlayOrder() const;

    // The position after the current one; `loop`: the play-mode settings' "loopMode".
    std::optional<int> nextQueueIndex(bool manual, bool loop) const;
    std::optional<int> previousQueueIndex() const;
    // The song automatic advance would play next.
    const QueueSong* nextQueueSong(bool loop) const;

    // A new play order for the play mode: shuffled with the current song
    // first, or the identity order with the current song kept current.
    void rebuildPlayOrder();
    void insertSong(int position, QueueSong song);
    // False when `position` is not in the play order.
    bool removeSong(int position);
    void replaceCurrentSong(QueueSong song);

    Json toJson() const;
    // Throws SettingsReadError when a present value has the wrong type.
    static PlayQueue fromJson(const Json& object);
};

// Keeps, in order, the first song of each server item id and drops songs the
// server reports missing.
void uniquePlayableSongs(QList<SongEntity>& songs);

} // namespace vantelo
