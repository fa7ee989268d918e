#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class PlayerEventStream;

// Whether sound is playing, for the play/pause buttons wherever they are
// drawn. Follows the player's "playing" events; QML: `pageShell.playing.playing`.
class PlayingNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
public:
    using QObject::QObject;

    // Starts from `playing` (the current back end's flag, false when there is
    // none) and follows the stream's playing events.
    void attach(const PlayerEventStream& playerEvents, bool playing);
    bool playing() const { return m_playing; }

signals:
    void changed();

private:
    void store(bool playing);
    bool m_playing = false;
};

} // namespace vantelo
