#pragma once

#include "ui/shell/CurrentRouteNotifier.h"
#include "ui/shell/ExitController.h"
#include "ui/shell/LayoutNotifier.h"
#include "ui/widgets/LibraryNotifier.h"
#include "ui/playlists/QmlPlaylistDialogs.h"
#include "ui/widgets/panel/PanelController.h"
#include "ui/shell/playing/NowPlayingSongNotifier.h"
#include "ui/shell/playing/PlayingNotifier.h"
#include "ui/shell/sidebar/SidebarModel.h"
#include "ui/shell/sleep/SleepTimerDialogModel.h"
#include "ui/shell/tasks/BackgroundTaskListModel.h"
#include "server/quote/ListEndQuote.h"
#include "ui/shell/update/UpdateInfoNotifier.h"
#include "ui/login/LoginOverlayModel.h"
#include "ui/shell/tips/GenrePartitionHint.h"
#include "ui/widgets/dialogs/QmlSongListDialogs.h"
#include "ui/search/SearchBoxModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class PlaybackSystem;
class SettingsSections;
struct ServerSettingsSections;

// The shell's state holders that pages look up, created with the shell and
// gone with it. QML: `pageShell.panels`, `pageShell.layout`,
// `pageShell.currentRoute`, `pageShell.library`, `pageShell.sidebar`,
// `pageShell.updateInfo`, `pageShell.exit`, `pageShell.nowPlaying`,
// `pageShell.playing`, `pageShell.quote`, `pageShell.playlistDialogs`,
// `pageShell.sleepTimer`, `pageShell.backgroundTasks`, `pageShell.loginOverlay`,
// `pageShell.genreHint`, `pageShell.songListDialogs`, `pageShell.searchBox`.
class PageShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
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
    Q_PROPERTY(vantelo::QmlPlaylistDialogs* playlistDialogs READ playlistDialogs CONSTANT)
    Q_PROPERTY(vantelo::SleepTimerDialogModel* sleepTimer READ sleepTimer CONSTANT)
    Q_PROPERTY(vantelo::BackgroundTaskListModel* backgroundTasks READ backgroundTasks CONSTANT)
    Q_PROPERTY(vantelo::LoginOverlayModel* loginOverlay READ loginOverlay CONSTANT)
    Q_PROPERTY(vantelo::GenrePartitionHint* genreHint READ genreHint CONSTANT)
    Q_PROPERTY(vantelo::QmlSongListDialogs* songListDialogs READ songListDialogs CONSTANT)
    Q_PROPERTY(vantelo::SearchBoxModel* searchBox READ searchBox CONSTANT)
public:
    explicit PageShell(AppRouter& router, QObject* parent = nullptr);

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
    // The dialogs of the playlist file flows (import, export).
    QmlPlaylistDialogs* playlistDialogs() { return &m_playlistDialogs; }
    SleepTimerDialogModel* sleepTimer() { return &m_sleepTimer; }
    BackgroundTaskListModel* backgroundTasks() { return &m_backgroundTasks; }
    LoginOverlayModel* loginOverlay() { return &m_loginOverlay; }
    GenrePartitionHint* genreHint() { return &m_genreHint; }
    // The dialogs of the song lists' actions (confirmations, deleting files).
    QmlSongListDialogs* songListDialogs() { return &m_songListDialogs; }
    // The sidebar's search box.
    SearchBoxModel* searchBox() { return &m_searchBox; }

    // The song and playing holders and the sleep-timer dialog follow this run's player.
    void attachPlayback(PlaybackSystem& playback, AppEventBus& bus);
    // The library holder starts from the saved servers; the update check and
    // the sleep-timer dialog's option read this run's sections; the search box
    // offers the run's search history. Without them the shell keeps its defaults.
    void attachSettings(SettingsSections& settings, ServerSettingsSections& serverSettings);

private:
    PanelController m_panels;
    LayoutNotifier m_layout;
    CurrentRouteNotifier m_currentRoute;
    LibraryNotifier m_library;
    SidebarModel m_sidebar;
    UpdateInfoNotifier m_updateInfo;
    ExitController m_exit{m_panels};
    NowPlayingSongNotifier m_nowPlaying;
    PlayingNotifier m_playing;
    QuoteNotifier m_quote;
    QmlPlaylistDialogs m_playlistDialogs;
    SleepTimerDialogModel m_sleepTimer{m_panels, m_nowPlaying};
    BackgroundTaskListModel m_backgroundTasks;
    LoginOverlayModel m_loginOverlay{m_library};
    GenrePartitionHint m_genreHint;
    QmlSongListDialogs m_songListDialogs;
    SearchBoxModel m_searchBox;
};

} // namespace vantelo
