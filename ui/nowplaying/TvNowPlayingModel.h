#pragma once

#include "core/platform/ScreenWakeLock.h"
#include "core/time/Timer.h"
#include "playback/events/PlaybackEnums.h"
#include "ui/nowplaying/VolumeTimeModel.h"
#include "ui/widgets/ConnectionSet.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class NowPlayingServices;

// The television now-playing page's state: which view is shown (0 the song
// card with the lyrics, 1 similar songs, 2 the play queue), the idle mode
// (15 s without a key on the shown main view hides the control panel), the
// wake lock (held while any of the page is on screen, whatever
// "autoKeepScreenOn" says), the time line, the status chip and the seek
// bar's pending offset.
//
// QML: `TvNowPlayingModel { services: …; wakeLock: …; active: …; visible: … }`.
class TvNowPlayingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::NowPlayingServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::ScreenWakeLock* wakeLock READ wakeLock WRITE setWakeLock NOTIFY wakeLockChanged)
    // The page's tab is the selected one (always for the page of its own).
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Some of the page is on screen.
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    // The shell's navigation holds the page awake (a panel over it).
    Q_PROPERTY(bool navigationBlocks MEMBER m_navigationBlocks NOTIFY navigationBlocksChanged)
    Q_PROPERTY(int view READ view NOTIFY viewChanged)
    Q_PROPERTY(bool idle READ idle NOTIFY idleChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY progressChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY progressChanged)
    // The played share of the song, 0 … 1 (0 for a song without length).
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // The seek bar's position in milliseconds with the pending offset.
    Q_PROPERTY(double seekPosition READ seekPosition NOTIFY progressChanged)
    Q_PROPERTY(double duration READ durationMs NOTIFY progressChanged)
    Q_PROPERTY(int seekOffset READ seekOffset NOTIFY progressChanged)
    // The sleep timer's remaining time while one runs, else empty.
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
public:
    static constexpr std::chrono::seconds kIdleAfter{15};
    static constexpr int kSeekStepSeconds = 2;

    explicit TvNowPlayingModel(QObject* parent = nullptr);
    ~TvNowPlayingModel() override;

    NowPlayingServices* services() const { return m_services; }
    void setServices(NowPlayingServices* services);
    ScreenWakeLock* wakeLock() const { return m_wakeLock; }
    void setWakeLock(ScreenWakeLock* lock);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    int view() const { return m_view; }
    bool idle() const { return m_idle; }
    bool playing() const { return m_playing; }
    QString positionText() const { return minutesSecondsText(m_position); }
    QString durationText() const { return minutesSecondsText(m_duration); }
    double progress() const;
    double seekPosition() const;
    double durationMs() const;
    int seekOffset() const { return m_seekOffset; }
    QString statusText() const { return m_statusText; }

    // The view toggles: show that list, or the main view when it is shown.
    Q_INVOKABLE void toggleSimilarSongs() { toggleView(1); }
    Q_INVOKABLE void togglePlayQueue() { toggleView(2); }
    // Every key released on the page: leaves the idle mode and starts the 15 s over.
    Q_INVOKABLE void keyReleased();
    // The seek bar's left and right keys: 2 s back or ahead, not yet sought.
    Q_INVOKABLE void stepSeek(bool forward);
    // The seek bar's confirm key: seeks to the shown position (never before
    // the start or past the end) and plays when paused.
    Q_INVOKABLE void confirmSeek();

signals:
    void servicesChanged();
    void wakeLockChanged();
    void activeChanged();
    void visibleChanged();
    void navigationBlocksChanged();
    void viewChanged();
    // Also tells the shell, which slides its tab bar away while idle.
    void idleChanged(bool idle);
    void playingChanged();
    void progressChanged();
    void statusTextChanged();

private:
    void toggleView(int view);
    void setIdle(bool idle);
    void enterIdle();
    void updateStatusText();
    bool mayChangeIdle() const { return m_active && !m_navigationBlocks; }

    QPointer<NowPlayingServices> m_services;
    QPointer<ScreenWakeLock> m_wakeLock;
    ConnectionSet m_connections;
    BusSubscription m_timerChanged;
    Timer m_idleTimer;
    bool m_active = true;
    bool m_visible = false;
    bool m_navigationBlocks = false;
    int m_view = 0;
    bool m_idle = false;
    bool m_playing = false;
    PlaybackDuration m_position{0};
    PlaybackDuration m_duration{0};
    int m_seekOffset = 0;
    QString m_statusText;
};

} // namespace vantelo
