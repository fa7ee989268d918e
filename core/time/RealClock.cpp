/*
 * Implements the QTimer-backed clock and the process-wide choice of clock. schedule() keeps each
 * timer under an id until it fires or cancel() takes it out; both paths leave the deletion to the
 * event loop. Each clock is entered in a set of live clocks while it exists, so exists() can test
 * a pointer without dereferencing it.
 */
#include "core/time/RealClock.h"

#include <QTimer>
#include <unordered_set>

namespace vantelo {

RealClock::RealClock() { m_elapsed.start(); }

QDateTime RealClock::now() const { return QDateTime::currentDateTime(); }

Clock::Duration RealClock::monotonic() const { return Duration(m_elapsed.elapsed()); }

Clock::TimerId RealClock::schedule(Duration delay, const QObject* context, std::function<void()> callback)
{
    const TimerId id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QPointer<const QObject> guard(context);
    // Tells "no context given" from "context destroyed", as guard is null in both cases.
    const bool guarded = context != nullptr;
    connect(timer, &QTimer::timeout, this, [this, id, timer, guard, guarded, callback = std::move(callback)] {
        m_timers.remove(id);
        // Deferred, because this runs inside the timer's own timeout signal.
        timer->deleteLater();
        if (!guarded || guard)
            callback();
    });
    m_timers.insert(id, timer);
    timer->start(std::max<qint64>(0, delay.count()));
    return id;
}

void RealClock::cancel(TimerId id)
{
    // An id that is unknown or has already fired yields null, so nothing happens.
    if (auto timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

namespace {
Clock* g_override = nullptr;

// Clocks now alive; made before the first clock, so it outlives the real one.
std::unordered_set<const Clock*>& liveClocks()
{
    static std::unordered_set<const Clock*> clocks;
    return clocks;
}
} // namespace

Clock::Clock() { liveClocks().insert(this); }

Clock::~Clock() { liveClocks().erase(this); }

bool Clock::exists(const Clock* clock) { return liveClocks().contains(clock); }

Clock& Clock::instance()
{
    if (g_override)
        return *g_override;
    static RealClock real;
    return real;
}

void Clock::setInstance(Clock* clock) { g_override = clock; }

} // namespace vantelo
