#pragma once

#include "core/time/Clock.h"
#include "server/http/HttpError.h"
#include "server/http/HttpResponse.h"
#include "server/http/OwnedReply.h"
#include "server/http/ReplyWait.h"

#include <QCoroTask>
#include <QNetworkReply>
#include <optional>

namespace vantelo {

// A 2xx reply whose body is read while it arrives. Keep it alive while a
// read() is suspended; cancel() ends the transfer (the next read gives the
// end of the body). It keeps the client it came from, so it may outlive every
// other holder of that client.
//
// A reader that has taken every byte and waits for more fails once nothing
// arrives for `idleTimeout` (zero: never); bytes it has not taken yet stop
// that wait, so a reader that pauses is never cut off.
class HttpStream {
public:
    HttpStream(HttpResponse head, OwnedReply reply, Clock::Duration idleTimeout);

    // Status and headers (the body stays empty).
    const HttpResponse& head() const { return m_head; }
    // The announced body length, when the reply names one.
    std::optional<qint64> contentLength() const;
    // The next piece of the body; empty once the body has ended. A transfer
    // that breaks off throws HttpError.
    QCoro::Task<QByteArray> read();
    // Up to `maxBytes` of the body received so far, without waiting: for
    // readers that pull the body as their consumer takes it (with a bounded
    // read buffer, see reply()) instead of awaiting read().
    QByteArray take(qint64 maxBytes);
    // Why the body broke off, once the reply has ended that way; none while
    // it is sound, after a normal end and after cancel().
    std::optional<HttpError> failure() const;
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // The reply itself, for its signals and state.
    QNetworkReply& reply() const { return *m_reply; }

private:
    HttpResponse m_head;
    OwnedReply m_reply;
    // Made with the reply, before any reader connects to it (see BodyIdleDeadline).
    BodyIdleDeadline m_idle;
    bool m_cancelled = false;
};

} // namespace vantelo
