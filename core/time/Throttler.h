#pragma once

#include "core/time/Clock.h"

#include <QObject>
#include <chrono>
#include <functional>

namespace vantelo {

// Runs an action at most once per window (500 ms unless given): a call while
// busy is dropped; an accepted call runs at once and keeps the throttler busy
// for the window.
class Throttler : public QObject {
    Q_OBJECT
public:
    explicit Throttler(Clock::Duration window = std::chrono::milliseconds(500), QObject* parent = nullptr)
        : QObject(parent), m_window(window)
    {
    }

    // True when the action ran.
    bool run(const std::function<void()>& action);
    bool isBusy() const { return m_busy; }

private:
    Clock::Duration m_window;
    bool m_busy = false;
};

} // namespace vantelo
