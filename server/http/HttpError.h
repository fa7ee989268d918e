#pragma once

#include "server/clients/MSErrorInfo.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

#include <QString>
#include <chrono>
#include <exception>
#include <optional>

namespace vantelo {

enum class HttpErrorKind {
    connectionTimeout, // no connection within the connect time-out
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse, // a reply whose status is not 2xx; the reply is attached
    cancel,
    connectionError, // refused, reset, host not found, proxy failures
    unknown,         // everything else, and the refusals the reply checks raise
};

QString httpErrorKindName(HttpErrorKind kind);

// The failure of a request, thrown by the HTTP client. Carries the request,
// the reply when one came, a message and, when a server refused the request,
// the server error record its reply check made.
class HttpError : public std::exception {
public:
    HttpError(HttpErrorKind kind, HttpRequest request, std::optional<HttpResponse> response, QString message,
              std::optional<MSErrorInfo> error = std::nullopt);
    // A server's refusal found by a reply check: kind unknown, with the record.
    static HttpError refusal(const HttpRequest& request, std::optional<HttpResponse> response, MSErrorInfo error,
                             QString message);
    // Nothing received for `timeout` while waiting on the reply: kind receiveTimeout.
    static HttpError idle(const HttpRequest& request, std::optional<HttpResponse> response,
                          std::chrono::milliseconds timeout);

    HttpErrorKind kind() const { return m_kind; }
    const HttpRequest& request() const { return m_request; }
    const std::optional<HttpResponse>& response() const { return m_response; }
    std::optional<int> statusCode() const;
    const QString& message() const { return m_message; }
    // The server error record; none for transport failures and plain HTTP errors.
    const std::optional<MSErrorInfo>& error() const { return m_error; }

    // A failure to reach the server at all: time-outs and connection errors.
    bool isNetworkFailure() const;
    // "HttpError [kind]: message", plus the record when there is one; for logs
    // (never carries the address or its query).
    QString describe() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    HttpErrorKind m_kind;
    HttpRequest m_request;
    std::optional<HttpResponse> m_response;
    QString m_message;
    std::optional<MSErrorInfo> m_error;
    QByteArray m_what;
};

} // namespace vantelo
