#include "core/time/Delay.h"

#include <coroutine>

namespace vantelo {

namespace detail {
struct ClockAwaiter {
    Clock::Duration delay;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        Clock::instance().schedule(delay, nullptr, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};
} // namespace detail

QCoro::Task<> delayFor(Clock::Duration delay) { co_await detail::ClockAwaiter{delay}; }

} // namespace vantelo
