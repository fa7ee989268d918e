#pragma once

#include "core/time/DebouncedAction.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The pause a search field keeps after the last change before it searches:
// 500 ms on the app's clock, restarted by every change, so a burst of keys
// searches once. QML: `SearchDebounce { onElapsed: … }`, `restart()`.
class SearchDebounce : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
public:
    static constexpr Clock::Duration kDelay{500};

    explicit SearchDebounce(QObject* parent = nullptr);

    bool pending() const { return m_action.isPending(); }
    // Drops a pending run and waits the whole pause again.
    Q_INVOKABLE void restart();
    Q_INVOKABLE void cancel();

signals:
    void elapsed();
    void pendingChanged();

private:
    DebouncedAction m_action;
};

} // namespace vantelo
