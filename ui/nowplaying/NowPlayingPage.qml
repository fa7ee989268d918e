import QtQuick
import QtQuick.Controls
import Vantelo

// The now-playing page over the whole window. It slides up from the bottom
// edge while `SharedUiState.nowPlayingPanelShown` is set and back down when
// cleared (200 ms, ease-out); lying below the window it is hidden, so its
// disc requests no frames. Layers: the cover background, a translucent tint,
// the content, and the tab bar along the top with the mini-window button.
Item {
    id: page
    objectName: "nowPlayingPage"
    property NowPlayingServices services: null
    property ScreenWakeLock wakeLock: null
    // The shell opens the mini window; its holder is created only then.
    signal miniWindowRequested()
    property AppRouter appRouter: null
    property var outputPicker: null
    property var volumeHolder: null
    readonly property bool shown: SharedUiState ? SharedUiState.nowPlayingPanelShown : false
    // Starts below the window and follows `shown` from then on, so a page
    // made at its first opening slides in too.
    property real slide: 0
    Component.onCompleted: slide = Qt.binding(() => page.shown ? 1 : 0)
    Behavior on slide {
        NumberAnimation { duration: 200; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }
    visible: slide > 0
    // Closing, it takes no more input: Tab and clicks go to the page below.
    enabled: shown
    transform: Translate { y: (1 - page.slide) * page.height }

    NowPlayingController {
        id: controller
        services: page.services
        uiState: SharedUiState
        wakeLock: page.wakeLock
        wide: AppServices.pageShell.layout.wideLayout
        settings: AppSettings
    }
    ControlBarModel {
        id: bar
        services: page.services
        uiState: SharedUiState
        router: page.appRouter
        settings: AppSettings
    }
    VolumeTimeModel {
        id: time
        services: page.services
    }
    // The header's more button: the current song's action sheet. The sheet's
    // timer and speed cells open the page's own dialogs over it (the timer
    // first offers to cancel a running one).
    SongActionSheetOpener {
        id: sheetOpener
        services: page.services
        dialogs: AppServices.pageShell.songListDialogs
        router: page.appRouter
        uiState: SharedUiState
        onSheetWanted: AppServices.pageShell.panels.showAppDialog(songSheet)
    }
    Connections {
        target: sheetOpener.sheet
        function onCloseWanted() { AppServices.pageShell.panels.closeTopRoute() }
        function onTimerWanted() { sleepRequest.open() }
        function onSpeedWanted() { AppServices.pageShell.panels.showAppDialog(speedDialog) }
    }
    Component {
        id: songSheet
        SongActionSheet { model: sheetOpener.sheet }
    }
    Component {
        id: speedDialog
        PlaybackSpeedDialog { speed: PlaybackSpeedModel { services: page.services } }
    }
    SleepTimerRequest { id: sleepRequest }

    // Clicks and the wheel stay on the page.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: (wheel) => wheel.accepted = true }
    Rectangle { anchors.fill: parent; color: Theme.colors.scrim }
    BackgroundImageLayer {
        anchors.fill: parent
        switcher: controller.background
    }
    Rectangle {
        anchors.fill: parent
        color: Theme.colors.surface
        opacity: 0.45
    }
    NowPlayingContent {
        anchors.fill: parent
        controller: controller
        bar: bar
        time: time
        queuePanel: Component { PlayQueuePanel { queue: PlayQueueModel { services: page.services; settings: AppSettings } } }
        speedDialog: speedDialog
        sheetOpener: sheetOpener
        lyricsPage: Component {
            LyricView {
                services: page.services
                main: AppServices.pageShell.nowPlaying.currentLyric
                translation: AppServices.pageShell.nowPlaying.currentLyricTranslation
                onTapped: controller.setLyricsOnly(controller.lyricsOnly)
                onSwitchLyricsRequested: lyrics.searchLyrics(AppServices.router)
            }
        }
    }
    NowPlayingTabBar {
        id: tabBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors.rightMargin: 48
        landscape: AppServices.pageShell.layout.landscape
        outputPicker: page.outputPicker
        volumeHolder: page.volumeHolder
        tabCount: controller.tabCount
        currentIndex: controller.tabIndex
        onCurrentIndexChanged: controller.tabIndex = currentIndex
    }
    // A tab click replaces the bar's binding; the controller's own moves follow here.
    Connections {
        target: controller
        function onTabsChanged() { tabBar.currentIndex = controller.tabIndex }
    }
    TooltipIcon {
        objectName: "miniWindowTooltip"
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 4 + (tabBar.height - 8 - height) / 2
        message: L10n.texts.npMiniWindow
        AppIconButton {
            objectName: "miniWindowButton"
            iconName: "picture_in_picture_alt"
            iconSize: 18
            boxSize: 40
            Accessible.name: L10n.texts.npMiniWindow
            onClicked: page.miniWindowRequested()
        }
    }
}
