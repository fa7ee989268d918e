#pragma once

#include "playback/events/PlayerEvent.h"

#include <QObject>
#include <deque>
#include <functional>

namespace vantelo {

// A broadcast stream of player events: the process-wide one (`playerEvents`,
// owned by the composition root) or the private one of a controller or back
// end. Delivery is asynchronous and ordered: publish() queues the event and
// listeners run in a later turn of the main loop, in publishing order. A
// listener sees only events published after it subscribed.
class PlayerEventStream : public QObject {
    Q_OBJECT
public:
    explicit PlayerEventStream(QObject* parent = nullptr) : QObject(parent) {}

    void publish(PlayerEvent event);

    // Calls `handler` with every event published from now on while `context` lives.
    QMetaObject::Connection listen(const QObject* context, std::function<void(const PlayerEvent&)> handler) const;

signals:
    // `sequence` numbers the events in publishing order.
    void delivered(const vantelo::PlayerEvent& event, quint64 sequence) const;

private:
    void deliver();
    std::deque<std::pair<PlayerEvent, quint64>> m_pending;
    quint64 m_published = 0;
    bool m_scheduled = false;
};

// The events of one kind of a stream, handing over their payload.
template<typename T>
class PlayerEventView {
public:
    using Payload = std::function<T(const PlayerEvent&)>;
    PlayerEventView(const PlayerEventStream& stream, PlayerEventType type, Payload payload)
        : m_stream(stream), m_type(type), m_payload(std::move(payload))
    {
    }

    QMetaObject::Connection listen(const QObject* context, std::function<void(const T&)> handler) const
    {
        return m_stream.listen(context, [type = m_type, payload = m_payload, handler = std::move(handler)](
                                            const PlayerEvent& event) {
            if (event.type == type)
                handler(payload(event));
        });
    }

private:
    const PlayerEventStream& m_stream;
    PlayerEventType m_type;
    Payload m_payload;
};

// Typed views of the process-wide stream.
PlayerEventView<bool> playingEvents(const PlayerEventStream& events);
PlayerEventView<PlaybackDuration> durationEvents(const PlayerEventStream& events);
PlayerEventView<std::optional<QueueSong>> audioInfoEvents(const PlayerEventStream& events);
PlayerEventView<DurationStateEvent> positionEvents(const PlayerEventStream& events);
PlayerEventView<PlayReportEvent> trackCompletedEvents(const PlayerEventStream& events);
PlayerEventView<double> speedEvents(const PlayerEventStream& events);
PlayerEventView<PlayerType> switchPlayerEvents(const PlayerEventStream& events);
PlayerEventView<PlayReportEvent> songLeftEvents(const PlayerEventStream& events);

// Typed views of a controller's or back end's private stream.
PlayerEventView<QList<QueueSong>> queueEventsOf(const PlayerEventStream& events); // empty list when none
PlayerEventView<bool> skipNextEventsOf(const PlayerEventStream& events);
PlayerEventView<std::optional<QueueSong>> audioInfoEventsOf(const PlayerEventStream& events);

} // namespace vantelo
