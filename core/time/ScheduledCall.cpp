/*
 * Tracks one scheduled call by its id, with zero meaning none.
 */
#include "core/time/ScheduledCall.h"

namespace vantelo {

void ScheduledCall::start(Clock::Duration delay, const QObject* context, std::function<void()> callback)
{
    cancel();
    m_clock = &Clock::instance();
    m_id = m_clock->schedule(delay, context, [this, callback = std::move(callback)] {
        // Cleared first, so a start() inside the callback keeps its new id.
        m_id = 0;
        callback();
    });
}

void ScheduledCall::cancel()
{
    if (m_id != 0 && Clock::exists(m_clock))
        m_clock->cancel(m_id);
    m_id = 0;
}

} // namespace vantelo
