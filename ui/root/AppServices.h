#pragma once

#include "app/startup/StateHolderRegistry.h"
#include "core/platform/ScreenWakeLock.h"
#include "core/shell/HotkeyBloc.h"
#include "core/shell/WindowModeBloc.h"
#include "library/downloads/DownloadScreenServices.h"
#include "library/home/HomeDataBloc.h"
#include "library/home/SuggestionBloc.h"
#include "library/lyrics/LyricsPageServices.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/dlna/OutputPicker.h"
#include "playback/lyrics/CurrentLyricsBloc.h"
#include "playback/service/PlayServiceBloc.h"
#include "playback/volume/VolumeBloc.h"
#include "store/sync/BackgroundTaskBloc.h"
#include "ui/login/LoginPageServices.h"
#include "ui/root/PageShell.h"
#include "ui/router/AppRouter.h"
#include "ui/settings/LibraryPageServices.h"
#include "ui/settings/SettingsPageServices.h"
#include "ui/shell/menu/AppMenuModel.h"
#include "ui/transfer/TransferPageServices.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QObject>
#include <QPointer>

class QJSEngine;
class QQmlEngine;

namespace vantelo {

// What the pages of one engine reach of the running application, as the QML
// singleton `AppServices`: the router, the page shell, the menus, the pages'
// services and the state holders, each typed. The root view (or a screen
// test) installs one on its engine before loading; an engine without one gets
// an empty instance whose properties are all null (pages then show blank).
//
// Registered by hand (registerQmlTypes), out of the tools' sight: Qt 6.4's
// ahead-of-time compiled lookups of a declared singleton that hands each
// engine its own object fail ("not defined") on every engine but the first.
//
// The holders are looked up on the first read of their property, as a page
// that needs one asks for it; a holder the context does not provide reads null.
// Every object is held weakly: one destroyed before the engine reads null.
class AppServices : public QObject {
    Q_OBJECT
    Q_PROPERTY(vantelo::AppRouter* router READ router NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::PageShell* pageShell READ pageShell NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::AppMenuModel* appMenu READ appMenu NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::StateHolderRegistry* stateHolders READ stateHolders NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::CoverServices* coverServices READ coverServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::SongsPageServices* songsPageServices READ songsPageServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::TransferPageServices* transferServices READ transferServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::LoginPageServices* loginServices READ loginServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::SettingsPageServices* settingsServices READ settingsServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::HomeDataBloc* homeData READ homeData NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::PlayServiceBloc* playService READ playService NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::BackgroundTaskBloc* backgroundTasks READ backgroundTasks NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::SuggestionBloc* suggestions READ suggestions NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::LyricsPageServices* lyricsPageServices READ lyricsPageServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::DownloadScreenServices* downloads READ downloads NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::NowPlayingServices* nowPlayingServices READ nowPlayingServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::ScreenWakeLock* screenWakeLock READ screenWakeLock NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::OutputPickerController* outputPicker READ outputPicker NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::VolumeBloc* volume READ volume NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::CurrentLyricsBloc* currentLyrics READ currentLyrics NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::WindowModeBloc* windowMode READ windowMode NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::HotkeyBloc* hotkeys READ hotkeys NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::LibraryPageServices* libraryServices READ libraryServices NOTIFY servicesChanged)
public:
    explicit AppServices(QObject* parent);
    ~AppServices() override;

    // The instance `engine` shows as `AppServices`: the one installed on it,
    // else a new empty one the engine owns.
    static AppServices* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    // Makes `services` the singleton of `engine`; before the engine loads
    // anything. `services` must outlive the engine.
    static void install(QQmlEngine& engine, AppServices& services);

