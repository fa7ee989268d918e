/*
 * Asks the player afresh at every call and keeps no copy of its own, so the answers follow the
 * queue; no song there means none here.
 */
#include "playback/lyrics/QueueLyricsSource.h"

#include "playback/player/PlayerController.h"

namespace vantelo {

std::optional<LyricsSongView> QueueLyricsSource::currentSong() const
{
    const QueueSong* song = m_player.currentSong();
    if (!song)
        return std::nullopt;
    return LyricsSongView{song->rowId, song->lyricPair, song->lyricOffset};
}

std::optional<NextSongText> QueueLyricsSource::autoNextSong() const
{
    const PlayQueue* queue = m_player.queue();
    // The queue picks the following song, given the loop mode.
    const QueueSong* next = queue ? queue->nextQueueSong(m_player.loopModeEnabled()) : nullptr;
    if (!next)
        return std::nullopt;
    return NextSongText{next->title, next->artist, next->album};
}

} // namespace vantelo
