/*
 * Drives timeout() from one ScheduledCall, which arm() schedules anew for each interval.
 */
#include "core/time/Timer.h"

namespace vantelo {

Timer::Timer(QObject* parent) : QObject(parent) {}

Timer::~Timer() { stop(); }

void Timer::start(Clock::Duration interval)
{
    m_interval = interval;
    start();
}

void Timer::start()
{
    stop();
    arm();
}

void Timer::stop() { m_pending.cancel(); }

void Timer::arm()
{
    m_pending.start(m_interval, this, [this] {
        // Armed before the signal, so a slot that calls stop() cancels the next run instead of
        // being overruled afterwards.
        if (!m_singleShot)
            arm();
        emit timeout();
    });
}

void Timer::singleShot(Clock::Duration delay, const QObject* context, std::function<void()> callback)
{
    Clock::instance().schedule(delay, context, std::move(callback));
}

} // namespace vantelo
