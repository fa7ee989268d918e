// A second installation for the device transfer test: with a profile of its
// own (settings file, in-memory secret store), it configures two servers with
// passwords, a proxy and a custom API, then sends all of them to the receiver
// named by the pairing text in its first argument.
// Exit status: 0 sent (told "Sent Success"), 1 not sent, 2 usage.
#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/secrets/MemorySecretBackend.h"
#include "core/secrets/SecretStore.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/NetworkSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"
#include "library/transfer/DataTransferClient.h"
#include "library/transfer/TransferTexts.h"
#include "server/emby_jellyfin/MediaBrowserApi.h"
#include "server/navidrome/NavidromeApi.h"
#include "server/registry/MusicServerStartup.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/ServerSettingsSections.h"
#include "server/settings/SettingsBundle.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <clocale>

using namespace vantelo;

namespace {

const MachineIdentity kMachine{QStringLiteral("PeerMac"), QStringLiteral("2,1"), QStringLiteral("zspc")};

ServerConfigPtr peerServer(const char* id, MusicServerType kind, const char* password)
{
    NewServerConfigOptions options;
    options.id = QString::fromLatin1(id);
    options.nickname = QStringLiteral("Peer ") + QString::fromLatin1(id);
    ServerCredentials user;
    user.username = QStringLiteral("bob");
    user.password = QString::fromLatin1(password);
    return newServerConfig({user}, {HostInfo{"http://192.168.7.7:4533/", true, false, std::nullopt}}, kind, options);
}

QCoro::Task<int> send(QString pairingText, QString profile)
{
    SecretStore secrets(std::make_unique<MemorySecretBackend>(), nullptr);
    SettingsStore store(profile + QStringLiteral("/settings.json"));
    SettingsSections settings(store);
    ServerSettingsSections serverSettings(store);
    co_await loadMusicServerSection(serverSettings, secrets, QStringLiteral("0.1.0"), kMachine);
    const ClientDevicePtr device = serverSettings.clientDevice.get();
    addServerToClientDevice(*device, peerServer("p1", MusicServerType::navidrome, "peer-PASSWORD-1"), true);
    addServerToClientDevice(*device, peerServer("p2", MusicServerType::jellyfin, "peer-PASSWORD-2"));
    saveMusicServerConfig(serverSettings, secrets, nullptr);
    settings.network.set(NetworkSettings{true, QStringLiteral("10.2.2.2:3128")});
    CustomApiConfig customApi;
    customApi.lyricUrl = QStringLiteral("https://lyrics.peer.example/api");
    settings.customApi.set(customApi);

    // The next start of this installation: the passwords come back from its
    // secret store, not from its settings file.
    serverSettings.clientDevice.clear();
    co_await loadMusicServerSection(serverSettings, secrets, QStringLiteral("0.1.0"), kMachine);
    ServerRegistry registry;
    installNavidromeApi(registry.apiFactories());
    installJellyfinApi(registry.apiFactories());
    AppEventBus bus;
    setUpMusicServerApi(registry, secrets, serverSettings, settings.network, bus);
    const QString payload = settingsBundle(registry, settings, SettingsBundleChoices{true, true, {"p1", "p2"}});
    DataTransferClient client;
    const Outcome outcome = co_await client.sendTransferData(pairingText, payload);
    registry.detachClientDevice();
    co_return outcome == Outcome::success(transferText::sentSuccess.text()) ? 0 : 1;
}

// QCoro's waitFor never returns when the task throws: a failure is status 1.
QCoro::Task<int> run(QString pairingText, QString profile)
{
    try {
        co_return co_await send(std::move(pairingText), std::move(profile));
    } catch (const std::exception& error) {
        logError(QStringLiteral("transfer peer: ") + QString::fromUtf8(error.what()));
    }
    co_return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QTemporaryDir profile;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, profile.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vantelo"));
    std::setlocale(LC_NUMERIC, "C");
    initLogger(true);
    const int status = QCoro::waitFor(run(QString::fromLocal8Bit(argv[1]), profile.path()));
    shutdownLogger();
    return status;
}