    AppRouter* router() const { return m_router; }
    PageShell* pageShell() const { return m_pageShell; }
    AppMenuModel* appMenu() const { return m_appMenu; }
    StateHolderRegistry* stateHolders() const { return m_stateHolders; }
    CoverServices* coverServices() const { return m_coverServices; }
    SongsPageServices* songsPageServices() const { return m_songsPageServices; }
    TransferPageServices* transferServices() const { return m_transferServices; }
    LoginPageServices* loginServices() const { return m_loginServices; }
    SettingsPageServices* settingsServices() const { return m_settingsServices; }
    LibraryPageServices* libraryServices() const { return m_libraryServices; }

    HomeDataBloc* homeData() const { return holder<HomeDataBloc>(); }
    PlayServiceBloc* playService() const { return holder<PlayServiceBloc>(); }
    BackgroundTaskBloc* backgroundTasks() const { return holder<BackgroundTaskBloc>(); }
    SuggestionBloc* suggestions() const { return holder<SuggestionBloc>(); }
    LyricsPageServices* lyricsPageServices() const { return holder<LyricsPageServices>(); }
    DownloadScreenServices* downloads() const { return holder<DownloadScreenServices>(); }
    NowPlayingServices* nowPlayingServices() const { return holder<NowPlayingServices>(); }
    ScreenWakeLock* screenWakeLock() const { return holder<ScreenWakeLock>(); }
    OutputPickerController* outputPicker() const { return holder<OutputPickerController>(); }
    VolumeBloc* volume() const { return holder<VolumeBloc>(); }
    CurrentLyricsBloc* currentLyrics() const { return holder<CurrentLyricsBloc>(); }
    WindowModeBloc* windowMode() const { return holder<WindowModeBloc>(); }
    HotkeyBloc* hotkeys() const { return holder<HotkeyBloc>(); }

    void setRouter(AppRouter* router) { hold(m_router, router); }
    void setPageShell(PageShell* shell) { hold(m_pageShell, shell); }
    void setAppMenu(AppMenuModel* menu) { hold(m_appMenu, menu); }
    void setStateHolders(StateHolderRegistry* holders) { hold(m_stateHolders, holders); }
    void setCoverServices(CoverServices* services) { hold(m_coverServices, services); }
    void setSongsPageServices(SongsPageServices* services) { hold(m_songsPageServices, services); }
    void setTransferServices(TransferPageServices* services) { hold(m_transferServices, services); }
    void setLoginServices(LoginPageServices* services) { hold(m_loginServices, services); }
    void setSettingsServices(SettingsPageServices* services) { hold(m_settingsServices, services); }
    void setLibraryServices(LibraryPageServices* services) { hold(m_libraryServices, services); }

signals:
    void servicesChanged();

private:
    template<typename T>
    T* holder() const
    {
        return static_cast<T*>(lookUp(m_stateHolders ? findHolder<T>() : nullptr));
    }
    template<typename T>
    QObject* findHolder() const
    {
        try {
            return m_stateHolders->find<T>();
        } catch (const std::exception& error) {
            holderFailed(error);
            return nullptr;
        }
    }
    static QObject* lookUp(QObject* found);
    static void holderFailed(const std::exception& error);

    template<typename T>
    void hold(QPointer<T>& slot, T* object)
    {
        if (slot == object)
            return;
        if (slot)
            disconnect(slot, &QObject::destroyed, this, &AppServices::servicesChanged);
        slot = object;
        // Bindings on an object that goes before the engine turn null.
        if (object)
            connect(object, &QObject::destroyed, this, &AppServices::servicesChanged);
        emit servicesChanged();
    }

    QPointer<AppRouter> m_router;
    QPointer<PageShell> m_pageShell;
    QPointer<AppMenuModel> m_appMenu;
    QPointer<StateHolderRegistry> m_stateHolders;
    QPointer<CoverServices> m_coverServices;
    QPointer<SongsPageServices> m_songsPageServices;
    QPointer<TransferPageServices> m_transferServices;
    QPointer<LoginPageServices> m_loginServices;
    QPointer<SettingsPageServices> m_settingsServices;
    QPointer<LibraryPageServices> m_libraryServices;
};

} // namespace vantelo
