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
// play mode. The lists and the place change only through the methods below,
// which keep the order a permutation of the songs. Stored under
// "last_playlist" without its songs; they are read back from the library in
// their saved order.
class PlayQueue {
public:
    PlayQueue() = default;
    // An empty `order` gives the identity order over the songs.
    PlayQueue(QList<QueueSong> songs, std::optional<int> currentIndex, QList<int> order, QString id, PlayMode mode,
              qint64 positionMs = 0, std::optional<SongListPageInfo> pageInfo = std::nullopt);

    QString id;
    qint64 position = 0; // ms, as last saved
    PlayMode playMode = PlayMode::all;
    std::optional<SongListPageInfo> pageInfo;

    const QList<QueueSong>& songs() const { return m_songs; }
    const QList<int>& effectiveIndices() const { return m_order; }
    std::optional<int> currentIndex() const { return m_currentIndex; }
    std::optional<int> currentSongIndex() const;
    const QueueSong* currentSong() const;
    // For the loaders that fill in the current song's lyrics and cover.
    QueueSong* currentSong();
    QList<QueueSong> queueSongsInPlayOrder() const;
    // The first position in play order whose song has `rowId`.
    std::optional<int> positionOf(const RowKey& rowId) const;

    // The position after the current one; `loop`: the play-mode settings' "loopMode".
    std::optional<int> nextQueueIndex(bool manual, bool loop) const;
    std::optional<int> previousQueueIndex() const;
    // The song automatic advance would play next.
    const QueueSong* nextQueueSong(bool loop) const;

    // Makes a position of the play order current; false, and nothing
    // changes, for a position outside it.
    bool setCurrentIndex(int at);
    // A new queue's start: the current song and those after it first, then
    // the ones before it, in the identity order; the first one current, from
    // its start.
    void rotateToCurrent();
    // The songs of a restored queue, read back in their saved order; false,
    // and nothing changes, unless there is one for each entry of the order.
    bool restoreSongs(QList<QueueSong> songs);
    // A new play order for the play mode: shuffled with the current song
    // first, or the identity order with the current song kept current.
    void rebuildPlayOrder();
    void insertSong(int position, QueueSong song);
    // False when `position` is not in the play order.
    bool removeSong(int position);
    void replaceCurrentSong(QueueSong song);
    // The song at `index` of `songs` (not a play-order position).
    void replaceSong(int index, QueueSong song);

    Json toJson() const;
    // Throws SettingsReadError when a present value has the wrong type.
    static PlayQueue fromJson(const Json& object);

private:
    QList<QueueSong> m_songs;
    QList<int> m_order;
    std::optional<int> m_currentIndex;
};

// Keeps, in order, the first song of each server item id and drops songs the
// server reports missing.
void uniquePlayableSongs(QList<SongEntity>& songs);

} // namespace vantelo
