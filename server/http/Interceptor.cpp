/*
 * The default stages pass request, reply or error on unchanged, so a link overrides only those it
 * needs.
 */
#include "server/http/Interceptor.h"

namespace vantelo {

QCoro::Task<HttpRequest> Interceptor::onRequest(HttpRequest request) { co_return request; }

QCoro::Task<HttpResponse> Interceptor::onResponse(HttpResponse response) { co_return response; }

QCoro::Task<HttpResponse> Interceptor::onError(HttpError error)
{
    throw error;
    // Never reached, but it makes this function a coroutine, so the error surfaces when the task
    // is awaited.
    co_return HttpResponse{};
}

} // namespace vantelo
