#pragma once

#include "server/http/HttpError.h"
#include "server/http/HttpResponse.h"

#include "EventLoop.h"

#include <QCoroTask>
#include <optional>

namespace vantelo::test {

// The end of one request: its reply or its HTTP error.
struct RequestOutcome {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
};

inline QCoro::Task<RequestOutcome> attempt(QCoro::Task<HttpResponse> task)
{
    RequestOutcome outcome;
    try {
        outcome.response = co_await std::move(task);
    } catch (const HttpError& error) {
        outcome.error = error;
    }
    co_return outcome;
}

// Runs the request on the event loop until it ends.
inline RequestOutcome runRequest(QCoro::Task<HttpResponse> task) { return awaitTask(attempt(std::move(task))); }

} // namespace vantelo::test
