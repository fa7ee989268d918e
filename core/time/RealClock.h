/*
 * Declares the clock used outside tests, which owns one QTimer per pending call and finds it by
 * id.
 */
#pragma once

#include "core/time/Clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>

class QTimer;

namespace vantelo {

// Production clock: system time and QTimer-backed scheduling.
class RealClock final : public QObject, public Clock {
    Q_OBJECT
public:
    RealClock();

    QDateTime now() const override;
    Duration monotonic() const override;
    TimerId schedule(Duration delay, const QObject* context, std::function<void()> callback) override;
    void cancel(TimerId id) override;

private:
    QElapsedTimer m_elapsed;
    // Pending calls only; an entry goes when its timer fires or is cancelled.
    QHash<TimerId, QPointer<QTimer>> m_timers;
    // Starts at 1, leaving 0 for ScheduledCall to mean that nothing is pending.
    TimerId m_nextId = 1;
};

} // namespace vantelo
