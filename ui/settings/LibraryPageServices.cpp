/*
 * Gives the library pages shared access to the servers, the saved settings and the sync state. The
 * sync flag is derived from the background task list once followTasks has connected to it.
 */
#include "ui/settings/LibraryPageServices.h"

#include "server/settings/ServerSettingsSections.h"
#include "store/sync/BackgroundTaskBloc.h"

#include <algorithm>

namespace vantelo {

// The servers, settings, secrets and bus are kept as references, so they have to outlive this
// object.
LibraryPageServices::LibraryPageServices(ServerRegistry& servers, ServerSettingsSections& serverSettings,
                                         SecretStore& secrets, WeakRef<LibraryDatabase> database, AppEventBus& bus,
                                         LibraryPageActions actions, QObject* parent)
    : QObject(parent), m_servers(servers), m_serverSettings(serverSettings), m_secrets(secrets), m_database(database),
      m_bus(bus), m_actions(std::move(actions))
{
}

void LibraryPageServices::saveServers() const { saveMusicServerConfig(m_serverSettings, m_secrets, &m_bus); }

void LibraryPageServices::setSyncing(bool syncing)
{
    if (m_syncing == syncing)
        return;
    m_syncing = syncing;
    emit syncingChanged();
}

void LibraryPageServices::followTasks()
{
    if (m_following || !m_taskSource)
        return;
    BackgroundTaskBloc* tasks = m_taskSource();
    // m_following is still false here, so a later page can try again.
    if (!tasks)
        return;
    m_following = true;
    auto follow = [this, tasks] {
        const QList<BackgroundTask>& running = fieldsOf(tasks->state()).tasks;
        setSyncing(std::any_of(running.begin(), running.end(),
                               [](const BackgroundTask& task) { return task.type == BackgroundTaskType::loadingData; }));
    };
    connect(tasks, &BackgroundTaskBloc::stateChanged, this, follow);
    // The signal reports later changes, so the present state is read once by hand. An empty task
    // list gives false.
    follow();
}

} // namespace vantelo
