#pragma once

#include "core/time/ScheduledCall.h"

#include <QNetworkReply>
#include <QPointer>
#include <coroutine>

namespace vantelo {

// Suspends until the reply has news: its status and headers, more body, or
// its end (whichever comes first). Resumes on the next turn of the main loop.
class ReplyNews {
public:
    explicit ReplyNews(QNetworkReply* reply) : m_reply(reply) {}
    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished() || m_reply->bytesAvailable() > 0; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

private:
    QPointer<QNetworkReply> m_reply;
};

// One timer of a reply on the injectable clock that aborts the reply when it
// runs out, and the reply's signals that move or end it.
class ReplyDeadline {
public:
    ~ReplyDeadline();
    ReplyDeadline(const ReplyDeadline&) = delete;
    ReplyDeadline& operator=(const ReplyDeadline&) = delete;

    bool expired() const { return m_expired; }
    void disarm();

protected:
    explicit ReplyDeadline(QNetworkReply* reply);
    // Starts the timer anew.
    void arm(Clock::Duration timeout);
    // Stops the timer and keeps watching the reply.
    void pause();
    bool isArmed() const;

    QNetworkReply* m_reply;
    QList<QMetaObject::Connection> m_connections;

private:
    ScheduledCall m_timer;
    bool m_expired = false;
};

// The connect time-out of one reply: aborts it unless the request is on its
// way (sent, or its upload started, or an answer began) in time. A slow
// answer or body is never cut off by it.
class ConnectDeadline : public ReplyDeadline {
public:
    ConnectDeadline(QNetworkReply* reply, Clock::Duration timeout);
};

// The idle time-out of one reply: aborts it when nothing arrives (status,
// headers or body bytes) and nothing is sent for `timeout`; every arrival
// starts the wait anew. A server that accepts a request and then stalls
// fails it instead of holding it forever.
class IdleDeadline : public ReplyDeadline {
public:
    IdleDeadline(QNetworkReply* reply, Clock::Duration timeout);
};

// The idle time-out of a body read as it arrives: it runs only while the
// reader has taken every byte received and waits for more, and aborts the
// reply when nothing comes for `timeout`. Bytes the reader has not taken stop
// it: a reader that pauses (a paused player behind the proxy) is never cut
// off, only a sender that falls silent. Make it before any reader connects to
// the reply, so an arrival stops it before a reader drains the bytes and
// starts it again.
class BodyIdleDeadline : public ReplyDeadline {
public:
    BodyIdleDeadline(QNetworkReply* reply, Clock::Duration timeout);

    // The reader has taken every byte and waits: starts the wait unless it
    // runs already or the reply has ended.
    void readerWaiting();
    Clock::Duration timeout() const { return m_timeout; }

private:
    Clock::Duration m_timeout;
};

} // namespace vantelo
