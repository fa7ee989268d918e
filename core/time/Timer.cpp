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

void Timer::stop()
{
    if (m_pending != 0) {
        m_clock->cancel(m_pending);
        m_pending = 0;
    }
}

void Timer::arm()
{
    // Remember which clock armed us: a test may swap the global clock later.
    m_clock = &Clock::instance();
    m_pending = m_clock->schedule(m_interval, this, [this] {
        m_pending = 0;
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
