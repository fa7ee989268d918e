#pragma once

#include "playback/player/PlayerBackend.h"
#include "server/dlna/RsDlna.h"
#include "server/dlna/RsRecords.h"

#include <QPointer>
#include <functional>
#include <optional>

namespace vantelo {

class AudioSession;
class CastMediaSource;
class RsRender;
class Timer;

// The back end of a DLNA renderer: hands it the entry the controller gives,
// starts, pauses and seeks it, and follows what it does through its events, a
// 3-second transport-state poll and a 1-second position poll; a renderer that
// stops near the end of the song reports the song ended.
class DlnaPlayer : public PlayerBackend {
    Q_OBJECT
public:
    struct Hooks {
        // The DLNA volume, 0.0 to 1.0.
        std::function<double()> volume = [] { return 1.0; };
    };
    DlnaPlayer(std::shared_ptr<RsDlna> dlna, CastMediaSource& media, AudioSession& session, Hooks hooks,
               QObject* parent = nullptr);
    ~DlnaPlayer() override;

    PlayerType type() const override { return PlayerType::dlna; }
    PlayerEventStream& events() override { return m_events; }

    void entryAnnounced(const std::optional<QueueSong>& song) override;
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
    QCoro::Task<QList<OutputDevice>> searchDevices() override;
    QList<OutputDevice> outputChoices() const override;
    QCoro::Task<> setReplayGain(bool enable, bool preferAlbumGain, double preAmplification) override;
    QCoro::Task<> setRate(double rate) override;
    QCoro::Task<> setEngineProperty(QString name, QString value) override;

    bool isPlaying() const override;
    PlaybackDuration position() const override { return m_durationState.progress; }
    PlaybackDuration duration() const override { return m_durationState.total; }
    double rate() const override { return 1.0; }

    // Observable state.
    bool searching() const { return m_searching; }
    RsPlaybackState rendererState() const { return m_rendererState; }
    bool awaitingStart() const { return m_awaitingStart; }
    const std::optional<QString>& selectedRendererId() const { return m_selectedRendererId; }
    const std::optional<QString>& currentMediaId() const { return m_currentMediaId; }
    const DurationStateEvent& durationState() const { return m_durationState; }
    bool positionPollScheduled() const;
    // Work this back end started on its own (polls, renderer reports, the
    // next song) that is still running, an ended song waiting for the
    // controller's answer among it.
    int backgroundWork() const { return m_backgroundWork; }

    // A renderer report (pushed or polled).
    QCoro::Task<> onDlnaPlaybackState(RsRenderEvent event);
    QCoro::Task<> pollRendererPosition();
    QCoro::Task<> pollRendererState();

    static constexpr auto kRenewInterval = std::chrono::seconds(100);
    static constexpr auto kStatePollInterval = std::chrono::seconds(3);
    // Polls in a row the renderer left unanswered before it counts as gone.
    static constexpr int kLostAfterFailedPolls = 3;
    // Position polls in a row at one place while playing before the stream
    // counts as dead (a renderer may report PLAYING for a stream it could not open).
    static constexpr int kStuckPolls = 5;

private:
    std::shared_ptr<RsRender> selected() const;
    QCoro::Task<> playNow();
    // After a failed handover: polls again and shows what the renderer does.
    void recoverAfterFailedPlay();
    void pollAnswered();
    void pollFailed(const std::exception& error);
    void giveUpRenderer();
    void failCurrentStream(const QString& why);
    QCoro::Task<> renewSubscription();
    void startDetached(QCoro::Task<> task, const QString& what);
    void cancelPositionPoll();
    void onSongEnd(const QueueSong& song);

    std::shared_ptr<RsDlna> m_dlna;
    CastMediaSource& m_media;
    AudioSession& m_session;
    Hooks m_hooks;
    PlayerEventStream m_events;

    bool m_searching = false;
    bool m_muted = false;
    RsPlaybackState m_rendererState = RsPlaybackState::stopped;
    bool m_awaitingStart = false;
    QMetaObject::Connection m_eventSubscription;
    Timer* m_renewTimer;
    Timer* m_statePollTimer;
    Timer* m_positionTimer;
    bool m_positionPolling = false; // a poll is scheduled or running
    int m_backgroundWork = 0;
    bool m_endAnswerPending = false; // counted in m_backgroundWork
    quint64 m_pollGeneration = 0;   // moves on when polling is cancelled
    std::optional<QString> m_completedMediaId; // the item whose end was already handled
    std::optional<QString> m_handingOver; // the song a running play is handing to the renderer
    std::optional<double> m_sentVolume; // last volume the selected renderer took
    int m_failedPolls = 0;  // polls in a row the renderer did not answer
    int m_stuckPolls = 0;   // position polls in a row without movement while playing
    std::optional<quint64> m_lastPolledPosition; // seconds, of the current item
    std::optional<QString> m_failedMediaId; // the item already reported failed
    std::optional<QString> m_selectedRendererId;
    RendererMap m_renderers;
    std::optional<QString> m_currentMediaId;
    DurationStateEvent m_durationState;
    std::optional<PlaybackDuration> m_knownDuration;
};

} // namespace vantelo
