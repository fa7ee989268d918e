#pragma once

#include "server/http/Interceptor.h"

#include <memory>

namespace vantelo {

// The reply check of one server kind: looks only at requests whose extras
// name that kind, and turns the kind's refusals into HTTP errors carrying an
// error record. Each stage passes everything it does not refuse.
// A large reply (a library page, megabytes) is checked on a worker, so the
// main loop only waits for it; `checkReply` must therefore read nothing but
// the reply it is given.
class KindReplyInterceptor : public Interceptor, public std::enable_shared_from_this<KindReplyInterceptor> {
public:
    // Replies up to this size are checked where they arrive: the hop to a
    // worker costs more than reading them.
    static constexpr qsizetype kCheckedInPlaceUpTo = 64 * 1024;

    explicit KindReplyInterceptor(MusicServerType kind) : m_kind(kind) {}

    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
    QCoro::Task<HttpResponse> onError(HttpError error) override;

    // The refusal a reply or a failure of this kind stands for, if any.
    virtual std::optional<HttpError> checkReply(const HttpResponse&) const { return std::nullopt; }
    virtual std::optional<HttpError> checkFailure(const HttpError&) const { return std::nullopt; }

protected:
    // "<Kind> Error [METHOD] /path [status]" at debug level (status "null"
    // without a reply); never the query or the body.
    static void logFailure(const QString& kindLabel, const HttpError& error);

private:
    MusicServerType m_kind;
};

} // namespace vantelo
