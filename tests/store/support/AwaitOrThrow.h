#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

namespace vantelo::test {

// Like awaitTask, but a coroutine that throws makes this throw the same
// exception (QCoro 0.8's waitFor keeps the exception and never returns).
template<typename T>
T awaitOrThrow(QCoro::Task<T>&& task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        auto runner = [&error](QCoro::Task<T> inner) -> QCoro::Task<> {
            try {
                co_await std::move(inner);
            } catch (...) {
                error = std::current_exception();
            }
        };
        QCoro::waitFor(runner(std::move(task)));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        auto runner = [&error, &value](QCoro::Task<T> inner) -> QCoro::Task<> {
            try {
                value.emplace(co_await std::move(inner));
            } catch (...) {
                error = std::current_exception();
            }
        };
        QCoro::waitFor(runner(std::move(task)));
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}

} // namespace vantelo::test
