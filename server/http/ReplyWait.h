#pragma once

#include "core/time/Clock.h"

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

// The connect time-out of one reply: aborts it unless the request is on its
// way (sent, or its upload started, or an answer began) in time. A slow
// answer or body is never cut off.
class ConnectDeadline {
public:
    ConnectDeadline(QNetworkReply* reply, Clock::Duration timeout);
    ~ConnectDeadline();
    ConnectDeadline(const ConnectDeadline&) = delete;
    ConnectDeadline& operator=(const ConnectDeadline&) = delete;

    bool expired() const { return m_expired; }
    void disarm();

private:
    Clock* m_clock;
    Clock::TimerId m_timer = 0;
    bool m_expired = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace vantelo
