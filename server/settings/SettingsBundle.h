#pragma once

#include "core/settings/CustomApiConfig.h"
#include "core/settings/NetworkSettings.h"
#include "core/settings/SectionHolder.h"
#include "server/records/ServerConfig.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <optional>

namespace vantelo {

class ServerRegistry;
class SettingsSections;

// What the user chose to send to another device.
struct SettingsBundleChoices {
    bool customApi = false;
    bool network = false;
    QStringList serverIds; // the servers (libraries) to send
};

// The settings bundle: a JSON object with "customApi", "network" and
// "servers" as chosen. It carries the credentials the other device needs to
// log in; protecting it on the way is the transfer's job.
QString settingsBundle(const ServerRegistry& registry, SettingsSections& settings, const SettingsBundleChoices& choices);

// One settings transfer: this device's settings going out, or a bundle
// received from another device together with what the user agreed to take
// from it. Nothing received is applied without that consent.
struct SettingsTransfer {
    bool incoming = false;
    QString bundleText;
    bool acceptServers = false;
    bool acceptNetwork = false;
    bool acceptCustomApi = false;
};

// Outgoing: the configured servers. Incoming: the bundle's "servers" (each
// object element read as a server record); empty when the text is not a JSON
// object or has no "servers" list.
QList<ServerConfigPtr> loadServersSetting(const ServerRegistry& registry, const SettingsTransfer& transfer);
// The bundle's "customApi" / "network" entry when it is a JSON object.
std::optional<CustomApiConfig> loadCustomApiConfig(const SettingsTransfer& transfer);
std::optional<NetworkSettings> networkSettingsFromBundle(const SettingsTransfer& transfer);

// With the user's consent, the received record replaces the section, which is
// saved, and the info line "网络配置已恢复" / "自定义 API 配置已恢复" is logged.
// True when something was restored.
bool restoreNetworkSettings(SectionHolder<NetworkSettings>& network, const SettingsTransfer& transfer);
bool restoreCustomApiConfig(SectionHolder<CustomApiConfig>& customApi, const SettingsTransfer& transfer,
                            SecretStore& secrets);

// With the user's consent to take servers: each received server gets its
// client and is added as the current server in turn (the last one ends up
// current); then the current kind's defaults are applied.
// `registry` lives for the whole run (the application context's).
QCoro::Task<> applyServerList(ServerRegistry& registry, SettingsSections& settings, SettingsTransfer transfer);

} // namespace vantelo
