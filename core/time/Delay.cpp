#include "core/time/Delay.h"

#include "core/async/Lifetime.h"

#include <QObject>
#include <coroutine>
#include <memory>
#include <utility>

namespace vantelo {

namespace detail {

// One wait for a context: settled once, by the clock or by the context's end.
struct ContextWait {
    std::coroutine_handle<> handle;
    Clock* clock = nullptr;
    Clock::TimerId timer = 0;
    QMetaObject::Connection onContextGone;
    bool settled = false;
};

struct ClockAwaiter {
    Clock::Duration delay;
    const QObject* context = nullptr;
    bool contextGone = false;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        Clock& clock = Clock::instance();
        if (!context) {
            clock.schedule(delay, nullptr, [handle] { handle.resume(); });
            return;
        }
        // A wait whose context ends is not left suspended for good: the
        // coroutine is resumed with OwnerGone, which unwinds it and every
        // caller of the dead owner without running their code, so the
        // frames are freed (guarded() turns it into an ordinary failure for
        // a living caller).
        auto wait = std::make_shared<ContextWait>();
        wait->handle = handle;
        wait->clock = &clock;
        bool* gone = &contextGone;
        wait->onContextGone = QObject::connect(context, &QObject::destroyed, [wait, gone] {
            if (std::exchange(wait->settled, true))
                return;
            if (Clock::exists(wait->clock))
                wait->clock->cancel(wait->timer);
            *gone = true;
            wait->handle.resume();
        });
        wait->timer = clock.schedule(delay, context, [wait] {
            if (std::exchange(wait->settled, true))
                return;
            QObject::disconnect(wait->onContextGone);
            wait->handle.resume();
        });
    }
    void await_resume() const
    {
        if (contextGone)
            throw OwnerGone{};
    }
};

} // namespace detail

QCoro::Task<> delayFor(Clock::Duration delay) { co_await detail::ClockAwaiter{delay}; }

QCoro::Task<> delayFor(Clock::Duration delay, const QObject* context)
{
    co_await detail::ClockAwaiter{delay, context};
}

} // namespace vantelo
