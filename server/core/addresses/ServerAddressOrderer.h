#pragma once

#include "core/bus/AppEventBus.h"
#include "server/records/HostInfo.h"
#include "server/records/ServerConfig.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace vantelo {

class ClientDevice;
class ServerRegistry;

// One row of a server's address page.
struct AddressEntry {
    // The address when the row was made; identifies the row while it is
    // moved, and is not changed when the address is edited.
    QString key;
    HostInfo host;
};

// The live, editable list of one server's addresses behind its address page:
// adds, edits, moves and removes addresses, writes the changes through the
// server record and its device record, and emits `changed` after every change
// and whenever a client switches to another address (until it is destroyed,
// which ends that subscription).
class ServerAddressOrderer : public QObject {
    Q_OBJECT
public:
    // Lists the addresses of the server with `serverId` in `device` (none when
    // there is no such server or no device); address switches come from `bus`.
    ServerAddressOrderer(const ClientDevice* device, const QString& serverId, AppEventBus& bus,
                         QObject* parent = nullptr);
    ~ServerAddressOrderer() override;

    const QString& serverId() const { return m_serverId; }
    const ServerConfigPtr& config() const { return m_config; }
    const QList<AddressEntry>& entries() const { return m_entries; }

    // Edits the first address equal to `oldUrl` in place. False when there is
    // no server, its client was never created, or no address is `oldUrl`.
    bool replaceHostUrl(const QString& oldUrl, const QString& newUrl);
    // Appends an address the user typed. False when there is no server or the
    // address is already in the list.
    bool addServerAddress(const QString& url);

    // Moves the row `fromKey` to the place of the row `toKey` (the server
    // record changes when the move is finished). False when a key is unknown.
    bool reorderAddress(const QString& fromKey, const QString& toKey);
    // Stores the rows' order as the server's address order, keeping the
    // address in use.
    void finishAddressReorder(const QString& key);
    // Removes an address the user typed. Refused (false) without a client,
    // for the last address, for the address in use and for an address the
    // server side supplied.
    bool removeServerHost(const QString& url);

    // Switches the server to the address `url` of this page, under the
    // loading overlay ("Connecting..."); shows "Connect Failed" when the
    // address does not answer. Nothing happens for the address in use.
    QCoro::Task<> showConnectingProgress(QString url);

signals:
    void changed();

private:
    QList<HostInfo> hostsInRowOrder() const;
    void saveDevice() const;

    QString m_serverId;
    ServerConfigPtr m_config;
    BusSubscription m_hostChangedSubscription;
    QList<AddressEntry> m_entries;
};

// The orderer of a server page: over the device record attached to the
// server registry.
std::unique_ptr<ServerAddressOrderer> startServerAddressOrderer(const QString& serverId,
                                                                const ServerRegistry& registry, AppEventBus& bus);

} // namespace vantelo
