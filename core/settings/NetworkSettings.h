#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

#include <optional>

namespace vantelo {

// Section "network": the proxy for server requests.
struct NetworkSettings {
    static constexpr const char* sectionKey = "network";

    bool enableProxy = false;            // required when stored
    std::optional<QString> proxyAddress; // host:port

    static const auto& fields()
    {
        static const auto table = settingsFields(
            field("enableProxy", &NetworkSettings::enableProxy).required(),
            field("proxyAddress", &NetworkSettings::proxyAddress));
        return table;
    }

    Json toJson() const;
    static NetworkSettings fromJson(const Json& object);
    bool operator==(const NetworkSettings&) const = default;
};

// The proxy rule of every server connection: "PROXY " + address + "; DIRECT"
// when the proxy is on and the address has a ":", else "DIRECT".
QString proxyRuleFor(bool enabled, const std::optional<QString>& address);

// Replaced as a whole when network settings are received from another device.

} // namespace vantelo
