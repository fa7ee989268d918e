#pragma once

#include "core/time/ScheduledCall.h"

#include <QObject>
#include <functional>

namespace vantelo {

// The debounced form of an action: each call cancels the pending run and
// schedules a new one after the delay, so only the last of a burst runs, one
// delay after that call.
class DebouncedAction : public QObject {
    Q_OBJECT
public:
    DebouncedAction(Clock::Duration delay, std::function<void()> action, QObject* parent = nullptr);
    ~DebouncedAction() override;

    void operator()();
    void cancel();
    bool isPending() const { return m_pending.isPending(); }

private:
    Clock::Duration m_delay;
    std::function<void()> m_action;
    ScheduledCall m_pending;
};

} // namespace vantelo
