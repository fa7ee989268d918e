#pragma once

#include <QDateTime>
#include <chrono>
#include <functional>

namespace vantelo {

// The one source of time for the whole application. Everything that waits
// (debounces, throttles, keep-alives, time-outs, daily rollovers) asks the
// clock instead of Qt directly, so tests can swap in a clock they advance by
// hand.
class Clock {
public:
    using Duration = std::chrono::milliseconds;
    using TimerId = quint64;

    virtual ~Clock();

    // Wall-clock time in the local time zone.
    virtual QDateTime now() const = 0;
    // Monotonic time since an arbitrary origin; never jumps.
    virtual Duration monotonic() const = 0;
    // Runs `callback` on the main loop once `delay` has passed. The callback is
    // dropped if `context` is destroyed first.
    virtual TimerId schedule(Duration delay, const QObject* context, std::function<void()> callback) = 0;
    virtual void cancel(TimerId id) = 0;

    // The process-wide clock; the real one unless a test installed another.
    static Clock& instance();
    // Installs `clock` (not owned) as the process-wide clock; nullptr restores the real one.
    static void setInstance(Clock* clock);
    // Whether `clock` still exists (a test's clock may end before what used it).
    static bool exists(const Clock* clock);

protected:
    Clock();
};

} // namespace vantelo
