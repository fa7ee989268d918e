#include "app/startup/DefaultStartupSteps.h"

#include "app/context/AppContext.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/SettingsSections.h"
#include "server/http/CustomApiExchange.h"
#include "server/registry/ServerKinds.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/SignInNotKept.h"

#include "app/settings/SettingsLoader.h"
#include "app/startup/Application.h"
#include "core/logging/Log.h"
#include "core/platform/AppLifecycle.h"
#include "core/platform/Connectivity.h"
#include "core/platform/DeviceIdentity.h"
#include "core/platform/PlatformServices.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/StartupSettings.h"
#include "core/shell/WindowModeBloc.h"
#include "core/storage/ProfileFolders.h"
#include "core/text/Localization.h"
#include "library/current/CurrentServerType.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "playback/native/NativeBridge.h"
#include "playback/player/PlaybackSystem.h"
#include "server/http/AppLifecycleObserver.h"
#include "server/http/CustomApiCapture.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/registry/MusicServerStartup.h"
#include "store/cache/StorageFolders.h"
#include "store/db/LibraryDatabase.h"

#include <QGuiApplication>
#include <stdexcept>

namespace vantelo {

void DefaultStartupSteps::ensureToolkitBinding()
{
    if (!QGuiApplication::instance())
        throw std::runtime_error("the Qt application object does not exist");
}

QCoro::Task<> DefaultStartupSteps::openSettingsStore()
{
    // The first step that writes to the profile: its folders are closed to
    // others first, also those an older version left open.
    restrictProfileToOwner();
    co_await m_application.context().settingsStore().open();
}

bool DefaultStartupSteps::readDebugMode()
{
    return StartupSettings::storedDebugMode(m_application.context().settingsStore());
}

QCoro::Task<> DefaultStartupSteps::initLogger(bool debugMode)
{
    vantelo::initLogger(debugMode);
    co_return;
}

void DefaultStartupSteps::installToolkitErrorHook() { m_application.installToolkitErrorHook(); }

void DefaultStartupSteps::initMediaEngine() { m_application.context().createMediaEngine(); }

QCoro::Task<> DefaultStartupSteps::initNativeCoreBridge()
{
    co_await m_application.context().nativeBridge().initNativeBridge();
}

QCoro::Task<> DefaultStartupSteps::initNativeHttpClient()
{
    AppContext& context = m_application.context();
    SectionHolder<CustomApiConfig>* customApi = &context.settings().customApi;
    const auto lyricUrl = [customApi] {
        return customApi->isLoaded() ? customApi->get().lyricUrl.value_or(QString()) : QString();
    };
    context.outsideHttp().initNativeHttpClient(
        {std::make_shared<CustomApiCapture>(context.customApiExchange(), lyricUrl)});
    co_return;
}

void DefaultStartupSteps::createNativeChannel() { m_application.createNativeChannel(); }

QCoro::Task<> DefaultStartupSteps::initWindowEffects()
{
    WindowEffects& effects = m_application.context().platform().windowEffects();
    effects.initialize();
    effects.disableEffect();
    co_return;
}

QCoro::Task<> DefaultStartupSteps::initWindowManager()
{
    m_application.context().platform().windowManager().ensureInitialized();
    co_return;
}

QCoro::Task<> DefaultStartupSteps::unregisterAllHotKeys()
{
    m_application.context().platform().globalHotkeys().unregisterAll();
    co_return;
}

// WIRING POINT: the relative-time formatter's Chinese texts under "zh".
void DefaultStartupSteps::registerRelativeTimeMessages() {}

QCoro::Task<PackageInfo> DefaultStartupSteps::readPackageInfo() { co_return PackageInfo::current(); }

QCoro::Task<> DefaultStartupSteps::loadSettings()
{
    AppContext& context = m_application.context();
    PlatformServices& platform = context.platform();
    co_await guarded(m_application.lifeGuard(),
                     loadPlainSettings(context.settings(), context.serverSettings(), context.secrets(),
                                       packageInfo().version, [&platform] {
                                           return readDeviceIdentity(platform.deviceInformation());
                                       }));
    Localization::instance().setLanguageSource(
        [settings = &context.settings()] { return StartupSettings::language(*settings); });
    Localization::instance().followLanguageChanges(context.bus());
    Localization::instance().refresh();
    co_return;
}

void DefaultStartupSteps::attachServerRecords()
{
    // Every kind's client can be made from here on; the clients themselves
    // come after the first frame, with the secrets.
    AppContext& context = m_application.context();
    installServerApis(context.servers().apiFactories());
    vantelo::attachServerRecords(context.servers(), context.secrets(), context.serverSettings(), context.bus());
}

QCoro::Task<> DefaultStartupSteps::openDatabase()
{
    AppContext& context = m_application.context();
    LibraryDatabase::Options options;
    options.currentServerType = [&servers = context.servers()] { return currentServerType(servers); };
    co_await openLibraryDatabase(context.database(), std::move(options));
}

void DefaultStartupSteps::installLifecycleHandler()
{
    auto* app = qobject_cast<QGuiApplication*>(QGuiApplication::instance());
    NativeHttpClientHolder& outsideHttp = m_application.context().outsideHttp();
    auto observer = std::make_shared<AppLifecycleObserver>([&outsideHttp] { outsideHttp.refreshNativeHttpClient(); },
                                                           m_application.context().bus());
    QObject::connect(app, &QGuiApplication::applicationStateChanged, &m_application,
                     [observer](Qt::ApplicationState state) { observer->onLifecycleMessage(lifecycleStateText(state)); });
}

void DefaultStartupSteps::subscribeConnectivity()
{
    NetworkInformation& network = m_application.context().platform().networkInformation();
    ConnectivityState& connectivity = m_application.context().connectivity();
    QObject::connect(&network, &NetworkInformation::connectivityChanged, &m_application,
                     [&connectivity](const QList<ConnectivityResult>& kinds) { connectivity.publish(kinds); });
    // The network of the moment: the platform reports only changes, and a run
    // on a steady network would otherwise count as offline throughout.
    connectivity.publish(network.activeKinds());
}

void DefaultStartupSteps::createStatusBarChannel() { m_application.createStatusBarChannel(); }

bool DefaultStartupSteps::storedTvMode() { return StartupSettings::tvMode(m_application.context().settings()); }

// WIRING POINT: UserTipsBloc after the VolumeBloc.
void DefaultStartupSteps::createGlobalStateHolders()
{
    // The player restores the saved queue in the background; play requests
    // meanwhile get "Connecting to the server".
    m_application.context().createPlayback().start();
}

// WIRING POINT: music, cache and background folders, audio-cache size check.
QCoro::Task<> DefaultStartupSteps::setUpStorage()
{
    // No custom background preparation is wired in yet.
    co_await prepareStorageFolders(m_application.context().audioCacheTrim(), {});
}

QCoro::Task<> DefaultStartupSteps::restoreMainWindow()
{
    SectionHolder<WindowFrameSettings>& frame = m_application.context().settings().windowFrame;
    const QSizeF size = StartupSettings::windowFrameSize(frame);
    logInfo(StartupSettings::windowRestoreLogLine(frame));
    WindowManager& window = m_application.context().platform().windowManager();
    window.waitUntilReadyToShow({size, true}, [&window] {
        window.setUpTitleBar();
        window.setMinimumSize(kNormalWindowMinimumSize);
        window.show();
        // A close request only hides the window (WindowModeBloc).
        window.setPreventClose(true);
        window.setSkipTaskbar(false);
    });
    co_return;
}

void DefaultStartupSteps::showRootWindow() { m_application.showRootWindow(); }

QCoro::Task<> DefaultStartupSteps::waitForFirstFrame() { co_await m_application.waitForFirstFrame(); }

QCoro::Task<> DefaultStartupSteps::loadSecrets()
{
    AppContext& context = m_application.context();
    co_await guarded(m_application.lifeGuard(),
                     loadSettingsSecrets(context.settings(), context.serverSettings(), context.secrets()));
    // The translators hold the custom API's keys.
    createTranslators(context.translators());
    // A sign-in the secret store did not keep is asked for again, not tried
    // on the server with nothing.
    announceSignInNotKept(context.serverSettings(), context.bus());
}

void DefaultStartupSteps::setUpServerApi()
{
    // The kinds' factories were installed with the server records.
    AppContext& context = m_application.context();
    setUpMusicServerApi(context.servers(), context.secrets(), context.serverSettings(), context.settings().network,
                        context.bus());
}

void DefaultStartupSteps::serverClientsReady() { m_application.serverClientsReady(); }

} // namespace vantelo
