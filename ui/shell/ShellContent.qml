import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vantelo

// Everything inside the root window: the theme's colours for the controls,
// the router's pages, then the toast and loading layer above everything.
Rectangle {
    id: content
    objectName: "shellContent"
    required property AppRouter router
    // The mini window shows only the mini player bar (the root window says when).
    property bool miniMode: false
    color: Theme.colors.surface
    // The application's state holders; none in screen tests without them.
    function holder(name) {
        return typeof stateHolders !== "undefined" && stateHolders !== null ? stateHolders.holder(name) : null
    }
    readonly property NowPlayingServices nowPlayingServices: holder("NowPlayingServices")
    // The holders the now-playing page takes from the shell.
    readonly property var screenWakeLock: holder("ScreenWakeLock")
    readonly property var outputPicker: holder("OutputPickerController")
    readonly property var volumeHolder: holder("VolumeBloc")

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.colors.primary
    Material.primary: Theme.colors.primary
    Material.background: Theme.colors.surface
    Material.foreground: Theme.colors.onSurface

    Loader {
        anchors.fill: parent
        active: content.miniMode
        visible: active
        sourceComponent: MiniPlayerBar {
            bar: ControlBarModel {
                services: content.nowPlayingServices
                uiState: SharedUiState
                router: content.router
                settings: AppSettings
            }
            info: NowPlayingInfoModel {
                services: content.nowPlayingServices
                lyrics: content.holder("CurrentLyricsBloc")
                settings: AppSettings
            }
            windowMode: content.holder("WindowModeBloc")
        }
    }

    NavigationSidebar {
        anchors.fill: parent
        visible: !content.miniMode
        model: pageShell.sidebar
        noLibrary: pageShell.loginOverlay.showConnectPage
        servicePicker: Component { LoginFlowScreen {} }
        sidebarBottom: Component { BackgroundTaskStatusLine {} }
        controlBar: Component {
            ControlBar {
                bar: ControlBarModel {
                    services: content.nowPlayingServices
                    uiState: SharedUiState
                    router: content.router
                    settings: AppSettings
                }
                volumeTime: VolumeTimeModel {
                    services: content.nowPlayingServices
                    volumeHolder: content.holder("VolumeBloc")
                }
                info: NowPlayingInfoModel {
                    services: content.nowPlayingServices
                    lyrics: content.holder("CurrentLyricsBloc")
                    settings: AppSettings
                }
            }
        }
        // The page is named by its file, not its type: a type named here
        // would be compiled, with everything it uses (the lyrics' shader
        // effects among them), before the first frame.
        nowPlayingPanel: Component {
            Loader {
                id: nowPlayingPage
                Component.onCompleted: setSource("qrc:/Vantelo/ui/nowplaying/NowPlayingPage.qml", {
                    services: Qt.binding(() => content.nowPlayingServices),
                    wakeLock: Qt.binding(() => content.screenWakeLock),
                    appRouter: Qt.binding(() => content.router),
                    outputPicker: Qt.binding(() => content.outputPicker),
                    volumeHolder: Qt.binding(() => content.volumeHolder)
                })
                Connections {
                    target: nowPlayingPage.item
                    function onMiniWindowRequested() { content.holder("WindowModeBloc").enterMiniWindow() }
                }
            }
        }
        RouterView {
            anchors.fill: parent
            router: content.router
        }
    }

    UserTipsListenerLayer {}
    PanelLayer { controller: pageShell.panels }
    PlaylistDialogHost { dialogs: pageShell.playlistDialogs; panels: pageShell.panels }
    SongListDialogHost { dialogs: pageShell.songListDialogs; panels: pageShell.panels }

    onWidthChanged: Qt.callLater(updateLayout)
    onHeightChanged: Qt.callLater(updateLayout)
    function updateLayout() { pageShell.layout.updateLayout(width, height) }

    LoadingOverlay {}
    ToastLayer {}
}
