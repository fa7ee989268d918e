/*
 * Defines the shared control buttons and translates the player's single play mode into the
 * separate repeat and shuffle values a media session shows. The two translations are meant to be
 * read together: shuffle gives repeat none with shuffle all, while one and all set the repeat mode
 * and leave shuffle at none.
 */
#include "playback/session/MediaSessionState.h"

namespace vantelo {

namespace MediaControls {
// The rewind and fast-forward icons are the session's own.
const MediaControl rewind{QStringLiteral("drawable/media_session_rewind"), QStringLiteral("SeekBackward"),
                          MediaAction::rewind};
const MediaControl previous{QStringLiteral("drawable/ic_stat_skip_to_previous"), QStringLiteral("Previous"),
                            MediaAction::skipToPrevious};
const MediaControl pause{QStringLiteral("drawable/ic_stat_pause"), QStringLiteral("Pause"), MediaAction::pause};
const MediaControl play{QStringLiteral("drawable/ic_stat_play"), QStringLiteral("Play"), MediaAction::play};
const MediaControl fastForward{QStringLiteral("drawable/media_session_fast_forward"), QStringLiteral("SeekForward"),
                               MediaAction::fastForward};
const MediaControl next{QStringLiteral("drawable/ic_stat_skip_to_next"), QStringLiteral("Next"),
                        MediaAction::skipToNext};
} // namespace MediaControls

bool MediaPlaybackState::offers(MediaAction action) const
{
    // Searches the buttons alone. Seek, which the handler publishes in systemActions, is not found
    // here.
    return std::any_of(controls.begin(), controls.end(), [action](const MediaControl& c) { return c.action == action; });
}

MediaRepeatMode repeatModeOf(PlayMode mode)
{
    switch (mode) {
    case PlayMode::shuffle: return MediaRepeatMode::none;
    case PlayMode::one: return MediaRepeatMode::one;
    // Leaves the switch for the final return, which also covers a value outside the enum.
    case PlayMode::all: break;
    }
    return MediaRepeatMode::all;
}

MediaShuffleMode shuffleModeOf(PlayMode mode)
{
    return mode == PlayMode::shuffle ? MediaShuffleMode::all : MediaShuffleMode::none;
}

} // namespace vantelo
