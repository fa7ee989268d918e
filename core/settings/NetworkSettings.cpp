#include "core/settings/NetworkSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

Json NetworkSettings::toJson() const
{
    Json j;
    j["enableProxy"] = enableProxy;
    j["proxyAddress"] = jsonOf(proxyAddress);
    return j;
}

NetworkSettings NetworkSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    NetworkSettings s;
    s.enableProxy = f.requiredBoolean("enableProxy");
    s.proxyAddress = f.optionalText("proxyAddress");
    return s;
}

QString proxyRuleFor(bool enabled, const std::optional<QString>& address)
{
    if (!enabled || !address || !address->contains(QLatin1Char(':')))
        return QStringLiteral("DIRECT");
    return QStringLiteral("PROXY ") + *address + QStringLiteral("; DIRECT");
}

VANTELO_DEFINE_SETTINGS_SECTION(NetworkSettings, networkSettings, saveNetworkSettings)

} // namespace vantelo
