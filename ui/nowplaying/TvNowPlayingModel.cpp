/*
 * Gathers player events, sleep timer changes, key releases and visibility into the state of a
 * full-screen playing page. Events overwrite the position, length and playing flag, while seek
 * steps gather in a separate offset that affects only the display until confirmSeek() hands it on.
 * Each key release starts a single-shot timer over, and when it fires enterIdle() decides from the
 * view, visibility and activity whether to go idle.
 */
#include "ui/nowplaying/TvNowPlayingModel.h"

#include "core/async/StartLogged.h"
#include "core/bus/AppEventBus.h"
#include "core/platform/ScreenWakeLock.h"
#include "core/time/Clock.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "model/events/AppEvents.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/NowPlaying.h"
#include "playback/sleep/SleepTimer.h"
#include "playback/sleep/SleepTimerStatusText.h"
#include "ui/nowplaying/VolumeTimeModel.h"

namespace vantelo {

TvNowPlayingModel::TvNowPlayingModel(QObject* parent) : QObject(parent)
{
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(kIdleAfter);
    connect(&m_idleTimer, &Timer::timeout, this, &TvNowPlayingModel::enterIdle);
}

TvNowPlayingModel::~TvNowPlayingModel()
{
    // While visible, this model has the wake lock switched on, so only then does it have to switch
    // it off.
    if (m_wakeLock && m_visible)
        m_wakeLock->setEnabled(false);
}

void TvNowPlayingModel::setServices(NowPlayingServices* services)
{
    if (services == m_services)
        return;
    m_connections.clear();
    m_timerChanged.cancel();
    m_services = services;
    // Clears what belonged to the former player, or its position and pending offset would still be
    // shown with the new services.
    m_position = m_duration = PlaybackDuration(0);
    m_seekOffset = 0;
    m_playing = false;
    if (services) {
        m_timerChanged = services->bus().eventsOfType<SleepTimerChangedEvent>().listen(
            this, [this](const auto&) { updateStatusText(); });
        const PlayerBackend* backend = services->nowPlaying().playerForType();
        // The playing flag is read once here because the events report later changes. Position and
        // length stay at zero until the first duration event.
        m_playing = backend && backend->isPlaying();
        m_connections << positionEvents(services->playerEvents()).listen(this, [this](const DurationStateEvent& e) {
            m_position = e.progress;
            m_duration = e.total;
            emit progressChanged();
        });
        m_connections << playingEvents(services->playerEvents()).listen(this, [this](const bool& playing) {
            if (playing == m_playing)
                return;
            m_playing = playing;
            emit playingChanged();
        });
        m_connections << trackCompletedEvents(services->playerEvents()).listen(this, [this](const PlayReportEvent&) {
            // A pending offset was meant for the song that just ended and must not carry over to
            // the next one.
            m_seekOffset = 0;
            emit progressChanged();
        });
    }
    updateStatusText();
    emit progressChanged();
    emit playingChanged();
    emit servicesChanged();
}

void TvNowPlayingModel::setWakeLock(ScreenWakeLock* lock)
{
    if (lock == m_wakeLock)
        return;
    m_wakeLock = lock;
    // The lock and the visibility may arrive in either order; whichever comes second switches the
    // lock on.
    if (lock && m_visible)
        lock->setEnabled(true);
    emit wakeLockChanged();
}

void TvNowPlayingModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

void TvNowPlayingModel::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_wakeLock)
        m_wakeLock->setEnabled(visible);
    emit visibleChanged();
    // Showing the page counts as a key release, so it starts the countdown afresh. Hiding stops
    // the countdown and leaves the idle flag as it is.
    if (visible)
        keyReleased();
    else
        m_idleTimer.stop();
}

double TvNowPlayingModel::progress() const
{
    using std::chrono::seconds;
    // Counts whole seconds: 90.9 s of 180 s gives 90 / 180 = 0.5. A length under one second counts
    // as none, which also avoids dividing by zero.
    const qint64 total = std::chrono::duration_cast<seconds>(m_duration).count();
    if (total <= 0)
        return 0;
    return std::clamp(double(std::chrono::duration_cast<seconds>(m_position).count()) / double(total), 0.0, 1.0);
}

double TvNowPlayingModel::durationMs() const
{
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(m_duration).count());
}

double TvNowPlayingModel::seekPosition() const
{
    // The offset is in seconds: 10 s played and three steps ahead give 10000 + 6 * 1000 = 16000.
    // Only the result is clamped, not the stored offset, so 1 s played with an offset of -4 shows
    // 0.
    const double shown = double(std::chrono::duration_cast<std::chrono::milliseconds>(m_position).count())
                         + m_seekOffset * 1000.0;
    return std::clamp(shown, 0.0, std::max(0.0, durationMs()));
}

void TvNowPlayingModel::toggleView(int view)
{
    // From view 1, toggling 1 returns to 0, while toggling 2 goes straight to 2.
    m_view = m_view == view ? 0 : view;
    emit viewChanged();
}

void TvNowPlayingModel::keyReleased()
{
    m_idleTimer.stop();
    // When the idle mode may not change it is kept, yet the countdown still starts over.
    if (m_idle && mayChangeIdle())
        setIdle(false);
    m_idleTimer.start();
}

void TvNowPlayingModel::enterIdle()
{
    // The conditions are checked when the timer fires. If one fails, nothing is retried until a
    // key release or showing the page starts the timer again.
    if (m_view == 0 && m_visible && mayChangeIdle())
        setIdle(true);
}

void TvNowPlayingModel::setIdle(bool idle)
{
    if (idle == m_idle)
        return;
    m_idle = idle;
    emit idleChanged(idle);
}

void TvNowPlayingModel::stepSeek(bool forward)
{
    m_seekOffset += forward ? kSeekStepSeconds : -kSeekStepSeconds;
    emit progressChanged();
}

void TvNowPlayingModel::confirmSeek()
{
    // The offset is copied and cleared before the seek starts, so steps made during the seek count
    // from zero. An offset of 0 is sent as well.
    const int offset = m_seekOffset;
    m_seekOffset = 0;
    emit progressChanged();
    if (m_services)
        startLogged(m_services->seekByThenPlay(std::chrono::seconds(offset)), "seekByThenPlay");
}

void TvNowPlayingModel::updateStatusText()
{
    const std::optional<QDateTime> stopAt = m_services ? m_services->sleepTimer().stopAt() : std::nullopt;
    // Without services or a running sleep timer there is no stop time, and the text becomes empty.
    const QString text = stopAt ? sleepTimerStatusText(stopAt, Clock::instance().now()) : QString();
    if (text == m_statusText)
        return;
    m_statusText = text;
    emit statusTextChanged();
}

} // namespace vantelo
