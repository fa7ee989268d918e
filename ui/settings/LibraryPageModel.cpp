/*
 * Collects the library services and the server id in whichever order they are set, then calls
 * opened() a single time. Later changes of either one emit changed but do not open the page again.
 */
#include "ui/settings/LibraryPageModel.h"

#include "server/records/ClientDevice.h"
#include "server/registry/ServerRegistry.h"

namespace vantelo {

LibraryPageModel::LibraryPageModel(QObject* parent) : SettingsPageModel(parent) {}

void LibraryPageModel::setLibraryServices(LibraryPageServices* services)
{
    if (m_library == services)
        return;
    m_library = services;
    emit changed();
    openWhenReady();
}

void LibraryPageModel::setServerId(const QString& id)
{
    // m_idSet tells an id that was set to empty from one not set yet.
    if (m_idSet && m_serverId == id)
        return;
    m_serverId = id;
    m_idSet = true;
    emit changed();
    openWhenReady();
}

void LibraryPageModel::openWhenReady()
{
    if (m_opened || !m_library || !m_idSet)
        return;
    // Set before the call, so a setter used inside opened() cannot start it twice.
    m_opened = true;
    opened();
}

ServerConfigPtr LibraryPageModel::record() const
{
    if (!m_library || m_serverId.isEmpty())
        return nullptr;
    const ClientDevicePtr device = m_library->servers().clientDevice();
    return device ? device->server(m_serverId) : nullptr;
}

} // namespace vantelo
