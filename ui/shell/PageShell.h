/*
 * Holds the shell's state holders as direct members of one QObject and gives QML a fixed pointer
 * to each. Some holders are built from others: the sidebar from the route and the library, the
 * exit controller from the panels, the login overlay from the library. The order of the private
 * members is therefore part of how the class works. The holders that follow the player are built
 * without it and are tied to it later through attachPlayback.
 */
#pragma once

#include "ui/shell/CurrentRouteNotifier.h"
#include "ui/shell/ExitController.h"
#include "ui/shell/LayoutNotifier.h"
#include "ui/shell/LibraryNotifier.h"
#include "ui/shell/panel/PanelController.h"
#include "ui/shell/playing/NowPlayingSongNotifier.h"
#include "ui/shell/playing/PlayingNotifier.h"
#include "ui/shell/sidebar/SidebarModel.h"
#include "server/quote/ListEndQuote.h"
#include "ui/shell/update/UpdateInfoNotifier.h"
#include "ui/login/LoginOverlayModel.h"

#include <QObject>

namespace vantelo {

class PlaybackSystem;

// The shell's state holders that pages look up, created with the shell and
// gone with it. QML: `pageShell.panels`, `pageShell.layout`,
// `pageShell.currentRoute`, `pageShell.library`, `pageShell.sidebar`,
// `pageShell.updateInfo`, `pageShell.exit`, `pageShell.nowPlaying`,
// `pageShell.playing`, `pageShell.quote`, `pageShell.loginOverlay`.
class PageShell : public QObject {
    Q_OBJECT
    Q_PROPERTY(vantelo::PanelController* panels READ panels CONSTANT)
    Q_PROPERTY(vantelo::LayoutNotifier* layout READ layout CONSTANT)
    Q_PROPERTY(vantelo::CurrentRouteNotifier* currentRoute READ currentRoute CONSTANT)
    Q_PROPERTY(vantelo::LibraryNotifier* library READ library CONSTANT)
    Q_PROPERTY(vantelo::SidebarModel* sidebar READ sidebar CONSTANT)
    Q_PROPERTY(vantelo::UpdateInfoNotifier* updateInfo READ updateInfo CONSTANT)
    Q_PROPERTY(vantelo::ExitController* exit READ exit CONSTANT)
    Q_PROPERTY(vantelo::NowPlayingSongNotifier* nowPlaying READ nowPlaying CONSTANT)
    Q_PROPERTY(vantelo::PlayingNotifier* playing READ playing CONSTANT)
    Q_PROPERTY(vantelo::QuoteNotifier* quote READ quote CONSTANT)
    Q_PROPERTY(vantelo::LoginOverlayModel* loginOverlay READ loginOverlay CONSTANT)
public:
    explicit PageShell(AppRouter& router, QObject* parent = nullptr);

    // The getters return addresses of members, so a pointer is good for as long as the shell lives
    // and its receiver must not delete it. That is also why the properties are CONSTANT: the
    // pointer never changes, only the state behind it.
    PanelController* panels() { return &m_panels; }
    LayoutNotifier* layout() { return &m_layout; }
    CurrentRouteNotifier* currentRoute() { return &m_currentRoute; }
    LibraryNotifier* library() { return &m_library; }
    SidebarModel* sidebar() { return &m_sidebar; }
    UpdateInfoNotifier* updateInfo() { return &m_updateInfo; }
    ExitController* exit() { return &m_exit; }
    NowPlayingSongNotifier* nowPlaying() { return &m_nowPlaying; }
    PlayingNotifier* playing() { return &m_playing; }
    QuoteNotifier* quote() { return &m_quote; }
    LoginOverlayModel* loginOverlay() { return &m_loginOverlay; }

    // The song and playing holders follow this run's player.
    void attachPlayback(PlaybackSystem& playback, AppEventBus& bus);

private:
    PanelController m_panels;
    LayoutNotifier m_layout;
    CurrentRouteNotifier m_currentRoute;
    LibraryNotifier m_library;
    // Keep this below m_currentRoute and m_library: members are built in declaration order, and
    // the constructor passes both to the sidebar.
    SidebarModel m_sidebar;
    UpdateInfoNotifier m_updateInfo;
    // Takes m_panels, so it has to be declared after it.
    ExitController m_exit{m_panels};
    NowPlayingSongNotifier m_nowPlaying;
    PlayingNotifier m_playing;
    QuoteNotifier m_quote;
    // Needs m_library to be built already.
    LoginOverlayModel m_loginOverlay{m_library};
};

} // namespace vantelo
