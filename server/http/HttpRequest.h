#pragma once

#include "server/http/HttpHeaders.h"
#include "server/http/RequestBody.h"
#include "server/http/RequestExtras.h"

#include <QByteArray>
#include <QUrl>

namespace vantelo {

// One request as the server clients describe it: absolute address (query
// included), headers, body and extras for the interceptors.
struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    RequestBody body;
    RequestExtras extras;
    // Hops the redirect follower may take for this request.
    int maxRedirects = 5;

    // Book-keeping of the pipeline. The renewal generation the request was sent
    // under, and whether a redirect to another origin stripped its credentials
    // (such a request is never re-sent with renewed ones).
    quint64 renewalGeneration = 0;
    bool credentialsDropped = false;

    static HttpRequest get(const QUrl& url) { return make("GET", url); }
    static HttpRequest post(const QUrl& url, RequestBody body = {}) { return make("POST", url, std::move(body)); }
    static HttpRequest put(const QUrl& url, RequestBody body = {}) { return make("PUT", url, std::move(body)); }
    static HttpRequest del(const QUrl& url) { return make("DELETE", url); }
    static HttpRequest make(const QByteArray& method, const QUrl& url, RequestBody body = {});

    HttpRequest& withHeaders(const HttpHeaders& added);
    HttpRequest& withExtras(RequestExtras added);
    // Method and path only: what request log lines may show. Queries and bodies
    // carry credentials and never reach a log.
    QString describe() const;
};

} // namespace vantelo
