/*
 * Lets a coroutine wait for a reply, and aborts replies that keep it waiting too long. The
 * deadlines share one timer mechanism and differ in which reply signals stop or restart it; a
 * time-out of zero or less switches a deadline off.
 */
#include "server/http/ReplyWait.h"

#include <QTimer>
#include <memory>

namespace vantelo {

void ReplyNews::await_suspend(std::coroutine_handle<> handle)
{
    // Shared because the connection handles exist only after `wake` has been copied into the
    // connections.
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    auto resumed = std::make_shared<bool>(false);
    QNetworkReply* reply = m_reply;
    auto wake = [connections, resumed, handle] {
        if (*resumed)
            return;
        *resumed = true;
        for (const auto& connection : *connections)
            QObject::disconnect(connection);
        // Resuming from the event loop and not inside the signal lets the coroutine delete the
        // reply. `resumed` keeps a second signal from resuming the same handle twice.
        QTimer::singleShot(0, [handle] { handle.resume(); });
    };
    *connections << QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, wake)
                 << QObject::connect(reply, &QNetworkReply::readyRead, reply, wake)
                 << QObject::connect(reply, &QNetworkReply::finished, reply, wake);
}

ReplyDeadline::ReplyDeadline(QNetworkReply* reply) : m_reply(reply) {}

ReplyDeadline::~ReplyDeadline() { disarm(); }

void ReplyDeadline::arm(Clock::Duration timeout)
{
    m_timer.start(timeout, m_reply, [this] {
        // Set before abort, whose finished signal runs its handlers at once, so they can tell a
        // time-out from another failure.
        m_expired = true;
        m_reply->abort();
    });
}

void ReplyDeadline::pause() { m_timer.cancel(); }

bool ReplyDeadline::isArmed() const { return m_timer.isPending(); }

// Also run by the destructor: the connected lambdas hold `this` and the reply may outlive the
// deadline.
void ReplyDeadline::disarm()
{
    m_timer.cancel();
    for (const auto& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
}

ConnectDeadline::ConnectDeadline(QNetworkReply* reply, Clock::Duration timeout) : ReplyDeadline(reply)
{
    if (timeout <= Clock::Duration::zero())
        return;
    auto onTheWay = [this] { disarm(); };
    m_connections << QObject::connect(reply, &QNetworkReply::requestSent, reply, onTheWay)
                  << QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, onTheWay)
                  << QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [this](qint64 sent, qint64) {
                         // A report of 0 bytes sent does not show that the connection stands, so
                         // it leaves the timer running.
                         if (sent > 0)
                             disarm();
                     });
    arm(timeout);
}

IdleDeadline::IdleDeadline(QNetworkReply* reply, Clock::Duration timeout) : ReplyDeadline(reply)
{
    if (timeout <= Clock::Duration::zero())
        return;
    auto activity = [this, timeout] { arm(timeout); };
    m_connections << QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, activity)
                  << QObject::connect(reply, &QNetworkReply::readyRead, reply, activity)
                  << QObject::connect(reply, &QNetworkReply::uploadProgress, reply, activity);
    arm(timeout);
}

// Unlike the other deadlines this one does not start its timer here; only readerWaiting does.
BodyIdleDeadline::BodyIdleDeadline(QNetworkReply* reply, Clock::Duration timeout)
    : ReplyDeadline(reply), m_timeout(timeout)
{
    if (timeout <= Clock::Duration::zero())
        return;
    auto news = [this] { pause(); };
    m_connections << QObject::connect(reply, &QNetworkReply::readyRead, reply, news)
                  << QObject::connect(reply, &QNetworkReply::finished, reply, news);
}

void BodyIdleDeadline::readerWaiting()
{
    // A repeated call does not extend a running wait. With 10 seconds, a call at second 3 aborts
    // at 13 unless bytes arrive; bytes at 12 stop the timer, and the next call with nothing left
    // to read starts a full 10 seconds.
    if (m_timeout <= Clock::Duration::zero() || isArmed() || m_reply->isFinished() || m_reply->bytesAvailable() > 0)
        return;
    arm(m_timeout);
}

} // namespace vantelo
