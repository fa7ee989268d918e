/*
 * Prepares a user profile on disk for start-up measurements: first the settings with one
 * configured server, then a library filled with the generated songs. The settings are loaded,
 * changed, saved and closed before the database is opened, and a failed save ends the work there
 * with no songs written. Asynchronous steps are waited for one by one, so the profile is complete
 * when the function returns 0.
 */
#include "bench/startup/StartupProfile.h"

#include "bench/store/BenchLibrary.h"
#include "bench/support/BenchRigs.h"

#include "core/secrets/MemorySecretBackend.h"
#include "core/secrets/SecretStore.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/PackageInfo.h"
#include "core/storage/AppPaths.h"
#include "server/records/ServerConfig.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/ServerSettingsSections.h"
#include "app/settings/SettingsLoader.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <cstdio>

using namespace vantelo;

int writeStartupProfile()
{
    // The application's folders, not the benchmark program's.
    QCoreApplication::setApplicationName(QStringLiteral("vantelo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vantelo"));
    // Creates missing parent folders too, and succeeds if the folder is already there.
    QDir().mkpath(AppPaths::configDir());
    auto store = std::make_unique<SettingsStore>(SettingsStore::defaultFilePath());
    // The secrets stay in this process: the launches see a server whose
    // password the secret service no longer has, as after a keyring reset.
    SecretStore secrets(std::make_unique<MemorySecretBackend>(), [] {});
    // Both section objects are built on the store, so it is declared before them and outlives
    // them.
    SettingsSections settings(*store);
    ServerSettingsSections serverSettings(*store);
    QCoro::waitFor(loadAllSettings(settings, serverSettings, secrets,
                                   PackageInfo::current().version, [] {
                                       // Supplies an empty identity. The inner coroutine captures
                                       // nothing, so it does not matter that its lambda object is
                                       // destroyed as soon as the task is returned.
                                       return []() -> QCoro::Task<MachineIdentity> { co_return MachineIdentity{}; }();
                                   }));
    NewServerConfigOptions options;
    // The same id that makeSongs() gives its songs; with another one the library would belong to a
    // server that is not configured.
    options.id = QStringLiteral("server-1");
    options.nickname = QStringLiteral("Bench");
    ServerCredentials user;
    user.username = QStringLiteral("alice");
    user.password = QStringLiteral("s3cret");
    // A closed loopback port: connection attempts fail at once.
    addServerToClientDevice(*serverSettings.clientDevice.get(),
                            newServerConfig({user}, {HostInfo{QStringLiteral("http://127.0.0.1:9/"), true, false, std::nullopt}},
                                            MusicServerType::navidrome, options),
                            true);
    if (!saveMusicServerConfig(serverSettings, secrets, nullptr))
        return 1;
    store->close();

    const QList<SongEntity>& songs = bench::benchSongs();
    LibraryDatabase database;
    QCoro::waitFor(openLibraryDatabase(database));
    // The whole list is saved in one call, unlike the slices fullLibrary() writes.
    QCoro::waitFor(SongQueries(database).saveSongsWithLocalState(songs));
    std::printf("%lld songs in %s\n", static_cast<long long>(songs.size()), qPrintable(database.path()));
    return 0;
}
