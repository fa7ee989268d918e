#pragma once

#include "core/time/Clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <optional>

namespace vantelo {

class AppEventBus;
class PlayerController;
class Timer;

// Pauses playback a chosen time from now; with "stopWhenSongFinished" the
// song playing at that moment finishes first. Every change is announced with
// SleepTimerChangedEvent: at start and cancel, every 20 seconds while
// counting, every second in the last minute, and at the stop.
class SleepTimer : public QObject {
    Q_OBJECT
public:
    SleepTimer(PlayerController& controller, AppEventBus& bus, QObject* parent = nullptr);

    void startSleepTimer(Clock::Duration duration);
    void cancelSleepTimer();
    // Pauses the current back end and ends the wait for the song's end.
    QCoro::Task<> onSleepTimerExpired();

    const std::optional<QDateTime>& stopAt() const { return m_stopAt; }
    bool waitForSongEnd() const { return m_waitForSongEnd; }

private:
    void checkSleepTimer();

    PlayerController& m_controller;
    AppEventBus& m_bus;
    Timer* m_ticker;
    std::optional<QDateTime> m_stopAt;
    bool m_waitForSongEnd = false;
};

} // namespace vantelo
