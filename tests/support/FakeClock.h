#pragma once

#include "core/time/Clock.h"

#include "EventLoop.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace vantelo::test {

// A clock that only moves when the test says so. Installing it (see
// ScopedFakeClock) makes every Timer, delay and time stamp of the application
// follow it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 3, 9), QTime(10, 15, 2, 123)));

    QDateTime now() const override;
    Duration monotonic() const override;
    TimerId schedule(Duration delay, const QObject* context, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    // Moves time forward, firing every callback that falls due, in due order;
    // callbacks scheduled while advancing fire too when they fall inside the step.
    void advance(Duration step);
    void setNow(const QDateTime& wallClock);
    int pendingCount() const;
    // How far ahead the earliest pending callback is due; none when nothing waits.
    std::optional<Duration> nextDue() const;

private:
    struct Pending {
        TimerId id;
        bool guarded;
        QPointer<const QObject> context;
        std::function<void()> callback;
    };
    mutable std::mutex m_mutex;
    QDateTime m_wallStart;
    Duration m_elapsed{0};
    TimerId m_nextId = 1;
    std::multimap<Duration, Pending> m_pending;
};

// Installs a FakeClock as the process-wide clock for the scope's lifetime.
class ScopedFakeClock {
public:
    ScopedFakeClock() { Clock::setInstance(&clock); }
    ~ScopedFakeClock() { Clock::setInstance(nullptr); }
    FakeClock* operator->() { return &clock; }
    FakeClock clock;
};

// Runs the event loop until `condition` holds, moving `clock` on to its next
// callback whenever that is due within `horizon`: the code under test waits
// on short pauses there, while request deadlines lie further ahead and never
// run out under real work still on its way. Real time only bounds a failure.
inline bool runClockUntil(FakeClock& clock, const std::function<bool()>& condition, Clock::Duration horizon)
{
    const QDeadlineTimer bound(kFailureBoundMs);
    std::optional<Clock::Duration> due;
    const auto pausing = [&] {
        due = clock.nextDue();
        return due && *due <= horizon;
    };
    for (;;) {
        if (!waitUntil([&] { return condition() || pausing(); }, int(bound.remainingTime())))
            return false;
        if (condition())
            return true;
        clock.advance(*due);
    }
}

} // namespace vantelo::test
