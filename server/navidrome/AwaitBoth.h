#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>
#include <utility>

namespace vantelo {

// Awaits two tasks that already run, each to its end, and gives both results;
// a failure of either is rethrown once neither is in flight any more.
template<typename A, typename B>
QCoro::Task<std::pair<A, B>> awaitBoth(QCoro::Task<A> first, QCoro::Task<B> second)
{
    std::exception_ptr error;
    std::optional<A> a;
    std::optional<B> b;
    try {
        a.emplace(co_await std::move(first));
    } catch (...) {
        error = std::current_exception();
    }
    try {
        b.emplace(co_await std::move(second));
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    if (error)
        std::rethrow_exception(error);
    co_return std::pair<A, B>(std::move(*a), std::move(*b));
}

} // namespace vantelo
