#include "server/core/addresses/AccessLineRace.h"

#include "core/logging/Log.h"
#include "core/logging/ErrorText.h"
#include "core/time/Delay.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace vantelo {

namespace {

// Shared between the race and its line tests; the tests may outlive the race.
struct RaceState {
    // A line test holding back its failure on the clock.
    struct Held {
        Clock* clock;
        Clock::TimerId timer;
        std::coroutine_handle<> line;
    };

    bool decided = false;
    std::optional<int> winner;
    int otherLinesPending = 0;
    std::optional<int> answeredFallback;
    std::coroutine_handle<> waiter;
    std::vector<Held> held;

    void decide(std::optional<int> index)
    {
        if (decided)
            return;
        decided = true;
        winner = index;
        if (waiter)
            std::exchange(waiter, {}).resume();
        // A held failure can no longer change the outcome: its hold ends now
        // rather than leaving the test waiting on the clock.
        for (const Held& entry : std::exchange(held, {})) {
            if (Clock::exists(entry.clock))
                entry.clock->cancel(entry.timer);
            entry.line.resume();
        }
    }
    void release(std::coroutine_handle<> line)
    {
        std::erase_if(held, [line](const Held& entry) { return entry.line == line; });
        line.resume();
    }
};

// Holds a plain pointer: the line test keeps the state alive while it waits.
struct FailureHold {
    RaceState* state;
    Clock::Duration left;
    bool await_ready() const noexcept { return state->decided || left <= Clock::Duration::zero(); }
    void await_suspend(std::coroutine_handle<> line) const
    {
        Clock& clock = Clock::instance();
        const Clock::TimerId timer = clock.schedule(left, nullptr, [state = state, line] { state->release(line); });
        state->held.push_back({&clock, timer, line});
    }
    void await_resume() const noexcept {}
};

// Holds a plain pointer: the race keeps the state alive while it waits.
struct RaceOutcome {
    RaceState* state;
    bool await_ready() const noexcept { return state->decided; }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { state->waiter = handle; }
    std::optional<int> await_resume() const noexcept { return state->winner; }
};

QCoro::Task<> runLineTest(std::shared_ptr<RaceState> state, AccessLineCheck check, AccessLine line, int index)
{
    const Clock::Duration started = Clock::instance().monotonic();
    const LineTestResult result = co_await testAccessAddress(std::move(check), line.url, index, std::nullopt);
    if (!result.ok) {
        const Clock::Duration elapsed = Clock::instance().monotonic() - started;
        co_await FailureHold{state.get(), kLineFailureHold - elapsed};
    }
    if (!line.fallback)
        --state->otherLinesPending;
    if (state->decided)
        co_return;
    if (!result.ok) {
        state->decide(state->answeredFallback);
    } else if (!line.fallback || state->otherLinesPending == 0) {
        state->decide(index);
    } else if (!state->answeredFallback) {
        state->answeredFallback = index;
    }
}

} // namespace

QCoro::Task<LineTestResult> testAccessAddress(AccessLineCheck check, QString url, int index,
                                              std::optional<Clock::Duration> failureHold)
{
    const Clock::Duration started = Clock::instance().monotonic();
    std::exception_ptr error;
    try {
        co_await check(url);
        co_return LineTestResult{index, true};
    } catch (...) {
        error = std::current_exception();
    }
    logError(QStringLiteral("host ") + url + QStringLiteral(" test error: ") + errorText(error));
    if (failureHold) {
        const Clock::Duration elapsed = Clock::instance().monotonic() - started;
        if (elapsed < *failureHold)
            co_await delayFor(*failureHold - elapsed);
    }
    co_return LineTestResult{index, false};
}

QCoro::Task<std::optional<int>> raceAccessLines(QList<AccessLine> lines, AccessLineCheck check)
{
    auto state = std::make_shared<RaceState>();
    if (lines.isEmpty())
        co_return std::nullopt;
    for (const AccessLine& line : lines) {
        if (!line.fallback)
            ++state->otherLinesPending;
    }
    for (int i = 0; i < lines.size(); ++i)
        runLineTest(state, check, lines.at(i), i); // runs on its own; the race only reads its outcome
    const std::optional<int> winner = co_await RaceOutcome{state.get()};
    co_return winner;
}

} // namespace vantelo
