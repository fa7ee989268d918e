#include "core/time/Delay.h"

#include <coroutine>

namespace vantelo {

namespace detail {
struct ClockAwaiter {
    Clock::Duration delay;
    const QObject* context = nullptr;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        Clock::instance().schedule(delay, context, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};
} // namespace detail

QCoro::Task<> delayFor(Clock::Duration delay) { co_await detail::ClockAwaiter{delay}; }

QCoro::Task<> delayFor(Clock::Duration delay, const QObject* context)
{
    co_await detail::ClockAwaiter{delay, context};
}

} // namespace vantelo
