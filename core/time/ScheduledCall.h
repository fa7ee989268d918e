#pragma once

#include "core/time/Clock.h"

#include <QObject>
#include <functional>

namespace vantelo {

// At most one pending call on the injectable clock, cancelled on the clock it
// was scheduled on, and only while that clock exists: a test's clock may end
// before the objects that scheduled on it.
class ScheduledCall {
public:
    ScheduledCall() = default;
    ~ScheduledCall() { cancel(); }
    ScheduledCall(const ScheduledCall&) = delete;
    ScheduledCall& operator=(const ScheduledCall&) = delete;

    // Replaces a pending call: `callback` runs once after `delay` on the clock
    // installed now, unless `context` is gone by then or it is cancelled.
    void start(Clock::Duration delay, const QObject* context, std::function<void()> callback);
    void cancel();
    bool isPending() const { return m_id != 0; }

private:
    Clock* m_clock = nullptr;
    Clock::TimerId m_id = 0;
};

} // namespace vantelo
