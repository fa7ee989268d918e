#pragma once

#include "model/lyrics/LrcText.h"
#include "model/records/RowId.h"

#include <QString>
#include <optional>

namespace vantelo {

// What the current lyric line needs of the song being played, read in place
// (it is asked at every position report); valid until the queue changes.
struct LyricsSongView {
    const RowKey& rowKey; // the song's library row key
    const std::optional<LyricPair>& lyricPair;
    qint64 lyricOffset = 0; // milliseconds added to the position; positive shows lines earlier
};

// The song that would play next on its own, for the text after the last line.
struct NextSongText {
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
};

// The play queue as the current-lyrics holder sees it.
class CurrentLyricsSource {
public:
    virtual ~CurrentLyricsSource() = default;
    // None while no queue is restored.
    virtual std::optional<LyricsSongView> currentSong() const = 0;
    virtual std::optional<NextSongText> autoNextSong() const = 0;
};

} // namespace vantelo
