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
    readonly property NowPlayingServices nowPlayingServices: AppServices.nowPlayingServices
    // The holders the now-playing page takes from the shell.
    readonly property var screenWakeLock: AppServices.screenWakeLock
    readonly property var outputPicker: AppServices.outputPicker
    readonly property var volumeHolder: AppServices.volume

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
                lyrics: AppServices.currentLyrics
                settings: AppSettings
            }
            windowMode: AppServices.windowMode
        }
    }

    NavigationSidebar {
        anchors.fill: parent
        visible: !content.miniMode
        model: AppServices.pageShell.sidebar
        noLibrary: AppServices.pageShell.loginOverlay.showConnectPage
        servicePicker: Component { LoginFlowScreen {} }
        sidebarTop: Component { SearchBox {} }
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
                    volumeHolder: content.volumeHolder
                }
                info: NowPlayingInfoModel {
                    services: content.nowPlayingServices
                    lyrics: AppServices.currentLyrics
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
                    function onMiniWindowRequested() { AppServices.windowMode.enterMiniWindow() }
                }
            }
        }
        RouterView {
            anchors.fill: parent
            router: content.router
        }
    }

    UserTipsListenerLayer {}
    PanelLayer { controller: AppServices.pageShell.panels }
    // Esc closes the now-playing page too, once no panel above it takes the key.
    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: SharedUiState !== null && SharedUiState.nowPlayingPanelShown && !AppServices.pageShell.panels.visible
        onActivated: SharedUiState.nowPlayingPanelShown = false
    }
    PlaylistDialogHost { dialogs: AppServices.pageShell.playlistDialogs; panels: AppServices.pageShell.panels }
    SongListDialogHost { dialogs: AppServices.pageShell.songListDialogs; panels: AppServices.pageShell.panels }

    onWidthChanged: Qt.callLater(updateLayout)
    onHeightChanged: Qt.callLater(updateLayout)
    function updateLayout() { AppServices.pageShell.layout.updateLayout(width, height) }

    LoadingOverlay {}
    ToastLayer {}
}
