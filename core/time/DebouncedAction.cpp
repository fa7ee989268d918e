#include "core/time/DebouncedAction.h"

namespace vantelo {

DebouncedAction::DebouncedAction(Clock::Duration delay, std::function<void()> action, QObject* parent)
    : QObject(parent), m_delay(delay), m_action(std::move(action))
{
}

DebouncedAction::~DebouncedAction() { cancel(); }

void DebouncedAction::operator()()
{
    cancel();
    m_clock = &Clock::instance();
    m_pending = m_clock->schedule(m_delay, this, [this] {
        m_pending = 0;
        m_action();
    });
}

void DebouncedAction::cancel()
{
    if (m_pending != 0) {
        m_clock->cancel(m_pending);
        m_pending = 0;
    }
}

} // namespace vantelo
