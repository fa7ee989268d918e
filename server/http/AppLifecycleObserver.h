#pragma once

#include <QString>
#include <functional>

namespace vantelo {

class AppEventBus;

// Follows the platform's lifecycle messages ("AppLifecycleState.paused" …):
// logs each one, starts the refresh job of the outside-services HTTP client
// whenever the application changes between paused and not paused, and
// announces the message on the application event bus.
class AppLifecycleObserver {
public:
    // `refreshJob` replaces the outside-services HTTP client; `bus` outlives
    // the observer.
    AppLifecycleObserver(std::function<void()> refreshJob, AppEventBus& bus);

    // Returns the message unchanged.
    QString onLifecycleMessage(const QString& message);

private:
    std::function<void()> m_refreshJob;
    AppEventBus& m_bus;
    bool m_lastPaused = false;
};

} // namespace vantelo
