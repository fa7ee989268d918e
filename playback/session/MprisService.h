#pragma once

#include "core/time/Clock.h"
#include "playback/session/MediaSessionState.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QVariantMap>
#include <functional>

namespace vantelo {

class MediaSessionHandler;
class PlayerController;
class VolumeBloc;

// The media session on a Linux desktop: the MPRIS 2.2 interfaces
// ("org.mpris.MediaPlayer2" and its ".Player") at "/org/mpris/MediaPlayer2",
// under "org.mpris.MediaPlayer2.vantelo" (".instance<pid>" added when that
// name is taken). Requests go to the session handler; what it publishes is
// shown as properties, each change announced with PropertiesChanged.
// The object is the calls' context (Qt sets it on an adaptor's parent), so
// its adaptors answer errors through it.
class MprisService : public QObject, public QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
    static constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";

    // `volume` may be null; `raise` shows the window.
    MprisService(MediaSessionHandler& handler, PlayerController& controller, const VolumeBloc* volume,
                 std::function<void()> raise, QObject* parent = nullptr);
    ~MprisService() override;

    // Takes the bus name and exports the object on `connection`. False, with
    // one warning, when the bus is not there or refuses; playback goes on.
    bool registerOn(QDBusConnection connection);
    QString serviceName() const { return m_serviceName; }

    MediaSessionHandler& handler() const { return m_handler; }
    PlayerController& controller() const { return m_controller; }
    bool hasBackend() const;
    void raise() const;

    // Property values of the player interface (Position read apart).
    QVariantMap playerProperties() const;
    QVariantMap metadata() const;
    // The published position moved on by the time since it was published.
    qint64 positionMicroseconds() const;
    qint64 lengthMicroseconds() const;
    double volume() const;
    // "/org/vantelo/track/" and the song key in hex; "/org/mpris/MediaPlayer2/TrackList/NoTrack" without one.
    QString trackId() const;

    // After a seek: publishes the state and announces the position with
    // Seeked, once.
    void publishSeek();

private:
    void onStateChanged();
    void announceChanges();
    void emitSeeked();

    MediaSessionHandler& m_handler;
    PlayerController& m_controller;
    const VolumeBloc* m_volume;
    std::function<void()> m_raise;
    QDBusConnection m_connection{QString()};
    QString m_serviceName;
    bool m_registered = false;
    QVariantMap m_announced;
    MediaPlaybackState m_lastState;
    std::optional<QString> m_lastItemId;
    Clock::Duration m_publishedAt{0};
    bool m_announceSeek = false;
    class PlayerAdaptor* m_player = nullptr;
};

} // namespace vantelo
