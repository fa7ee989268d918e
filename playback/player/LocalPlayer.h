#pragma once

#include "core/async/Lifetime.h"
#include "core/time/Clock.h"
#include "playback/player/PlayerBackend.h"

#include <optional>

namespace vantelo {

class AppEventBus;
class AudioSession;
class DebouncedAction;
class MediaAddressSource;
class MpvEngine;
class SettingsSections;

// The back end of this computer: plays the entry the controller hands it in
// the media engine, follows the controller's announcements of song and queue,
// restores the saved position after the first buffering, reopens after
// connection failures, fades around pauses and song changes, and reports
// position, completion, failure and devices.
class LocalPlayer : public PlayerBackend {
    Q_OBJECT
public:
    struct Options {
        bool allowPlayWithOtherApps = false;
        bool volumeFadeInOut = true;
    };
    // Reopens of one song after failed opens before playback gives up.
    static constexpr int kMaxReopens = 4;
    // The wait before the first reopen; it doubles with each further one.
    static constexpr Clock::Duration kFirstReopenDelay = std::chrono::milliseconds(200);

    // `bus`: where the device lists and the sound-device state go;
    // `settings`: the local volume and the streaming proxy's switch.
    LocalPlayer(MpvEngine& engine, AudioSession& session, MediaAddressSource& addresses, AppEventBus& bus,
                SettingsSections& settings, Options options, QObject* parent = nullptr);
    ~LocalPlayer() override;

    PlayerType type() const override { return PlayerType::local; }
    PlayerEventStream& events() override { return m_events; }

    void entryAnnounced(const std::optional<QueueSong>& song) override;
    void queueChanged(bool empty) override;
    QCoro::Task<> continueAfterEnd(AfterSongEnd step) override;

    QCoro::Task<> init(PlaybackDuration savedPosition) override;
    QCoro::Task<> play(bool restart = false) override;
    QCoro::Task<> pause() override;
    QCoro::Task<> playOrPause() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> seek(PlaybackDuration position) override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<> setMuted(bool muted) override;
    QCoro::Task<> fadeOut(bool fade = false) override;
    QCoro::Task<bool> activate(OutputDevice choice) override;
    QCoro::Task<> deactivate() override;
    QCoro::Task<> cue(PlaybackDuration position) override;
    QCoro::Task<QList<OutputDevice>> searchDevices() override;
    QList<OutputDevice> outputChoices() const override;
    QCoro::Task<> setReplayGain(bool enable, bool preferAlbumGain, double preAmplification) override;
    QCoro::Task<> setRate(double rate) override;
    QCoro::Task<> setEngineProperty(QString name, QString value) override;

    bool isPlaying() const override;
    PlaybackDuration position() const override;
    PlaybackDuration duration() const override;
    double rate() const override;

    // The step of a fade for the time left and the target volume (0.0 to 1.0).
    static Clock::Duration fadeStepInterval(PlaybackDuration left, double volume);
    static bool isPlaybackConnectionError(const QString& message);

    // Whether pauses, plays and song changes fade; the volume page switches it.
    bool volumeFadeInOut() const { return m_options.volumeFadeInOut; }
    void setVolumeFadeInOut(bool fade) { m_options.volumeFadeInOut = fade; }

    bool wantPlaying() const { return m_wantPlaying; }
    bool soundDeviceMissing() const { return m_soundDeviceMissing; }

private:
    QCoro::Task<> syncQueueToPlayer();
    QCoro::Task<> startEngine();
    QCoro::Task<> fadeIn();
    QCoro::Task<> seekVerified(PlaybackDuration target);
    void onCompleted(bool completed);
    QCoro::Task<> onBufferingChanged(bool buffering);
    QCoro::Task<> onEngineError(QString message);
    void onOutputFailed();
    void setSoundDeviceMissing(bool missing);
    void cancelFade() { ++m_fadeGeneration; }
    Clock::Duration currentFadeInterval() const;
    double targetVolume() const;

    // Waits on other objects go through m_lifetime.guarded; the clock's own
    // waits take the player as their context. Either way nothing resumes in a
    // player that is gone.
    Lifetime m_lifetime;
    MpvEngine& m_engine;
    AudioSession& m_session;
    MediaAddressSource& m_addresses;
    AppEventBus& m_bus;
    SettingsSections& m_settings;
    Options m_options;
    PlayerEventStream m_events;
    DebouncedAction* m_syncDebounce;
    std::optional<PlaybackDuration> m_pendingSeek;
    bool m_buffering = false;
    std::optional<RowKey> m_loadedSongId;
    std::optional<QueueSong> m_engineSong; // the song whose media the engine holds
    bool m_away = false; // another output plays: the engine opens nothing meanwhile
    quint64 m_fadeGeneration = 0;
    bool m_wantPlaying = false;
    bool m_retryPending = false;
    // Reopens after failed opens of the song; one per failed open.
    int m_reopens = 0;
    // Where the reopens of a failing song resume: the point reached when it
    // first failed, as a failed open can still move the engine's position.
    std::optional<PlaybackDuration> m_reopenAt;
    bool m_openFailed = false;
    // No audio output opened for the last play: the next change of the
    // device set plays again.
    bool m_soundDeviceMissing = false;
};

} // namespace vantelo
