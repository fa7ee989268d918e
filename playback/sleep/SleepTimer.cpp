/*
 * Checks a wall-clock stop time once a second and pauses playback when it has passed. At that
 * moment checkSleepTimer either pauses through onSleepTimerExpired or sets m_waitForSongEnd, which
 * leaves the pause to a later call of onSleepTimerExpired from outside this class. Listeners get
 * an event without data and read the new values from the timer.
 */
#include "playback/sleep/SleepTimer.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/time/Timer.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"

namespace vantelo {

SleepTimer::SleepTimer(PlayerController& controller, AppEventBus& bus, QObject* parent)
    : QObject(parent), m_controller(controller), m_bus(bus), m_ticker(new Timer(this))
{
    m_ticker->setInterval(std::chrono::seconds(1));
    connect(m_ticker, &Timer::timeout, this, &SleepTimer::checkSleepTimer);
}

void SleepTimer::startSleepTimer(Clock::Duration duration)
{
    // Starting again replaces a running countdown and drops a pending wait for the song's end.
    m_ticker->stop();
    m_waitForSongEnd = false;
    m_stopAt = Clock::instance().now().addMSecs(duration.count());
    m_ticker->start();
    m_bus.publishEvent(SleepTimerChangedEvent{});
}

void SleepTimer::cancelSleepTimer()
{
    m_ticker->stop();
    m_stopAt.reset();
    m_bus.publishEvent(SleepTimerChangedEvent{});
}

QCoro::Task<> SleepTimer::onSleepTimerExpired()
{
    logInfo(QStringLiteral("自动停止播放"));
    m_waitForSongEnd = false;
    // Published after the flag is cleared, so listeners already see that the wait is over, and
    // before the pause has finished.
    m_bus.publishEvent(SleepTimerChangedEvent{});
    if (PlayerBackend* backend = m_controller.playerForType())
        co_await backend->pause();
}

void SleepTimer::checkSleepTimer()
{
    if (!m_stopAt)
        return;
    const QDateTime now = Clock::instance().now();
    const qint64 seconds = now.msecsTo(*m_stopAt) / 1000;
    if (now > *m_stopAt) {
        logInfo(QStringLiteral("到达预设定时停止时间"));
        // Stops the ticks and clears the stop time first, so one expiry is handled once.
        cancelSleepTimer();
        PlayerBackend* backend = m_controller.playerForType();
        const QueueSong* song = m_controller.currentSong();
        // Waiting makes sense only for a song that is playing now; with nothing playing, or a
        // radio station, the timer expires at once.
        if (m_controller.settings().player.get().stopWhenSongFinished && backend && backend->isPlaying()
            && !(song && song->isRadioStation()))
            m_waitForSongEnd = true;
        else
            onSleepTimerExpired();
        return;
    }
    if (seconds < 60 || seconds % 20 == 0)
        m_bus.publishEvent(SleepTimerChangedEvent{});
}

} // namespace vantelo
