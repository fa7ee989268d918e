#pragma once

#include "core/bloc/Bloc.h"
#include "playback/queue/QueueSong.h"

#include <QList>

namespace vantelo {

class PlayerController;

struct UpdatePlayQueueEvent {
    QList<QueueSong> queue;
    // "UpdatePlayQueueEvent(queue: 12)"
    QString toString() const;
};
using PlayQueueEvent = std::variant<UpdatePlayQueueEvent>;

struct PlayQueueInitial {
    QList<QueueSong> queue;
    QString toString() const { return QStringLiteral("PlayQueueInitial"); }
    bool operator==(const PlayQueueInitial& other) const { return sameSongs(queue, other.queue); }
    static bool sameSongs(const QList<QueueSong>& a, const QList<QueueSong>& b)
    {
        // Element-wise: Qt 6.4 compares two empty lists through a null pointer.
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
};
struct PlayQueueUpdated {
    QList<QueueSong> queue;
    QString toString() const;
    bool operator==(const PlayQueueUpdated& other) const { return PlayQueueInitial::sameSongs(queue, other.queue); }
};
using PlayQueueState = std::variant<PlayQueueInitial, PlayQueueUpdated>;

// The play queue in play order, for screens that show it without touching
// the controller: mirrors the controller's queue events.
class PlayQueueBloc : public Bloc<PlayQueueEvent, PlayQueueState> {
    Q_OBJECT
public:
    explicit PlayQueueBloc(PlayerController& controller, QObject* parent = nullptr);

    const QList<QueueSong>& queue() const;
};

} // namespace vantelo
