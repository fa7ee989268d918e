#pragma once

#include "server/http/HttpError.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

#include <QCoroTask>

namespace vantelo {

// One link of an HTTP client's interceptor chain. Each stage gets what the
// previous link passed on. A request stage returns the request to send; a
// reply stage returns the reply or throws an HttpError to reject it; an error
// stage throws an HttpError to pass the error (or a new one) on, or returns a
// reply to resolve the request. A reply that an error stage resolves still
// meets the reply stages of the links after it, so a reply fetched again (a
// redirect, a renewal) passes its kind's reply check like any other.
class Interceptor {
public:
    virtual ~Interceptor() = default;

    virtual QCoro::Task<HttpRequest> onRequest(HttpRequest request);
    virtual QCoro::Task<HttpResponse> onResponse(HttpResponse response);
    virtual QCoro::Task<HttpResponse> onError(HttpError error);
};

} // namespace vantelo
