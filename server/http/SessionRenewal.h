#pragma once

#include "server/http/HttpHeaders.h"

#include <QCoroTask>
#include <QObject>
#include <exception>
#include <functional>
#include <optional>

namespace vantelo {

// One client's re-login, shared by every request of that client. A renewal is
// single-flight: callers that arrive while one runs wait for its result
// instead of logging in again. Each finished renewal counts one generation,
// so a request sent before the last renewal can be repeated with its result
// without logging in once more.
class SessionRenewal : public QObject {
    Q_OBJECT
public:
    // Logs in again and yields the fresh authentication headers, or nothing
    // when the kind has nothing to renew.
    using Renew = std::function<QCoro::Task<std::optional<HttpHeaders>>()>;

    explicit SessionRenewal(Renew renew, QObject* parent = nullptr);

    quint64 generation() const { return m_generation; }
    bool isRunning() const { return m_running; }
    // Runs the re-login, or joins the one in flight. `onStart` runs only when
    // this call starts a new one. A failing re-login fails every caller.
    QCoro::Task<std::optional<HttpHeaders>> renew(std::function<void()> onStart = {});
    // The result of the last finished renewal; nothing when it yielded nothing or failed.
    const std::optional<HttpHeaders>& lastResult() const { return m_last; }

signals:
    void finished();

private:
    Renew m_renew;
    bool m_running = false;
    quint64 m_generation = 0;
    std::optional<HttpHeaders> m_last;
    std::exception_ptr m_lastError;
};

} // namespace vantelo
