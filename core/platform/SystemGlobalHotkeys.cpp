/*
 * Picks a hot-key implementation by trying the portal first, then X11 grabs, and falling back to
 * NoGlobalHotkeys, so the caller gets an object on every path that returns.
 */
#include "core/platform/SystemGlobalHotkeys.h"

#include "core/logging/Log.h"
#include "core/platform/PortalGlobalHotkeys.h"
#include "core/platform/X11GlobalHotkeys.h"

#include <exception>

namespace vantelo {

bool isWaylandSession(const QProcessEnvironment& environment)
{
    // Either variable is enough: a session type of "x11" with WAYLAND_DISPLAY set to "wayland-0"
    // still counts as Wayland.
    return environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland")
           || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

std::unique_ptr<GlobalHotkeys> systemGlobalHotkeys(const QString& platformName, bool waylandSession,
                                                   QDBusConnection bus)
{
    if (waylandSession && PortalGlobalHotkeys::isAvailable(bus))
        return std::make_unique<PortalGlobalHotkeys>(std::move(bus));
    // Also reached in a Wayland session without the portal when Qt itself runs on xcb. The
    // constructor throws if the display cannot be reached, and that must not escape to the caller.
    if (platformName == QLatin1String("xcb")) {
        try {
            return std::make_unique<X11GlobalHotkeys>();
        } catch (const std::exception& error) {
            logWarning(QStringLiteral("System hot keys unavailable: ") + QString::fromUtf8(error.what()));
            return std::make_unique<NoGlobalHotkeys>();
        }
    }
    logWarning(QStringLiteral("System hot keys unavailable on the \"") + platformName + QStringLiteral("\" platform")
               + (waylandSession ? QStringLiteral(" (no global shortcuts portal)") : QString()));
    return std::make_unique<NoGlobalHotkeys>();
}

} // namespace vantelo
