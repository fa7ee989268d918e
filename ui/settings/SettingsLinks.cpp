/*
 * Chooses between in-app and external opening by asking tvMode() on each call, so a mode switch
 * applies from the next link.
 */
#include "ui/settings/SettingsLinks.h"

#include "core/platform/ExternalLinks.h"
#include "ui/router/AppRouter.h"
#include "ui/settings/SettingsPageServices.h"

namespace vantelo {

void openProgramPage(SettingsPageServices& services, const QUrl& address)
{
    if (services.tvMode())
        services.router().openAddress(address);
    else
        openExternalLink(address.toString());
}

} // namespace vantelo
