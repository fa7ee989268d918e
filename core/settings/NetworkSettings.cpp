/*
 * Turns the proxy switch and address into a connection rule, and expands the field table into the
 * section's JSON writer and reader.
 */
#include "core/settings/NetworkSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

QString proxyRuleFor(bool enabled, const std::optional<QString>& address)
{
    if (!enabled || !address || !address->contains(QLatin1Char(':')))
        return QStringLiteral("DIRECT");
    // In this rule syntax the trailing DIRECT is the fallback when the proxy cannot be reached.
    return QStringLiteral("PROXY ") + *address + QStringLiteral("; DIRECT");
}

VANTELO_SETTINGS_FIELDS_JSON(NetworkSettings)


} // namespace vantelo
