#pragma once

#include "playback/lyrics/CurrentLyricsSource.h"

namespace vantelo {

class PlayerController;

// The current-lyrics holder's view of the live play queue.
class QueueLyricsSource final : public CurrentLyricsSource {
public:
    explicit QueueLyricsSource(const PlayerController& player) : m_player(player) {}
    std::optional<LyricsSongView> currentSong() const override;
    std::optional<NextSongText> autoNextSong() const override;

private:
    const PlayerController& m_player;
};

} // namespace vantelo
