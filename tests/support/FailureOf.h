#pragma once

#include "server/http/HttpError.h"

#include "EventLoop.h"

#include <gtest/gtest.h>

namespace vantelo::test {

// The request failure an operation ends with; fails the test (and gives an
// empty error) when the operation succeeds.
template<typename T>
HttpError failureOf(QCoro::Task<T>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const HttpError& error) {
        return error;
    }
    ADD_FAILURE() << "the operation succeeded";
    return HttpError(HttpErrorKind::unknown, HttpRequest{}, std::nullopt, QString());
}

} // namespace vantelo::test
