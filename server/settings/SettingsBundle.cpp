/*
 * Packs chosen settings and servers into one JSON text and applies such a text on the receiving
 * device. The readers parse the bundle afresh for each entry and answer nothing or an empty list
 * when its shape is wrong. They do not look at the user's consent; the restore functions and
 * applyServerList check it before they read. Received servers pass through the registry for their
 * clients before they join the device record.
 */
#include "server/settings/SettingsBundle.h"

#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "core/text/NestingDepth.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/ServerKindDefaults.h"

namespace vantelo {

namespace {

std::optional<Json> bundleEntry(const SettingsTransfer& transfer, const char* key)
{
    // Text that does not parse gives a discarded value, which is not an object and so ends in the
    // same nullopt as a wrong shape.
    const Json bundle = parseJsonOrDiscarded<Json>(transfer.bundleText.toStdString());
    if (!bundle.is_object())
        return std::nullopt;
    const auto it = bundle.find(key);
    if (it == bundle.end())
        return std::nullopt;
    return *it;
}

} // namespace

QString settingsBundle(const ServerRegistry& registry, SettingsSections& settings, const SettingsBundleChoices& choices)
{
    Json bundle = Json::object();
    if (choices.customApi)
        bundle["customApi"] = settings.customApi.get().toJson();
    if (choices.network)
        bundle["network"] = settings.network.get().toJson();
    // Written even when empty, unlike the two optional entries above, so a bundle always has a
    // servers list.
    Json servers = Json::array();
    if (const ClientDevicePtr device = registry.clientDevice()) {
        for (const ServerConfigPtr& server : device->servers()) {
            // Ids that match no configured server are passed over without notice.
            if (choices.serverIds.contains(server->id()))
                servers.push_back(serverConfigToJson(*server));
        }
    }
    bundle["servers"] = std::move(servers);
    return QString::fromStdString(bundle.dump());
}

QList<ServerConfigPtr> loadServersSetting(const ServerRegistry& registry, const SettingsTransfer& transfer)
{
    // Outgoing hands back the device's own records, so changes to them reach the configured
    // servers; incoming builds new records from the text.
    if (!transfer.incoming) {
        const ClientDevicePtr device = registry.clientDevice();
        return device ? device->servers() : QList<ServerConfigPtr>();
    }
    QList<ServerConfigPtr> servers;
    const auto list = bundleEntry(transfer, "servers");
    if (!list || !list->is_array())
        return servers;
    // Other elements are skipped without rejecting the list: an object followed by a number gives
    // one server.
    for (const Json& element : *list) {
        if (element.is_object())
            servers.append(serverConfigFromJson(element));
    }
    return servers;
}

std::optional<CustomApiConfig> loadCustomApiConfig(const SettingsTransfer& transfer)
{
    const auto entry = bundleEntry(transfer, "customApi");
    if (!entry || !entry->is_object())
        return std::nullopt;
    return CustomApiConfig::fromJson(*entry);
}

std::optional<NetworkSettings> networkSettingsFromBundle(const SettingsTransfer& transfer)
{
    const auto entry = bundleEntry(transfer, "network");
    if (!entry || !entry->is_object())
        return std::nullopt;
    return NetworkSettings::fromJson(*entry);
}

bool restoreNetworkSettings(SectionHolder<NetworkSettings>& network, const SettingsTransfer& transfer)
{
    // Consent is checked before the bundle is read, and a refusal or a missing entry leaves the
    // present settings untouched.
    if (!transfer.incoming || !transfer.acceptNetwork)
        return false;
    auto record = networkSettingsFromBundle(transfer);
    if (!record)
        return false;
    network.set(std::move(*record));
    saveSection(network);
    logInfo(QStringLiteral("网络配置已恢复"));
    return true;
}

bool restoreCustomApiConfig(SectionHolder<CustomApiConfig>& customApi, const SettingsTransfer& transfer,
                            SecretStore& secrets)
{
    if (!transfer.incoming || !transfer.acceptCustomApi)
        return false;
    auto record = loadCustomApiConfig(transfer);
    if (!record)
        return false;
    // The holder is replaced first, since the save below takes its data from there. This section
    // has its own save function, which is also given the secret store.
    customApi.set(std::move(*record));
    saveCustomApiSettings(customApi, secrets);
    logInfo(QStringLiteral("自定义 API 配置已恢复"));
    return true;
}

// The transfer is taken by value because a coroutine keeps only a reference to reference
// parameters.
QCoro::Task<> applyServerList(ServerRegistry& registry, SettingsSections& settings, SettingsTransfer transfer)
{
    if (transfer.incoming && !transfer.acceptServers)
        co_return;
    const QList<ServerConfigPtr> servers = loadServersSetting(registry, transfer);
    // Beyond this point at least one server gets added, which the last line relies on.
    if (servers.isEmpty())
        co_return;
    const ClientDevicePtr device = registry.clientDevice();
    if (!device)
        co_return;
    for (const ServerConfigPtr& server : servers) {
        // The client comes first, so the record already has it when the add below makes it current
        // and calls the change listener.
        registry.createServerApi(*server);
        addServerToClientDevice(*device, server, true);
    }
    // The current id is set here because each add made its server current. With a and then b
    // received, b is current and only b's kind decides the defaults.
    applyServerKindDefaults(registry, settings, device->server(*device->currentServerId)->serverType);
}

} // namespace vantelo
