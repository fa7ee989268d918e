#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace vantelo {

// Runs `work` on a thread of the shared pool and gives its result back on the
// caller's thread; an exception `work` throws is rethrown there as it was
// (not wrapped). For pure work on values it owns: reading a large reply,
// building records. `work` must not touch objects of the caller's thread,
// and the caller awaits it through its own lifetime like any other wait.
//
// The result is moved to the caller, never copied: a future hands out copies
// of its results, and copying (then freeing) a large one would cost the
// caller's thread what the worker was there to take from it. So the future
// carries only a pointer to the outcome, and the work's captures and the
// emptied outcome are freed wherever their last holder lets go.
template<typename Work>
QCoro::Task<std::invoke_result_t<Work&>> offMainThread(Work work)
{
    using Result = std::invoke_result_t<Work&>;
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    QFuture<std::shared_ptr<Outcome>> running = QtConcurrent::run([work = std::move(work)]() mutable {
        auto outcome = std::make_shared<Outcome>();
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        return outcome;
    });
    const std::shared_ptr<Outcome> outcome = co_await running;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(*outcome->value);
}

} // namespace vantelo
