#pragma once

#include "server/http/HttpHeaders.h"
#include "server/http/HttpRequest.h"

#include <QByteArray>
#include <nlohmann/json.hpp>

namespace vantelo {

// A reply as it reached the client: the request that got it (after any
// redirect or renewal, the repeated one), status, header fields and body.
struct HttpResponse {
    HttpRequest request;
    int statusCode = 0;
    QByteArray reasonPhrase;
    HttpHeaders headers;
    QByteArray body;

    bool isSuccess() const { return statusCode >= 200 && statusCode < 300; }
    QByteArray contentType() const { return headers.valueOr("content-type"); }
    // The body as JSON; a body that is no JSON, or is nested too deeply, throws
    // nlohmann::json::parse_error; a number beyond a double's range throws
    // nlohmann::json::out_of_range.
    nlohmann::json json() const;
};

} // namespace vantelo
