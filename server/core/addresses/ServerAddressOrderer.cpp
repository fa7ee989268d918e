/*
 * Keeps a page's rows beside the host list of one server record and applies each edit to both.
 * Rows are copies taken at construction, so a change made to one side alone would let them drift
 * apart. Adding, editing and removing write to the record at once, while moving rows touches only
 * the rows until finishAddressReorder stores their order. Switching to another address goes
 * through switchAccessAddress and leaves the rows alone.
 */
#include "server/core/addresses/ServerAddressOrderer.h"

#include "core/logging/Log.h"
#include "core/text/Toasts.h"
#include "model/events/AppEvents.h"
#include "server/clients/MusicServerApi.h"
#include "server/core/addresses/AddressMessages.h"
#include "server/core/addresses/LineChoice.h"
#include "server/records/ClientDevice.h"
#include "server/registry/ServerRegistry.h"

namespace vantelo {

namespace {

// The first match wins; -1 means there is none, which callers must test before indexing.
qsizetype indexOfKey(const QList<AddressEntry>& entries, const QString& key)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).key == key)
            return i;
    }
    return -1;
}

qsizetype indexOfUrl(const QList<HostInfo>& hosts, const QString& url)
{
    for (qsizetype i = 0; i < hosts.size(); ++i) {
        if (hosts.at(i).url == url)
            return i;
    }
    return -1;
}

} // namespace

// A null device or unknown server leaves m_config null and the rows empty; the methods that write
// to the record check for that first.
ServerAddressOrderer::ServerAddressOrderer(const ClientDevice* device, const QString& serverId, AppEventBus& bus,
                                           QObject* parent)
    : QObject(parent), m_serverId(serverId), m_config(device ? device->server(serverId) : nullptr)
{
    // The event's content is not looked at, so a switch on a different server emits `changed` too.
    m_hostChangedSubscription =
        bus.eventsOfType<ServerHostChangedEvent>().listen(this, [this](const ServerHostChangedEvent&) { emit changed(); });
    if (m_config) {
        for (const HostInfo& host : m_config->hosts)
            m_entries.append(AddressEntry{host.url, host});
    }
}

ServerAddressOrderer::~ServerAddressOrderer() { m_hostChangedSubscription.cancel(); }

// Needs a non-null m_config, which the callers have checked; a record without a device is skipped.
void ServerAddressOrderer::saveDevice() const
{
    if (const ClientDevice* device = m_config->device())
        device->notifyChanged();
}

bool ServerAddressOrderer::replaceHostUrl(const QString& oldUrl, const QString& newUrl)
{
    if (!m_config || !m_config->api())
        return false;
    auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const AddressEntry& e) { return e.host.url == oldUrl; });
    if (entry == m_entries.end())
        return false;
    // Only the host's url changes. The row's key stays, so a move that began with the old key
    // still finds the row.
    entry->host.url = newUrl;
    const qsizetype stored = indexOfUrl(m_config->hosts, oldUrl);
    if (stored >= 0)
        m_config->hosts[stored].url = newUrl;
    saveDevice();
    emit changed();
    return true;
}

bool ServerAddressOrderer::addServerAddress(const QString& url)
{
    if (!m_config)
        return false;
    // mergeHosts decides whether the address is new. A count that has not grown means it added
    // nothing, and then no row is made and nothing is saved.
    const qsizetype before = m_config->hosts.size();
    const HostInfo host{url, true, false, std::nullopt};
    mergeHosts(*m_config, {host});
    if (m_config->hosts.size() <= before)
        return false;
    saveDevice();
    m_entries.append(AddressEntry{url, host});
    emit changed();
    return true;
}

bool ServerAddressOrderer::reorderAddress(const QString& fromKey, const QString& toKey)
{
    const qsizetype from = indexOfKey(m_entries, fromKey);
    const qsizetype to = indexOfKey(m_entries, toKey);
    if (from < 0 || to < 0)
        return false;
    logDebug(QStringLiteral("Reordering ") + fromKey + QStringLiteral(" -> ") + toKey);
    // The row takes the target's index and those between shift by one: moving A onto C in [A, B,
    // C] gives [B, C, A].
    m_entries.move(from, to);
    emit changed();
    return true;
}

// The key only has to name an existing row; the order stored is that of all rows. `changed` is not
// emitted here, since reorderAddress did so at each move.
void ServerAddressOrderer::finishAddressReorder(const QString& key)
{
    const qsizetype index = indexOfKey(m_entries, key);
    if (index < 0)
        return;
    logDebug(QStringLiteral("Reordering finished for ") + m_entries.at(index).host.url + QStringLiteral("}"));
    if (m_config && m_config->api())
        replaceServerHosts(*m_config->api(), hostsInRowOrder());
}

// The record's own host values in the rows' order, so that a flag changed on
// the record meanwhile (cellular preference, quality) is kept.
QList<HostInfo> ServerAddressOrderer::hostsInRowOrder() const
{
    QList<HostInfo> remaining = m_config->hosts;
    QList<HostInfo> ordered;
    for (const AddressEntry& entry : m_entries) {
        const qsizetype stored = indexOfUrl(remaining, entry.host.url);
        // Taking the host out of the copy hands each stored host out once. A row whose address the
        // record no longer has falls back to its own copy.
        ordered.append(stored >= 0 ? remaining.takeAt(stored) : entry.host);
    }
    return ordered;
}

bool ServerAddressOrderer::removeServerHost(const QString& url)
{
    if (!m_config || !m_config->api() || m_config->hosts.size() <= 1)
        return false;
    MusicServerApi& client = *m_config->api();
    // Compared with the client's live base address, so the check follows a switch made since the
    // page was opened.
    if (url == client.baseUrl())
        return false;
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const AddressEntry& e) { return e.host.canModify && e.host.url == url; });
    if (entry == m_entries.end())
        return false;
    m_entries.erase(entry);
    const qsizetype stored = indexOfUrl(m_config->hosts, url);
    if (stored >= 0) {
        // Keep pointing at the same address in use.
        if (stored < client.currentHostIndex)
            --client.currentHostIndex;
        m_config->hosts.removeAt(stored);
    }
    saveDevice();
    emit changed();
    return true;
}

QCoro::Task<> ServerAddressOrderer::showConnectingProgress(QString url)
{
    if (!m_config || !m_config->api())
        co_return;
    MusicServerApi& client = *m_config->api();
    if (url == client.baseUrl())
        co_return;
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const AddressEntry& e) { return e.host.url == url; });
    if (entry == m_entries.end())
        co_return;
    // Copied so that no iterator into m_entries is held across the wait, during which rows may be
    // moved or removed. After the wait only local values are used, not this object's members.
    const HostInfo chosen = entry->host;
    LoadingGuard loading = showLoading(msg::connecting.text());
    const bool switched = co_await switchAccessAddress(client, hostsInRowOrder(), chosen);
    loading.dismiss();
    if (!switched)
        showErrorToast(msg::connectFailed.text());
}

std::unique_ptr<ServerAddressOrderer> startServerAddressOrderer(const QString& serverId,
                                                                const ServerRegistry& registry, AppEventBus& bus)
{
    return std::make_unique<ServerAddressOrderer>(registry.clientDevice().get(), serverId, bus);
}

} // namespace vantelo
