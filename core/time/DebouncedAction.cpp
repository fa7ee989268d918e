/*
 * Delays an action by restarting one ScheduledCall on each call; the object is its own context, so
 * destroying it drops the pending run.
 */
#include "core/time/DebouncedAction.h"

namespace vantelo {

DebouncedAction::DebouncedAction(Clock::Duration delay, std::function<void()> action, QObject* parent)
    : QObject(parent), m_delay(delay), m_action(std::move(action))
{
}

DebouncedAction::~DebouncedAction() = default;

void DebouncedAction::operator()() { m_pending.start(m_delay, this, [this] { m_action(); }); }

void DebouncedAction::cancel() { m_pending.cancel(); }

} // namespace vantelo
