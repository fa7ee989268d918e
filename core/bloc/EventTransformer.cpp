/*
 * Turns pushed jobs into running handlers under four timing rules. A push starts its job inside
 * the call, holds it for later or discards it. The factories at the end capture their setting and
 * return a maker, so each call of a maker builds a fresh flow with its own queue, time mark or
 * timer.
 */
#include "core/bloc/EventTransformer.h"

#include "core/time/Timer.h"

#include <deque>
#include <optional>

namespace vantelo {

namespace {

// A started job runs on its own; the task object may go, the coroutine stays
// until it finishes.
void startJob(const EventJob& job) { job(); }

class ConcurrentFlow final : public EventFlow {
public:
    void push(EventJob job) override { startJob(job); }
};

class SequentialFlow final : public EventFlow {
public:
    ~SequentialFlow() override { *m_alive = false; }

    void push(EventJob job) override
    {
        m_queue.push_back(std::move(job));
        // While a drain waits on a job, a push only queues and the running loop picks the job up
        // later; a second drain would let two handlers overlap.
        if (!m_running)
            drain(this, m_alive);
    }

    void close() override { m_queue.clear(); }

private:
    // Static, with the flag held by value in the frame, because a job may finish after the flow is
    // destroyed; after each wait, self is touched only if the flag still reads true.
    static QCoro::Task<> drain(SequentialFlow* self, std::shared_ptr<bool> alive)
    {
        self->m_running = true;
        while (*alive && !self->m_queue.empty()) {
            EventJob job = std::move(self->m_queue.front());
            self->m_queue.pop_front();
            co_await job();
        }
        if (*alive)
            self->m_running = false;
    }

    std::deque<EventJob> m_queue;
    bool m_running = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class ThrottleFlow final : public EventFlow {
public:
    explicit ThrottleFlow(Clock::Duration window) : m_window(window) {}

    void push(EventJob job) override
    {
        const Clock::Duration now = Clock::instance().monotonic();
        if (m_lastAccepted && now - *m_lastAccepted < m_window)
            return;
        // Dropped events do not move the window: with 500 ms, events at 0, 300 and 600 ms run,
        // drop and run.
        m_lastAccepted = now;
        startJob(job);
    }

private:
    Clock::Duration m_window;
    std::optional<Clock::Duration> m_lastAccepted;
};

class DebounceFlow final : public EventFlow {
public:
    explicit DebounceFlow(Clock::Duration quiet)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(quiet);
        QObject::connect(&m_timer, &Timer::timeout, [this] {
            EventJob job = std::move(m_pending);
            // A moved-from std::function is in an unspecified state, so it is emptied explicitly
            // before the job can push again.
            m_pending = nullptr;
            if (job)
                startJob(job);
        });
    }

    void push(EventJob job) override
    {
        m_pending = std::move(job);
        m_timer.start();
    }

    void close() override
    {
        m_timer.stop();
        m_pending = nullptr;
    }

private:
    Timer m_timer;
    EventJob m_pending;
};

} // namespace

EventTransformer concurrentEvents()
{
    return [] { return std::make_unique<ConcurrentFlow>(); };
}

EventTransformer sequentialEvents()
{
    return [] { return std::make_unique<SequentialFlow>(); };
}

EventTransformer throttleEvents(Clock::Duration window)
{
    return [window] { return std::make_unique<ThrottleFlow>(window); };
}

EventTransformer debounceEvents(Clock::Duration quiet)
{
    return [quiet] { return std::make_unique<DebounceFlow>(quiet); };
}

} // namespace vantelo
