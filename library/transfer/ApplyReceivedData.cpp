/*
 * Imports the ticked parts of a received payload into this device's settings and server list. The
 * payload is first cut down to the ticked servers, then wrapped in a SettingsTransfer whose flags
 * tell the restore functions which sections to accept. The network and custom API sections are
 * restored before the server list is applied, and the outcome depends on which server is current
 * after that.
 */
#include "library/transfer/ApplyReceivedData.h"

#include "core/settings/SettingsSections.h"
#include "core/shell/AppBloc.h"
#include "core/text/NestingDepth.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/SettingsBundle.h"

namespace vantelo {

namespace {

// The payload with only the ticked server records left in "servers".
QString withServersOnly(const QString& data, const QStringList& serverIds)
{
    Json payload = parseJsonOrDiscarded<Json>(data.toStdString());
    if (!payload.is_object())
        return QStringLiteral("{}");
    // "servers" is always replaced, even when it was missing or no array, so a record that was not
    // ticked cannot stay behind. Records keep the payload's order, and the other sections pass
    // through untouched.
    Json kept = Json::array();
    if (const auto servers = payload.find("servers"); servers != payload.end() && servers->is_array()) {
        for (const Json& server : *servers) {
            // For an entry that is no object the iterator is only a placeholder; the condition
            // tests is_object() first.
            const auto id = server.is_object() ? server.find("id") : server.end();
            if (server.is_object() && id != server.end() && id->is_string() &&
                serverIds.contains(QString::fromStdString(id->get<std::string>())))
                kept.push_back(server);
        }
    }
    payload["servers"] = std::move(kept);
    return QString::fromStdString(payload.dump());
}

std::optional<QString> currentServerId(const ServerRegistry& registry)
{
    const ClientDevicePtr device = registry.clientDevice();
    return device ? device->currentServerId : std::nullopt;
}

} // namespace

QCoro::Task<ApplyReceivedOutcome> applyReceivedData(ServerRegistry& registry, SettingsSections& settings,
                                                    SecretStore& secrets, AppBloc& appBloc, QString data,
                                                    ReceivedDataChoices choices, BusyScope busy)
{
    // Held until the coroutine ends, so every return below also releases the busy state.
    const std::shared_ptr<void> applying = busyWhile(busy);
    // Must be read before applyServerList, which may change the current server; the restart event
    // needs the earlier one.
    const std::optional<QString> oldServerId = currentServerId(registry);
    SettingsTransfer transfer;
    transfer.incoming = true;
    transfer.bundleText = withServersOnly(data, choices.serverIds);
    transfer.acceptNetwork = choices.network;
    transfer.acceptCustomApi = choices.customApi;
    transfer.acceptServers = !choices.serverIds.isEmpty();
    restoreNetworkSettings(settings.network, transfer);
    restoreCustomApiConfig(settings.customApi, transfer, secrets);
    // Ticking ids is not enough to count as an arrival, since they may match no record in the
    // payload; the filtered list itself has to yield servers.
    const bool serversArrive = transfer.acceptServers && !loadServersSetting(registry, transfer).isEmpty();
    co_await applyServerList(registry, settings, transfer);
    // Tested before the arrival of servers, so without a current server no restart is requested,
    // whatever was imported.
    if (!currentServerId(registry))
        co_return ApplyReceivedOutcome::closePage;
    if (!serversArrive)
        co_return ApplyReceivedOutcome::applied;
    appBloc.add(RestartAppEvent{true, true, oldServerId});
    co_return ApplyReceivedOutcome::restarted;
}

} // namespace vantelo
