#pragma once

#include "app/startup/RootView.h"
#include "ui/root/RootServices.h"

#include <memory>

class QQmlApplicationEngine;

namespace vantelo {

class AppRouter;
class AppServices;
class PageShell;
class AppStartupShell;
class SystemColorScheme;
class HotkeyShell;
class AppMenuModel;
class RouterNavigator;
class SidebarFeed;
class ListEndState;
class ScreenSettings;
class LanguageFontWarmup;

// The root window as the QML module "Vantelo" describes it (ui/shell/Main.qml),
// with the context's state holders, the router, the menus and in-window keys,
// the shell's state holders and the pages' services reachable from QML through
// the singleton `AppServices`, and its shared objects as the module's other
// singletons (the context's settings sections as `AppSettings`).
class QmlRootView : public RootView {
public:
    QmlRootView();
    ~QmlRootView() override;

    QQuickWindow* load(AppContext& context) override;
    void serverClientsReady() override;
    QQmlApplicationEngine* engine() const { return m_engine.get(); }
    AppRouter* router() const { return m_router.get(); }
    // Draws other languages' glyphs ahead once the language choice opens.
    LanguageFontWarmup* fontWarmup() const { return m_fontWarmup.get(); }

private:
    void warmFontsForLanguageSwitch(QQuickWindow& window);

    std::unique_ptr<ScreenSettings> m_screenSettings;
    std::unique_ptr<ListEndState> m_listEnd;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<PageShell> m_pageShell;
    std::unique_ptr<SidebarFeed> m_sidebarFeed;
    std::unique_ptr<AppStartupShell> m_startupShell;
    std::unique_ptr<SystemColorScheme> m_systemColorScheme;
    RootServices m_services;
    std::unique_ptr<RouterNavigator> m_navigator;
    std::unique_ptr<HotkeyShell> m_hotkeyShell;
    std::unique_ptr<AppMenuModel> m_appMenu;
    // What the engine's `AppServices` stands for; goes after the engine.
    std::unique_ptr<AppServices> m_appServices;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Works on the engine's window; goes before it.
    std::unique_ptr<LanguageFontWarmup> m_fontWarmup;
};

// The factory the application entry point and the start-up tests hand to Application.
RootViewFactory qmlRootViewFactory();

} // namespace vantelo
