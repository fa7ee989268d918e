/*
 * Turns each queue event of the controller into an event of its own, whose handler emits the list
 * as the new state that screens read.
 */
#include "playback/queue/PlayQueueBloc.h"

#include "playback/player/PlayerController.h"

namespace vantelo {

QString UpdatePlayQueueEvent::toString() const
{
    return QStringLiteral("UpdatePlayQueueEvent(queue: %1)").arg(queue.size());
}

QString PlayQueueUpdated::toString() const { return QStringLiteral("PlayQueueUpdated(queue: %1)").arg(queue.size()); }

PlayQueueBloc::PlayQueueBloc(PlayerController& controller, QObject* parent)
    : Bloc(QStringLiteral("PlayQueueBloc: "), PlayQueueInitial{}, parent, LogLevel::Debug)
{
    on<UpdatePlayQueueEvent>([this](const UpdatePlayQueueEvent& event) { emitState(PlayQueueUpdated{event.queue}); });
    // The subscription ends with the holder.
    queueEventsOf(controller.events()).listen(this, [this](const QList<QueueSong>& queue) {
        add(UpdatePlayQueueEvent{queue});
    });
}

const QList<QueueSong>& PlayQueueBloc::queue() const
{
    // The explicit return type matters: without it the lambda would return a copy, and the
    // reference handed out would dangle.
    return std::visit([](const auto& s) -> const QList<QueueSong>& { return s.queue; }, state());
}

} // namespace vantelo
