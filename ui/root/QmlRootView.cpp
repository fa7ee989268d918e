/*
 * Builds the whole QML side of a run and hands back its main window. load() sets up theme, router,
 * page shell, hot keys and sidebar feed from the AppContext, then creates the engine, installs
 * AppServices and the other singletons on it, and only then loads Main.qml, because bindings read
 * those objects as the pages are created. The steps that need a window, the startup shell and the
 * font warm-up, come last. Parts that depend on the player are left out or given null when the
 * context has no playback. Teardown runs the other way, with the engine released before the
 * objects its pages use.
 */
#include "ui/root/QmlRootView.h"

#include "core/platform/Connectivity.h"
#include "core/settings/SettingsSections.h"
#include "library/home/HomeDataBloc.h"
#include "library/status/LibraryBloc.h"
#include "ui/shell/sidebar/SidebarFeed.h"

#include "core/shell/SharedUiState.h"
#include "core/shell/TvMode.h"

#include "app/context/AppContext.h"
#include "app/startup/StateHolderRegistry.h"
#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/platform/SystemColorScheme.h"
#include "core/settings/SettingsSections.h"
#include "server/settings/ServerSettingsSections.h"
#include "ui/widgets/ScreenSettings.h"
#include "ui/router/AppRouter.h"
#include "ui/root/AppServices.h"
#include "ui/root/PageShell.h"
#include "ui/root/QmlTypes.h"
#include "ui/root/RootServices.h"
#include "ui/shell/keys/HotkeyShell.h"
#include "ui/shell/menu/AppMenuModel.h"
#include "ui/router/RouterNavigator.h"
#include "library/hotkeys/HotKeyActions.h"
#include "core/shell/WindowModeBloc.h"
#include "playback/volume/VolumeBloc.h"
#include "ui/shell/AppStartupShell.h"
#include "ui/shell/ListEndState.h"
#include "ui/shell/PlayerExitSteps.h"
#include "ui/root/StartupShellWiring.h"
#include "ui/theme/Theme.h"
#include "ui/theme/LanguageFontWarmup.h"
#include "ui/settings/SettingsPageServices.h"
#include "ui/widgets/panel/PanelController.h"
#include "ui/songs/CellularPromptQuestion.h"
#include "playback/player/PlaybackSystem.h"
#include "playback/player/PlayerController.h"
#include "playback/service/MobileStreamQuestion.h"
#include "store/sync/BackgroundTaskBloc.h"
#include "core/shell/HotkeyBloc.h"
#include "core/platform/PlatformServices.h"
#include "core/shell/AppBloc.h"
#include "core/shell/UserTipsBloc.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace vantelo {

namespace {

// The one-time hints follow the user-tips holder and the server in use.
void attachUserTips(PageShell& shell, AppContext& context)
{
    // The lambda keeps this pointer and looks the server up on every call, so the hint gets the
    // server in use at that moment, or nullopt when there is none.
    const ServerRegistry* servers = &context.servers();
    shell.genreHint()->attach(context.stateHolders().get<UserTipsBloc>(),
                              [servers]() -> std::optional<GenrePartitionHint::CurrentServer> {
                                  const MusicServerApi* current = currentServerEntry(*servers);
                                  if (!current)
                                      return std::nullopt;
                                  return GenrePartitionHint::CurrentServer{current->serverType(), current->config().id()};
                              },
                              context.settings().player);
}

// Every accepted hot-key press runs its action on this run's player, window and router.
std::unique_ptr<HotkeyShell> makeHotkeyShell(AppContext& context, AppNavigator& navigator)
{
    StateHolderRegistry* holders = &context.stateHolders();
    return std::make_unique<HotkeyShell>(holders->get<HotkeyBloc>(), [&context, holders,
                                                                       &navigator](HotKeyAction action) -> QCoro::Task<> {
        // Checked at each press, not when the shell is built; without a player the press does
        // nothing.
        if (!context.hasPlayback())
            co_return;
        // Collected anew for each press. The struct lives in this coroutine's frame, so it stays
        // valid until the awaited action has finished.
        HotKeyTargets targets{context.playback().controller(), holders->get<VolumeBloc>(),
                              holders->get<WindowModeBloc>(),   context.sharedUiState(),
                              navigator,                        context.servers(),
                              context.database(),               context.tvMode()};
        QCoro::Task<> run = runHotKeyAction(targets, action);
        co_await std::move(run);
    });
}

} // namespace

