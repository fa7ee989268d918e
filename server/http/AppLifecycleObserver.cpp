/*
 * Turns changes between paused and not paused into refresh jobs, and passes each message on to the
 * log and the bus.
 */
#include "server/http/AppLifecycleObserver.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "model/events/AppEvents.h"

namespace vantelo {

AppLifecycleObserver::AppLifecycleObserver(std::function<void()> refreshJob, AppEventBus& bus)
    : m_refreshJob(std::move(refreshJob)), m_bus(bus)
{
}

QString AppLifecycleObserver::onLifecycleMessage(const QString& message)
{
    logDebug(QStringLiteral("应用生命周期：") + message);
    const bool paused = message == QStringLiteral("AppLifecycleState.paused");
    // The state starts as not paused: a first "AppLifecycleState.resumed" runs no job, a following
    // pause runs one.
    if (paused != m_lastPaused)
        m_refreshJob();
    m_lastPaused = paused;
    m_bus.publishEvent(AppLifecycleChangedEvent{message});
    return message;
}

} // namespace vantelo
