#pragma once

#include <QCoroTask>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <exception>
#include <optional>
#include <functional>

namespace vantelo::test {

// Runs the event loop until `condition` holds or `timeoutMs` of real time pass.
// The bound only ends a failing test: it is generous because a loaded machine
// can take seconds for real work (database thread, loopback HTTP).
inline constexpr int kFailureBoundMs = 60000;
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kFailureBoundMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

namespace detail {
// QCoro's waitFor never returns when the awaited task throws; catch inside
// the coroutine and rethrow once the loop is done.
template<typename T>
QCoro::Task<std::optional<T>> capture(QCoro::Task<T> task, std::exception_ptr& error)
{
    try {
        co_return co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> capture(QCoro::Task<> task, std::exception_ptr& error)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    co_return true;
}
} // namespace detail

// Runs the event loop until the coroutine finishes and returns its result;
// an exception of the coroutine is rethrown.
template<typename T>
T awaitTask(QCoro::Task<T>&& task)
{
    std::exception_ptr error;
    std::optional<T> result = QCoro::waitFor(detail::capture(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<>&& task)
{
    std::exception_ptr error;
    QCoro::waitFor(detail::capture(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}

// Lets queued events run once (posted calls, deferred deletes).
inline void drainEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace vantelo::test
