#pragma once

#include "core/time/Timer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The auto-play dialog's count from 3, one step a second on the clock:
// `finished(true)` when it reaches 0 (0 is never shown), `finished(false)`
// when cancelled; no tick follows either.
class AutoPlayCountdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
public:
    explicit AutoPlayCountdown(QObject* parent = nullptr);

    int countdown() const { return m_countdown; }
    Q_INVOKABLE void cancel();

signals:
    void countdownChanged();
    void finished(bool played);

private:
    void tick();

    int m_countdown = 3;
    Timer m_timer;
};

} // namespace vantelo
