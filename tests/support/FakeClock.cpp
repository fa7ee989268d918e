/*
 * Wall time is a start value plus an elapsed time, and callbacks wait in a multimap keyed by the
 * elapsed time at which they fall due. Advancing takes them out one by one from the front. One
 * mutex guards all this state, but is released while a callback runs.
 */
#include "FakeClock.h"

namespace vantelo::test {

FakeClock::FakeClock(QDateTime start) : m_wallStart(std::move(start)) {}

QDateTime FakeClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_wallStart.addMSecs(m_elapsed.count());
}

Clock::Duration FakeClock::monotonic() const
{
    std::lock_guard lock(m_mutex);
    return m_elapsed;
}

Clock::TimerId FakeClock::schedule(Duration delay, const QObject* context, std::function<void()> callback)
{
    std::lock_guard lock(m_mutex);
    const TimerId id = m_nextId++;
    // A negative delay counts as due now; entries with equal due times keep their scheduling
    // order.
    m_pending.emplace(m_elapsed + std::max(delay, Duration(0)),
                      Pending{id, context != nullptr, QPointer<const QObject>(context), std::move(callback)});
    return id;
}

void FakeClock::cancel(TimerId id)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->second.id == id) {
            m_pending.erase(it);
            return;
        }
    }
}

void FakeClock::advance(Duration step)
{
    Duration target;
    {
        std::lock_guard lock(m_mutex);
        target = m_elapsed + step;
    }
    for (;;) {
        Pending due;
        {
            std::lock_guard lock(m_mutex);
            auto first = m_pending.begin();
            if (first == m_pending.end() || first->first > target)
                break;
            // Time stops at each due point, so in a step of 20 a callback due at 10 that schedules
            // 5 more fires again at 15.
            m_elapsed = first->first;
            due = std::move(first->second);
            m_pending.erase(first);
        }
        // Called unlocked, since a callback may schedule or cancel, which take the same
        // non-recursive mutex.
        if (!due.guarded || due.context)
            due.callback();
    }
    std::lock_guard lock(m_mutex);
    m_elapsed = target;
}

void FakeClock::setNow(const QDateTime& wallClock)
{
    std::lock_guard lock(m_mutex);
    m_wallStart = wallClock.addMSecs(-m_elapsed.count());
}

int FakeClock::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_pending.size());
}

std::optional<Clock::Duration> FakeClock::nextDue() const
{
    std::lock_guard lock(m_mutex);
    for (const auto& [due, pending] : m_pending) {
        if (!pending.guarded || pending.context)
            return due - m_elapsed;
    }
    return std::nullopt;
}

} // namespace vantelo::test
