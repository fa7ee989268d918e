#pragma once

#include "core/platform/GlobalHotkeys.h"

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QString>
#include <memory>

namespace vantelo {

// Whether the desktop session runs on Wayland (XDG_SESSION_TYPE or
// WAYLAND_DISPLAY), where X key grabs see only X clients' keys.
bool isWaylandSession(const QProcessEnvironment& environment);

// The hot-key plug-in for this run: the desktop portal's global shortcuts in
// a Wayland session whose portal answers on `bus`, key grabs when the Qt
// platform is X11, else none with one warning.
std::unique_ptr<GlobalHotkeys> systemGlobalHotkeys(const QString& platformName, bool waylandSession,
                                                   QDBusConnection bus);

} // namespace vantelo