QmlRootView::QmlRootView() = default;
// The font warm-up is built on the window's content item, and the window goes with the engine as
// its root object, so the warm-up is released first. Resetting the engine by hand also keeps the
// order independent of how the members are declared.
QmlRootView::~QmlRootView()
{
    // The pages go before the router they bind to.
    m_fontWarmup.reset();
    m_engine.reset();
}

// Returns the window, which the engine still owns, or null when Main.qml yields none. The router
// is made early because the page shell, the navigator and the root services are built on it.
QQuickWindow* QmlRootView::load(AppContext& context)
{
    registerQmlTypes();
    SettingsSections& settings = context.settings();
    m_screenSettings = std::make_unique<ScreenSettings>(settings);
    // Start-up loads the settings first; a view loaded without them keeps the default theme.
    if (settings.theme.isLoaded())
        Theme::instance().applySettings(settings.theme.get());
    Theme::instance().setEventBus(&context.bus());
    // The desktop's light or dark choice, for the "follow the system" theme.
    m_systemColorScheme = std::make_unique<SystemColorScheme>(QDBusConnection::sessionBus());
    // Connected before start(), so a change signalled while it starts already reaches the theme.
    QObject::connect(m_systemColorScheme.get(), &SystemColorScheme::prefersDarkChanged, &Theme::instance(),
                     &Theme::setSystemPrefersDark);
    m_systemColorScheme->start();
    m_router = std::make_unique<AppRouter>(context.bus(), context.tvMode());
    // Outside TV mode the now-playing route raises the page over the window.
    m_router->setPanelRoute(QStringLiteral("nowPlaying"), [shared = &context.sharedUiState(), tv = &context.tvMode()] {
        // TV mode is read at each call rather than captured once. In TV mode the handler returns
        // false and leaves the now-playing panel alone.
        if (tv->active())
            return false;
        shared->setNowPlayingPanelShown(true);
        return true;
    });
    m_pageShell = std::make_unique<PageShell>(*m_router);
    m_pageShell->attachSettings(settings, context.serverSettings());
    m_navigator = std::make_unique<RouterNavigator>(m_router.get());
    m_hotkeyShell = makeHotkeyShell(context, *m_navigator);
    if (context.hasPlayback())
        m_pageShell->attachPlayback(context.playback(), context.bus());
    attachUserTips(*m_pageShell, context);
    StateHolderRegistry& stateHolders = context.stateHolders();
    // find() can give null for a holder the context does not provide, so any of these four sources
    // may be absent.
    m_sidebarFeed = std::make_unique<SidebarFeed>(
        *m_pageShell->sidebar(), context.servers(), settings.player,
        SidebarSources{stateHolders.find<LibraryBloc>(), stateHolders.find<HomeDataBloc>(),
                       stateHolders.find<BackgroundTaskBloc>(), stateHolders.find<AppBloc>()});
    // Lists end with a quote when the user chose quote categories.
    m_listEnd = std::make_unique<ListEndState>();
    m_listEnd->setQuoteSource(m_pageShell->quote());
    m_listEnd->setSettings(m_screenSettings.get());
    if (settings.customContent.isLoaded())
        loadListEndQuote(context.outsideHttp(), settings.customContent.get(), m_pageShell->quote());
    // exit, not quit: a quit first asks every window to close, and the main
    // window refuses (closing only hides it), which would cancel the quit.
    auto quit = [] { QCoreApplication::exit(0); };
    // Without playback the first three steps are empty and only the quit step remains, so leaving
    // the application still works.
    m_pageShell->exit()->setSteps(context.hasPlayback() ? playerExitSteps(context.playback().controller(),
                                                                           context.mediaSession(), quit)
                                                        : ExitSteps{{}, {}, {}, quit});
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // Every play request asks before a mobile network through this one dialog.
    context.mobileStreamQuestion().setAsk(
        [panels = QPointer<PanelController>(m_pageShell->panels()), engine = QPointer<QQmlEngine>(m_engine.get())] {
            // The handler stays in the context, which can outlive this view, so the panel
            // controller and the engine are held as QPointers: they turn null when destroyed
            // instead of dangling.
            return askCellularPromptInPanel(panels, engine);
        });
    setQmlSingletons(*m_engine, context.sharedUiState(), context.tvMode());
    setQmlSettings(*m_engine, *m_screenSettings);
    setQmlListEnd(*m_engine, *m_listEnd);
    // Made without a parent because the unique_ptr owns it. It is filled first and installed on
    // the engine before the load below; AppServices::create() would otherwise find no installed
    // instance and give the pages an empty one.
    m_appServices = std::make_unique<AppServices>(nullptr);
    m_appServices->setStateHolders(&context.stateHolders());
    m_appServices->setRouter(m_router.get());
    m_appServices->setPageShell(m_pageShell.get());
    // The controller argument is null in a run without playback.
    m_appMenu = std::make_unique<AppMenuModel>(context.stateHolders().get<HotkeyBloc>(),
                                               context.hasPlayback() ? &context.playback().controller() : nullptr,
                                               *m_pageShell->exit());
    m_appServices->setAppMenu(m_appMenu.get());
    // A window-mode holder created after this point is handed to the menu when the registry
    // announces it; other holder types fail the cast and are ignored. With the menu as the
    // receiver, the connection ends when the menu is destroyed.
    QObject::connect(&context.stateHolders(), &StateHolderRegistry::holderCreated, m_appMenu.get(),
                     [menu = m_appMenu.get()](const QString&, QObject* holder) {
                         if (auto* windowMode = qobject_cast<WindowModeBloc*>(holder))
                             menu->followWindowMode(*windowMode);
                     });
    m_services = makeRootServices(context, *m_router, *m_pageShell);
    m_services.publish(*m_appServices);
    AppServices::install(*m_engine, *m_appServices);
    // Connected before load(), so warnings raised while Main.qml itself is loading are logged too.
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(), [](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            logWarning(QStringLiteral("[qml] ") + warning.toString());
    });
    m_engine->load(QUrl(QStringLiteral("qrc:/Vantelo/ui/shell/Main.qml")));
    const QList<QObject*> roots = m_engine->rootObjects();
    // A failed load leaves no root object, and a root that is not a QQuickWindow casts to null.
    // Either way load() returns null, and neither the startup shell nor the font warm-up is
    // created.
    auto* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (window)
        m_startupShell = startStartupShell(context.stateHolders(), *m_router, *m_pageShell, *window,
                                           context.hasPlayback() ? &context.playback() : nullptr,
                                           &context.sharedUiState());
    if (window)
        warmFontsForLanguageSwitch(*window);
    return window;
}

void QmlRootView::warmFontsForLanguageSwitch(QQuickWindow& window)
{
    // A language switch then finds the other scripts' glyphs drawn once
    // already. Only where a switch is near: drawing them costs processor
    // time and memory every user would pay for nothing.
    m_fontWarmup = std::make_unique<LanguageFontWarmup>(window.contentItem());
    // The lambda holds a raw pointer, but the warm-up is also the connection's receiver, so Qt
    // drops the connection when the destructor resets it.
    LanguageFontWarmup* warmup = m_fontWarmup.get();
    // Opening the language choice is what triggers the drawing; without settings services the
    // warm-up object exists but nothing here requests it.
    if (m_services.settings)
        QObject::connect(m_services.settings.get(), &SettingsPageServices::languageChoiceOpened, warmup,
                         [warmup] { warmup->request(); });
}

void QmlRootView::serverClientsReady()
{
    // Null until load() has produced a window, so a call before that, or after a failed load, is
    // dropped and not repeated later.
    if (m_startupShell)
        m_startupShell->onServerClientsReady();
}

RootViewFactory qmlRootViewFactory()
{
    // Each call makes a new, still empty view; nothing is built until load() runs.
    return [] { return std::make_unique<QmlRootView>(); };
}

} // namespace vantelo
