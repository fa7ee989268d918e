/*
 * Turns a lost sign-in of the current server into a log line, a warning toast and a bus event, in
 * that order, and does none of the three when the device, its current server id or the server
 * record is absent.
 */
#include "server/settings/SignInNotKept.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/text/Toasts.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"
#include "server/settings/ServerSettingsSections.h"

namespace vantelo {

bool announceSignInNotKept(ServerSettingsSections& sections, AppEventBus& bus)
{
    // An unloaded section counts as no device, so get() is not called on it. The id is
    // dereferenced below only after it is known to be set.
    const ClientDevicePtr device = sections.clientDevice.isLoaded() ? sections.clientDevice.get() : nullptr;
    if (!device || !device->currentServerId || !sections.serverSecrets.lost.contains(*device->currentServerId))
        return false;
    const ServerConfigPtr server = device->server(*device->currentServerId);
    if (!server)
        return false;
    logWarning(QStringLiteral("登录信息未能保留，需要重新登录：") + server->id());
    showWarningToast(signInNotKept.text());
    SignInNotKeptEvent event;
    event.serverId = server->id();
    event.serverType = server->serverType;
    // constFirst() must not be called on an empty list, so a server without addresses gives an
    // empty host.
    event.host = server->hosts.isEmpty() ? QString() : server->hosts.constFirst().url;
    event.username = server->username();
    bus.publishEvent(event);
    return true;
}

const Message signInNotKept{"signInNotKept", "登录信息未能保留，请重新登录", "登入資訊未能保留，請重新登入",
                            "No se conservó el inicio de sesión; vuelve a iniciar sesión",
                            "The sign-in was not kept; please sign in again"};

} // namespace vantelo
