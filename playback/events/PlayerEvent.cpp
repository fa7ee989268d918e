/*
 * Builds player events so that the type and its payload field are set together. Every factory
 * starts from ofType, which leaves all payloads absent, and then fills at most the one that
 * belongs to the type. The views in PlayerEventStream.cpp select by that type and read the same
 * field, so a new kind needs a matching pair in both places.
 */
#include "playback/events/PlayerEvent.h"

namespace vantelo {

namespace {
PlayerEvent ofType(PlayerEventType type)
{
    PlayerEvent event;
    event.type = type;
    return event;
}
} // namespace

PlayerEvent PlayerEvent::ofPlaying(bool playing)
{
    PlayerEvent e = ofType(PlayerEventType::playing);
    e.playing = playing;
    return e;
}

PlayerEvent PlayerEvent::ofDuration(PlaybackDuration duration)
{
    PlayerEvent e = ofType(PlayerEventType::duration);
    e.duration = duration;
    return e;
}

PlayerEvent PlayerEvent::ofAudioInfo(std::optional<QueueSong> song)
{
    PlayerEvent e = ofType(PlayerEventType::audioInfo);
    e.audioInfo = std::move(song);
    return e;
}

PlayerEvent PlayerEvent::ofPosition(DurationStateEvent position)
{
    PlayerEvent e = ofType(PlayerEventType::position);
    e.position = position;
    return e;
}

// An absent queue still makes a queue event; queueEventsOf hands it to listeners as an empty list.
PlayerEvent PlayerEvent::ofQueue(std::optional<QList<QueueSong>> queue)
{
    PlayerEvent e = ofType(PlayerEventType::queue);
    e.queue = std::move(queue);
    return e;
}

PlayerEvent PlayerEvent::ofTrackCompleted(PlayReportEvent report)
{
    PlayerEvent e = ofType(PlayerEventType::trackCompleted);
    e.trackCompleted = std::move(report);
    return e;
}

PlayerEvent PlayerEvent::ofSpeed(double speed)
{
    PlayerEvent e = ofType(PlayerEventType::speed);
    e.speed = speed;
    return e;
}

PlayerEvent PlayerEvent::ofSwitchPlayer(PlayerType type)
{
    PlayerEvent e = ofType(PlayerEventType::switchPlayer);
    e.playerType = type;
    return e;
}

// Carries no payload, since the type alone is the message; skipNextEventsOf reports it as true.
PlayerEvent PlayerEvent::ofSkipNext() { return ofType(PlayerEventType::skipNext); }

PlayerEvent PlayerEvent::ofSongLeft(PlayReportEvent report)
{
    PlayerEvent e = ofType(PlayerEventType::songLeft);
    e.songLeft = std::move(report);
    return e;
}

} // namespace vantelo
