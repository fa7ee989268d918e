#pragma once

#include "core/time/Clock.h"
#include "server/http/HttpError.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/HttpStream.h"
#include "server/http/Interceptor.h"

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace vantelo {

struct HttpClientOptions {
    // Time allowed to reach the server. Zero waits forever.
    Clock::Duration connectTimeout = std::chrono::seconds(5);
    // Longest silence of a request: nothing received for this long fails it
    // as receiveTimeout. A slow body that keeps arriving is never cut off. A
    // streamed body (audio, the proxy's upstream) counts the silence only
    // while its reader waits for bytes, so a paused reader keeps its stream.
    // Zero waits forever.
    Clock::Duration idleTimeout = std::chrono::seconds(30);
    // The proxy rule text ("DIRECT", "PROXY host:port; DIRECT") asked at every
    // connection (see currentProxyRule); none connects directly.
    std::function<QString()> proxyRule;
    // The largest reply body read into memory; a longer one is cut off and the
    // request fails. Streamed bodies are read piece by piece and not limited.
    qint64 maxReplyBytes = qint64(256) * 1024 * 1024;
};

// An HTTP client over QNetworkAccessManager with an ordered interceptor chain.
// Non-2xx replies fail as HttpError with the reply attached; redirects are
// never followed by Qt (the redirect interceptor decides); cookies are never
// stored or added behind the caller's back. Qt tries only the first proxy of
// a rule, so the rule's "; DIRECT" is kept here: a request whose proxy cannot
// be reached (refused, not found) goes once more, directly.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    static std::shared_ptr<HttpClient> create(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const HttpClientOptions& options() const { return m_options; }
    void addInterceptor(std::shared_ptr<Interceptor> interceptor);
    const std::vector<std::shared_ptr<Interceptor>>& interceptors() const { return m_interceptors; }

    // Runs the request through the chain and the wire.
    QCoro::Task<HttpResponse> send(HttpRequest request);
    QCoro::Task<HttpResponse> get(const QUrl& url, const HttpHeaders& headers = {}, RequestExtras extras = {});
    QCoro::Task<HttpResponse> post(const QUrl& url, RequestBody body, const HttpHeaders& headers = {},
                                   RequestExtras extras = {});
    QCoro::Task<HttpResponse> put(const QUrl& url, RequestBody body, const HttpHeaders& headers = {},
                                  RequestExtras extras = {});
    QCoro::Task<HttpResponse> del(const QUrl& url, const HttpHeaders& headers = {}, RequestExtras extras = {});

    // One exchange on the wire, without the chain: a 2xx reply, or an HttpError.
    // Sets the content type from the body when the request names none.
    QCoro::Task<HttpResponse> transmit(HttpRequest request);
    // Like transmit, but hands the reply over once its status and headers are
    // in, so the body can be read as it arrives (downloads, the streaming
    // proxy). A non-2xx reply fails as HttpError with its whole body.
    QCoro::Task<std::unique_ptr<HttpStream>> stream(HttpRequest request);

    QNetworkAccessManager& network() { return *m_network; }

protected:
    explicit HttpClient(HttpClientOptions options);

private:
    QNetworkReply* start(HttpRequest& request, bool direct = false);
    // Whether the proxy rule of the moment falls back to DIRECT.
    bool ruleFallsBackDirectly() const;
    // Whether `reply` failed reaching its proxy, before any answer.
    static bool failedReachingProxy(const QNetworkReply& reply);
    static HttpResponse responseHead(const HttpRequest& request, const QNetworkReply& reply);
    HttpError transportFailure(const HttpRequest& request, const QNetworkReply& reply, bool timedOut,
                               bool idle = false) const;
    HttpError sizeFailure(const HttpRequest& request) const;
    static HttpError statusFailure(HttpResponse response);

private:
    HttpClientOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_network;
    // Without a proxy, for the direct retry; made on first use.
    std::unique_ptr<QNetworkAccessManager> m_directNetwork;
    std::vector<std::shared_ptr<Interceptor>> m_interceptors;
};

} // namespace vantelo
