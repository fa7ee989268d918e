/*
 * Runs one re-login at a time and shares its outcome. The first caller runs the callback and
 * stores the result or error; callers that come meanwhile wait on the finished signal and read
 * those stored members.
 */
#include "server/http/SessionRenewal.h"

#include <QCoroSignal>

namespace vantelo {

SessionRenewal::SessionRenewal(Renew renew, QObject* parent) : QObject(parent), m_renew(std::move(renew)) {}

QCoro::Task<std::optional<HttpHeaders>> SessionRenewal::renew(std::function<void()> onStart)
{
    if (m_running) {
        co_await qCoro(this, &SessionRenewal::finished);
        if (m_lastError)
            std::rethrow_exception(m_lastError);
        // A copy: QCoro moves from an lvalue given to co_return.
        co_return std::optional<HttpHeaders>(m_last);
    }
    m_running = true;
    if (onStart)
        onStart();
    std::optional<HttpHeaders> result;
    std::exception_ptr error;
    try {
        result = co_await m_renew();
    } catch (...) {
        error = std::current_exception();
    }
    // The state must be complete before finished is emitted, because waiters resume from that
    // signal and read m_last and m_lastError. m_running is false by then too, so one that calls
    // renew again starts a new login.
    m_last = error ? std::nullopt : result;
    m_lastError = error;
    ++m_generation;
    m_running = false;
    emit finished();
    if (error)
        std::rethrow_exception(error);
    co_return result;
}

} // namespace vantelo
