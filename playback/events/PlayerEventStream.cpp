/*
 * Queues published events and delivers them in order from a later turn of the event loop, so a
 * publisher never runs its listeners inside publish(). Each event gets a sequence number, which
 * listen() uses to hide events published before the listener joined. The functions at the end wrap
 * the stream in typed views that pick one event type and extract its payload.
 */
#include "playback/events/PlayerEventStream.h"

namespace vantelo {

void PlayerEventStream::publish(PlayerEvent event)
{
    // The number is taken at publishing, not at delivery, so events still waiting here already
    // count as older than a listener that joins now.
    m_pending.emplace_back(std::move(event), m_published++);
    // One queued call delivers everything pending, so further events only join the queue.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
}

void PlayerEventStream::deliver()
{
    // Cleared before anything is emitted, so that a listener's publish() schedules a new delivery;
    // otherwise its event would stay in the queue.
    m_scheduled = false;
    // Events published by a listener go out in a later turn, after these.
    std::deque<std::pair<PlayerEvent, quint64>> batch;
    // Swapping also keeps the loop valid, because a publish() during it appends to m_pending and
    // not to the deque being walked.
    batch.swap(m_pending);
    for (const auto& [event, sequence] : batch)
        emit delivered(event, sequence);
}

QMetaObject::Connection PlayerEventStream::listen(const QObject* context,
                                                  std::function<void(const PlayerEvent&)> handler) const
{
    // With events 0 and 1 published but undelivered, since is 2: the handler skips both and first
    // sees event 2.
    const quint64 since = m_published;
    return connect(this, &PlayerEventStream::delivered, context,
                   [since, handler = std::move(handler)](const PlayerEvent& event, quint64 sequence) {
                       if (sequence >= since)
                           handler(event);
                   });
}

namespace {
// An absent payload becomes a default value, such as false, zero or an empty list, so listeners of
// these views cannot tell it from a real one.
template<typename T>
PlayerEventView<T> view(const PlayerEventStream& events, PlayerEventType type,
                        std::optional<T> PlayerEvent::*field)
{
    return PlayerEventView<T>(events, type, [field](const PlayerEvent& e) { return (e.*field).value_or(T{}); });
}
} // namespace

PlayerEventView<bool> playingEvents(const PlayerEventStream& events)
{
    return view(events, PlayerEventType::playing, &PlayerEvent::playing);
}
PlayerEventView<PlaybackDuration> durationEvents(const PlayerEventStream& events)
{
    return view(events, PlayerEventType::duration, &PlayerEvent::duration);
}
PlayerEventView<std::optional<QueueSong>> audioInfoEvents(const PlayerEventStream& events)
{
    // Does not go through view(), because an absent song has to reach the listener as absent and
    // not as a default QueueSong.
    return PlayerEventView<std::optional<QueueSong>>(events, PlayerEventType::audioInfo,
                                                     [](const PlayerEvent& e) { return e.audioInfo; });
}
PlayerEventView<DurationStateEvent> positionEvents(const PlayerEventStream& events)
{
    return view(events, PlayerEventType::position, &PlayerEvent::position);
}
PlayerEventView<PlayReportEvent> trackCompletedEvents(const PlayerEventStream& events)
{
    return view(events, PlayerEventType::trackCompleted, &PlayerEvent::trackCompleted);
}
PlayerEventView<double> speedEvents(const PlayerEventStream& events)
{
    return view(events, PlayerEventType::speed, &PlayerEvent::speed);
}
PlayerEventView<PlayerType> switchPlayerEvents(const PlayerEventStream& events)
{
    return view(events, PlayerEventType::switchPlayer, &PlayerEvent::playerType);
}
PlayerEventView<PlayReportEvent> songLeftEvents(const PlayerEventStream& events)
{
    return view(events, PlayerEventType::songLeft, &PlayerEvent::songLeft);
}
PlayerEventView<QList<QueueSong>> queueEventsOf(const PlayerEventStream& events)
{
    return view(events, PlayerEventType::queue, &PlayerEvent::queue);
}
PlayerEventView<bool> skipNextEventsOf(const PlayerEventStream& events)
{
    return PlayerEventView<bool>(events, PlayerEventType::skipNext, [](const PlayerEvent&) { return true; });
}
PlayerEventView<std::optional<QueueSong>> audioInfoEventsOf(const PlayerEventStream& events)
{
    return audioInfoEvents(events);
}

} // namespace vantelo
