import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The now-playing page on a television, driven by arrow keys and the confirm
// key: the song card beside its lyrics, the similar songs or the play queue,
// above the control panel (play mode and favourite, the seek bar, the
// transport row with the status chip and the two view toggles). After 15 s
// without a key on the main view the panel slides away and only the time
// and a thin progress line stay. The route shows it on its own; the
// television main frame embeds it as its "Playing" tab.
FocusScope {
    id: page
    objectName: "tvNowPlayingPage"
    property var route: ({})
    property string title: route.title ?? ""
    property bool embedded: false
    property bool active: true
    property real topInset: 0
    // The main frame's navigation holds the page awake (its tab row or a panel has the keys).
    property bool navigationBlocks: false
    property NowPlayingServices services: AppServices.nowPlayingServices
    property var wakeLock: AppServices.screenWakeLock
    property var covers: AppServices.coverServices
    property var appRouter: AppServices.router
    readonly property alias model: tv
    signal idleChanged(bool idle)
    signal back()

    TvNowPlayingModel {
        id: tv
        services: page.services
        wakeLock: page.wakeLock
        active: page.active
        navigationBlocks: page.navigationBlocks
        visible: page.visible && page.width > 0 && page.height > 0
        onIdleChanged: (idle) => {
            playPause.forceActiveFocus()
            page.idleChanged(idle)
        }
    }
    ControlBarModel {
        id: bar
        services: page.services
        uiState: SharedUiState
        router: page.appRouter
        settings: AppSettings
    }
    // A page of its own takes the keys at once; the main frame gives its tab the focus itself.
    Component.onCompleted: if (!embedded) forceActiveFocus()
    Component.onDestruction: if (SharedUiState) SharedUiState.nowPlayingPanelShown = false

    // On its own the page is dark in both themes, as the television frame is.
    Rectangle {
        anchors.fill: parent
        visible: !page.embedded
        color: Theme.colors.scrim
    }

    // Keys the focused control left: arrows between the panel rows, the
    // remote's back key when embedded; every released key restarts the idle wait.
    Keys.onReleased: (event) => {
        tv.keyReleased()
        if (event.key === Qt.Key_Back && page.embedded) {
            page.back()
            event.accepted = true
        }
    }

    Item {
        id: sliding
        width: parent.width
        height: parent.height
        y: tv.idle ? panel.height : 0
        Behavior on y { NumberAnimation { duration: 200 } }

        // A scope of its own, so that switching views leaves the focus on the toggle.
        FocusScope {
            id: viewScope
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: panel.top }
            anchors.topMargin: tv.idle ? 0 : Math.max(0, page.topInset - 8)
            focus: true
        StackLayout {
            id: views
            objectName: "tvNowPlayingViews"
            anchors.fill: parent
            currentIndex: tv.view
            opacity: panel.height > 0 ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }

            // Two equal halves: the card (padding 20) and the lyrics.
            Item {
                SongCard {
                    id: card
                    x: 20
                    y: 20
                    width: parent.width / 2 - 40
                    height: parent.height - 40
                    focus: tv.view === 0
                    playing: tv.playing
                    textColor: "white"
                    secondaryColor: "#B3FFFFFF"
                    song: SongCardModel {
                        services: page.services
                        covers: page.covers
                        router: page.appRouter
                        uiState: SharedUiState
                        replaceRoute: !page.embedded
                    }
                    coverTap: () => bar.togglePlayPause()
                    onKeyLeft: (key) => { if (key === Qt.Key_Down) playMode.forceActiveFocus() }
                }
                LyricView {
                    objectName: "tvLyricView"
                    x: parent.width / 2
                    width: parent.width / 2
                    height: parent.height
                    services: page.services
                    main: AppServices.pageShell.nowPlaying.currentLyric
                    translation: AppServices.pageShell.nowPlaying.currentLyricTranslation
                    textColor: "white"
                }
            }
            TvSimilarSongsRow {
                id: similar
                focus: tv.view === 1
                onOtherKey: (event) => {
                    if (event.key === Qt.Key_Down) {
                        playMode.forceActiveFocus()
                        event.accepted = true
                    }
                }
            }
            TvQueueList {
                id: queueList
                services: page.services
                covers: page.covers
                embedded: page.embedded
                playing: tv.playing
                focus: tv.view === 2
                onLeaveDown: playMode.forceActiveFocus()
            }
        }
        }

        ColumnLayout {
            id: panel
            objectName: "tvControlPanel"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            anchors.margins: 24
            spacing: 8

            RowLayout {
                spacing: 8
                FocusButton {
                    id: playMode
                    objectName: "tvPlayModeButton"
                    iconName: bar.playModeIcon
                    ToolTip.text: bar.playModeLabel
                    KeyNavigation.right: favourite
                    KeyNavigation.down: seekBar
                    KeyNavigation.up: viewScope
                    onClicked: bar.switchPlayMode()
                }
                FocusButton {
                    id: favourite
                    objectName: "tvFavouriteButton"
                    readonly property bool starred: AppServices.pageShell.nowPlaying.currentStarred
                    iconName: starred ? "favorite" : "favorite_border"
                    ToolTip.text: L10n.texts.npLike
                    KeyNavigation.left: playMode
                    KeyNavigation.down: seekBar
                    KeyNavigation.up: viewScope
                    onClicked: bar.toggleStarQuietly()
                }
            }

            TvSeekBar {
                id: seekBar
                Layout.fillWidth: true
                model: tv
                onDropped: (position) => bar.seekTo(position)
                KeyNavigation.up: playMode
                KeyNavigation.down: playPause
            }

            RowLayout {
                spacing: 8
                FocusButton {
                    id: previous
                    objectName: "tvPreviousButton"
                    iconName: "skip_previous"
                    ToolTip.text: L10n.texts.npPrevious
                    KeyNavigation.right: playPause
                    KeyNavigation.up: seekBar
                    onClicked: bar.skipOrSeek(false, false)
                }
                FocusButton {
                    id: playPause
                    objectName: "tvPlayPauseButton"
                    iconName: tv.playing ? "pause" : "play_arrow"
                    ToolTip.text: tv.playing ? L10n.texts.npPause : L10n.texts.npPlay
                    KeyNavigation.left: previous
                    KeyNavigation.right: next
                    KeyNavigation.up: seekBar
                    onClicked: bar.togglePlayPause()
                }
                FocusButton {
                    id: next
                    objectName: "tvNextButton"
                    iconName: "skip_next"
                    ToolTip.text: L10n.texts.npNext
                    KeyNavigation.left: playPause
                    KeyNavigation.right: similarToggle
                    KeyNavigation.up: seekBar
                    onClicked: bar.skipOrSeek(true, false)
                }
                Item {
                    Layout.fillWidth: true
                    implicitHeight: chip.implicitHeight
                    RowLayout {
                        id: chip
                        objectName: "tvStatusChip"
                        visible: tv.statusText !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Icon { name: "bedtime"; size: 16; color: "white" }
                        Label {
                            text: tv.statusText
                            textFormat: Text.PlainText
                            color: "white"
                            Accessible.name: text
                        }
                    }
                }
                FocusButton {
                    id: similarToggle
                    objectName: "tvSimilarSongsToggle"
                    text: L10n.texts.npSimilarSongs
                    compact: true
                    selected: tv.view === 1
                    KeyNavigation.left: next
                    KeyNavigation.right: queueToggle
                    KeyNavigation.up: seekBar
                    onClicked: tv.toggleSimilarSongs()
                }
                FocusButton {
                    id: queueToggle
                    objectName: "tvPlayQueueToggle"
                    text: L10n.texts.npPlayQueue
                    compact: true
                    selected: tv.view === 2
                    KeyNavigation.left: similarToggle
                    KeyNavigation.up: seekBar
                    onClicked: tv.togglePlayQueue()
                }
            }
        }
    }

    // While idle: the time and a thin progress line along the bottom edge.
    Item {
        id: idleLayer
        objectName: "tvIdleLayer"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 64
        opacity: tv.idle ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Row {
            anchors { left: parent.left; leftMargin: 24; bottom: line.top; bottomMargin: 8 }
            Label {
                objectName: "tvIdleTime"
                text: tv.positionText + "/"
                color: "white"
                font.pixelSize: Theme.fontTitle
            }
            Label {
                text: tv.durationText
                color: "#B3FFFFFF"
                font.pixelSize: Theme.fontTitle
            }
        }
        Rectangle {
            id: line
            anchors { left: parent.left; bottom: parent.bottom }
            height: 4
            width: parent.width * tv.progress
            color: "white"
            Behavior on width { NumberAnimation { duration: 200 } }
        }
    }
}
