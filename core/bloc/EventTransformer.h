#pragma once

#include "core/time/Clock.h"

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>

namespace vantelo {

// One handled event, ready to run: the handler bound to its event.
using EventJob = std::function<QCoro::Task<>()>;

// Decides when (and whether) the events of one handler registration run.
// Each registration gets its own flow, so the timing of one event type never
// affects another.
class EventFlow {
public:
    virtual ~EventFlow() = default;
    virtual void push(EventJob job) = 0;
    // Drops whatever waits (the state holder is closing).
    virtual void close() {}
};

using EventTransformer = std::function<std::unique_ptr<EventFlow>()>;

// Every event runs at once; handlers of one type may interleave at their waits.
// The default of every registration.
EventTransformer concurrentEvents();
// One event at a time, in arrival order; the next starts when the previous
// handler has finished.
EventTransformer sequentialEvents();
// Lets the first event through and drops the events that arrive within the
// next `window` (measured on the injectable clock); the events let through
// run concurrently.
EventTransformer throttleEvents(Clock::Duration window = std::chrono::milliseconds(500));
// Waits until no event has arrived for `quiet` and then runs the last one;
// the events let through run concurrently.
EventTransformer debounceEvents(Clock::Duration quiet = std::chrono::milliseconds(500));

} // namespace vantelo
