#pragma once

#include "playback/events/PlayerEventStream.h"
#include "playback/player/OutputDevice.h"

#include <QCoroTask>
#include <QObject>

namespace vantelo {

// What the controller and the other parts of playback ask of a back end: the
// media engine on this computer or a renderer on the network.
class PlayerBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual PlayerType type() const = 0;
    // The back end's own stream of player events.
    virtual PlayerEventStream& events() = 0;

    // Subscribes to the back end's sources and restores what it can.
    virtual QCoro::Task<> init() = 0;
    virtual QCoro::Task<> play(bool restart = false) = 0;
    virtual QCoro::Task<> pause() = 0;
    virtual QCoro::Task<> playOrPause() = 0;
    virtual QCoro::Task<> stop() = 0;
    virtual QCoro::Task<> seek(PlaybackDuration position) = 0;
    // 0.0 to 1.0.
    virtual QCoro::Task<> setVolume(double volume) = 0;
    // Silences the output until unmuted, through plays, fades, seeks and song changes.
    virtual QCoro::Task<> setMuted(bool muted) = 0;
    // Lowers the volume before the current song is left; `fade`: gradually.
    virtual QCoro::Task<> fadeOut(bool fade = false) = 0;
    virtual QCoro::Task<bool> activate(OutputDevice choice) = 0;
    virtual QCoro::Task<> deactivate() = 0;
    virtual QCoro::Task<QList<OutputDevice>> searchDevices() = 0;
    virtual QList<OutputDevice> outputChoices() const = 0;
    virtual QCoro::Task<> setReplayGain(bool enable, bool preferAlbumGain, double preAmplification) = 0;
    virtual QCoro::Task<> setRate(double rate) = 0;
    virtual QCoro::Task<> setEngineProperty(QString name, QString value) = 0;

    virtual bool isPlaying() const = 0;
    virtual PlaybackDuration position() const = 0;
    virtual PlaybackDuration duration() const = 0;
    virtual double rate() const = 0;
};

} // namespace vantelo
