/*
 * Translates Qt's application state into lifecycle message text; suspended, or a value outside the
 * four cases, falls through to the paused text.
 */
#include "core/platform/AppLifecycle.h"

namespace vantelo {

QString lifecycleStateText(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive: return QStringLiteral("AppLifecycleState.resumed");
    case Qt::ApplicationInactive: return QStringLiteral("AppLifecycleState.inactive");
    case Qt::ApplicationHidden: return QStringLiteral("AppLifecycleState.hidden");
    case Qt::ApplicationSuspended: break;
    }
    return QStringLiteral("AppLifecycleState.paused");
}

} // namespace vantelo
