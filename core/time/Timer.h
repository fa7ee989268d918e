#pragma once

#include "core/time/ScheduledCall.h"

#include <QObject>

namespace vantelo {

// A QTimer look-alike driven by the injectable clock.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    void setInterval(Clock::Duration interval) { m_interval = interval; }
    Clock::Duration interval() const { return m_interval; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    bool isActive() const { return m_pending.isPending(); }

    void start();
    void start(Clock::Duration interval);
    void stop();

    // Calls `callback` once after `delay`, unless `context` is gone by then.
    static void singleShot(Clock::Duration delay, const QObject* context, std::function<void()> callback);

signals:
    void timeout();

private:
    void arm();

    Clock::Duration m_interval{0};
    bool m_singleShot = false;
    ScheduledCall m_pending;
};

} // namespace vantelo
