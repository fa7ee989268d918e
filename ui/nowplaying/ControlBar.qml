import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The strip under the pages that shows the current song and drives playback:
// cover button, info area (the info strip, or the title column with the
// playback buttons while the pointer is over it), volume and time, like,
// play mode and queue, with the seekable progress line along its top edge.
// In the main window a song list's multi-select bar takes its place while one
// is set (cross-fading over 200 ms).
Item {
    id: root
    objectName: "controlBar"
    required property ControlBarModel bar
    required property VolumeTimeModel volumeTime
    required property NowPlayingInfoModel info
    property bool mainWindow: true

    readonly property var overrideBar: mainWindow && SharedUiState ? SharedUiState.multiSelectBar : null
    readonly property bool overrideShown: overrideBar !== null && overrideBar !== undefined
    property bool hovering: false
    property color barColor: bar.barColor
    Behavior on barColor { ColorAnimation { duration: 500 } }

    implicitHeight: 3 + 64

    // Pages scroll under the bar. In the main frame the window's own surface
    // stands in for the translucent window material, so rows passing beneath
    // never run into the bar's text; the mini window tints it with the cover.
    Rectangle {
        objectName: "barBackground"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 64
        color: root.mainWindow ? Theme.colors.surface
             : Qt.hsla(root.barColor.hslHue, root.barColor.hslSaturation, Theme.dark ? 0.1 : 0.9, 0.75)
    }

    Item {
        id: box
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        height: 64

        RowLayout {
            id: own
            objectName: "controlBarOwn"
            anchors.fill: parent
            anchors.topMargin: 2
            spacing: 0
            opacity: root.overrideShown ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 200 } }

            CoverButton {
                source: root.bar.cover
                pageShown: SharedUiState ? SharedUiState.nowPlayingPanelShown : false
                onClicked: root.bar.toggleNowPlaying()
            }
            Item { implicitWidth: 8 }
            Item {
                id: infoArea
                objectName: "barInfoArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                // The playback buttons show while the pointer is over the area,
                // and while the keyboard is in it: Tab reaches the area first,
                // then the buttons it brings up.
                readonly property bool keyboardInside: {
                    for (let item = root.Window.activeFocusItem; item; item = item.parent) {
                        if (item === infoArea)
                            return true
                    }
                    return false
                }
                readonly property bool controlsShown: root.hovering || keyboardInside
                activeFocusOnTab: true
                Accessible.role: Accessible.Grouping
                Accessible.name: L10n.texts.npPlaybackControls
                HoverHandler { onHoveredChanged: root.hovering = hovered }
                TapHandler { onTapped: root.hovering = true }

                NowPlayingInfo {
                    anchors.fill: parent
                    visible: !infoArea.controlsShown && !root.bar.soundDeviceMissing
                    info: root.info
                }
                Label {
                    objectName: "barNoSoundDevice"
                    anchors.fill: parent
                    visible: !infoArea.controlsShown && root.bar.soundDeviceMissing
                    text: L10n.texts.noSoundDevice
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: Theme.colors.error
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                RowLayout {
                    objectName: "barTitleRow"
                    anchors.fill: parent
                    visible: infoArea.controlsShown
                    spacing: 0
                    BarTitleColumn {
                        Layout.fillWidth: true
                        bar: root.bar
                    }
                    PlaybackButtons {
                        objectName: "barPlaybackButtons"
                        Layout.preferredWidth: 170
                        Layout.maximumWidth: 170
                        bar: root.bar
                    }
                }
            }
            VolumeTimeCluster { model: root.volumeTime }
            AppIconButton {
                objectName: "likeButton"
                readonly property bool starred: AppServices.pageShell.nowPlaying.currentStarred
                boxSize: 40
                iconName: starred ? "favorite" : "favorite_border"
                color: starred ? Theme.likedColor : Theme.colors.onSurface
                text: L10n.texts.npLike
                onClicked: root.bar.toggleStar(starred)
            }
            AppIconButton {
                objectName: "playModeButton"
                boxSize: 40
                iconName: root.bar.playModeIcon
                text: root.bar.playModeLabel
                onClicked: root.bar.switchPlayMode()
            }
            AppIconButton {
                objectName: "queueButton"
                boxSize: 40
                iconName: "queue_music"
                text: L10n.texts.npPlayQueue
                onClicked: if (!root.bar.queueEmpty) AppServices.pageShell.panels.showAppDialog(queuePanel)
            }
        }

        Item {
            id: overrideHolder
            objectName: "controlBarOverride"
            anchors.fill: parent
            opacity: root.overrideShown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
    }
    onOverrideBarChanged: {
        if (overrideBar) {
            overrideBar.parent = overrideHolder
            overrideBar.anchors.fill = overrideHolder
        }
    }

    Component {
        id: queuePanel
        PlayQueuePanel {
            queue: PlayQueueModel { services: root.bar.services; settings: AppSettings }
        }
    }

    // A static line while the multi-select bar shows and for radio; else the seekable progress.
    Rectangle {
        objectName: "barStaticLine"
        visible: root.overrideShown || root.bar.radio
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 2 }
        height: 2
        color: Qt.rgba(root.barColor.r, root.barColor.g, root.barColor.b, 0.1)
    }
    Slider {
        id: progress
        objectName: "barProgress"
        visible: !root.overrideShown && !root.bar.radio
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 8
        padding: 0
        from: 0
        to: Math.max(1, root.bar.duration)
        value: root.bar.position
        focusPolicy: Qt.StrongFocus
        Accessible.name: L10n.texts.npProgress
        onMoved: if (!pressed) root.bar.seekTo(value)
        onPressedChanged: if (!pressed) root.bar.seekTo(value)
        background: Item {
            y: 2
            width: progress.availableWidth
            height: 2
            Rectangle { anchors.fill: parent; radius: 1; color: Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.12) }
            Rectangle {
                width: parent.width * Math.min(1, root.bar.buffered / progress.to)
                height: 2
                radius: 1
                color: Qt.hsla(root.barColor.hslHue, root.barColor.hslSaturation, 0.8, 0.5)
            }
            Rectangle {
                width: progress.visualPosition * parent.width
                height: 2
                radius: 1
                color: Qt.hsla(root.barColor.hslHue, root.barColor.hslSaturation, 0.6, 1)
            }
        }
        handle: Rectangle {
            x: progress.visualPosition * (progress.availableWidth - width)
            y: 3 - height / 2
            width: 8
            height: 8
            radius: 4
            visible: progress.hovered || progress.pressed || progress.visualFocus
            color: Theme.dark ? Qt.hsla(root.barColor.hslHue, root.barColor.hslSaturation, 0.8, 0.8) : root.barColor
        }
    }
}
