#pragma once

#include "core/time/Clock.h"

#include <QPointer>
#include <map>
#include <mutex>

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

} // namespace vantelo::test
