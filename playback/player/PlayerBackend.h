#pragma once

#include "playback/events/PlayerEventStream.h"
#include "playback/player/OutputDevice.h"
#include "playback/queue/QueueSong.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace vantelo {

// What the controller made of the end of a back end's song, for the back end
// to carry out.
enum class AfterSongEnd {
    stay,          // not a finished song of the queue: nothing changes
    sleepStopped,  // the sleep timer stopped playback at the song's end
    nextSong,      // the queue moved on: play its new entry
    queueEnded,    // the end of the queue: playback stops
};

// What the controller and the other parts of playback ask of a back end: the
// media engine on this computer or a renderer on the network. A back end
// plays the entry the controller hands it and reports what happens (its
// event stream, `ended`, `failed`); it never moves the queue itself.
class PlayerBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual PlayerType type() const = 0;
    // The back end's own stream of player events.
    virtual PlayerEventStream& events() = 0;

    // The queue's current song, which play, sync and the end reports use;
    // none when the queue has none. Set by the controller before each command
    // and whenever its current song changes or is reloaded.
    void setEntry(std::optional<QueueSong> song) { m_entry = std::move(song); }
    const std::optional<QueueSong>& entry() const { return m_entry; }
    // The controller announced its current song (`song`, none when emptied):
    // a back end playing another song moves to it.
    virtual void entryAnnounced(const std::optional<QueueSong>& song) { (void)song; }
    // The queue's play order changed; `empty`: no songs are left.
    virtual void queueChanged(bool empty) { (void)empty; }
    // The controller's answer to each `ended`.
    virtual QCoro::Task<> continueAfterEnd(AfterSongEnd step) = 0;

    // Subscribes to the back end's sources and restores what it can: the
    // restored entry, from `savedPosition` (0: from its start).
    virtual QCoro::Task<> init(PlaybackDuration savedPosition) = 0;
    virtual QCoro::Task<> play(bool restart = false) = 0;
    virtual QCoro::Task<> pause() = 0;
    virtual QCoro::Task<> playOrPause() = 0;
    virtual QCoro::Task<> stop() = 0;
    virtual QCoro::Task<> seek(PlaybackDuration position) = 0;
    // Loads the entry without playing it, ready at `position`.
    virtual QCoro::Task<> cue(PlaybackDuration position) { co_await seek(position); }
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

signals:
    // The entry's song ended (`completed`: it ran to its end; false when
    // its end was undone, as when it is opened again).
    void ended(bool completed);
    // The entry could not be played and the back end gave up on it.
    void failed();
    // The output this back end drives stopped answering; its selection is
    // gone and nothing more is sent to it.
    void outputLost();

private:
    std::optional<QueueSong> m_entry;
};

} // namespace vantelo
