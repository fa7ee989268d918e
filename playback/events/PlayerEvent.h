#pragma once

#include "playback/events/PlayReportEvent.h"
#include "playback/events/PlaybackEnums.h"
#include "playback/queue/QueueSong.h"

#include <QList>
#include <optional>

namespace vantelo {

// Something that happened in playback. A publisher fills exactly the payload
// field that belongs to its type; the others stay absent.
struct PlayerEvent {
    PlayerEventType type = PlayerEventType::playing;
    std::optional<bool> playing;
    std::optional<PlayReportEvent> trackCompleted;
    std::optional<double> speed;
    std::optional<PlaybackDuration> duration;
    std::optional<QueueSong> audioInfo;
    std::optional<DurationStateEvent> position;
    std::optional<QList<QueueSong>> queue;
    std::optional<PlayerType> playerType;
    std::optional<PlayReportEvent> songLeft;

    static PlayerEvent ofPlaying(bool playing);
    static PlayerEvent ofDuration(PlaybackDuration duration);
    static PlayerEvent ofAudioInfo(std::optional<QueueSong> song);
    static PlayerEvent ofPosition(DurationStateEvent position);
    static PlayerEvent ofQueue(std::optional<QList<QueueSong>> queue);
    static PlayerEvent ofTrackCompleted(PlayReportEvent report);
    static PlayerEvent ofSpeed(double speed);
    static PlayerEvent ofSwitchPlayer(PlayerType type);
    static PlayerEvent ofSkipNext();
    // The current song is being left by a skip to the next or the previous song.
    static PlayerEvent ofSongLeft(PlayReportEvent report);
};

} // namespace vantelo
