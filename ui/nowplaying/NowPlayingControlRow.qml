import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// Play mode, previous, play/pause, next and queue, spread over the width;
// play mode and queue only when wider than 252 pixels. For long audio the
// side buttons seek on a press and skip on a long press, otherwise the other
// way round; skipping needs a queue, so an empty one dims them.
Item {
    id: row
    objectName: "nowPlayingControlRow"
    required property ControlBarModel bar
    property Component queuePanel: null
    readonly property bool wide: width - 32 > 252
    readonly property bool canSkip: !bar.queueEmpty
    readonly property color iconColor: Theme.colors.onSurface
    implicitHeight: 56 + 60

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 30
        anchors.bottomMargin: 30
        spacing: 0

        Item { Layout.fillWidth: true; visible: row.wide }
        AppIconButton {
            objectName: "pagePlayModeButton"
            visible: row.wide
            iconName: row.bar.playModeIcon
            iconSize: 30
            boxSize: 40
            color: Qt.rgba(row.iconColor.r, row.iconColor.g, row.iconColor.b, 0.9)
            text: row.bar.playModeLabel
            onClicked: row.bar.switchPlayMode()
        }
        Item { Layout.fillWidth: true }
        AppIconButton {
            objectName: "pagePreviousButton"
            iconName: row.bar.longAudio ? row.bar.rewindIcon : "skip_previous"
            iconSize: 30
            boxSize: 38
            color: row.iconColor
            opacity: row.bar.longAudio || row.canSkip ? (pressed ? 0.4 : 1) : 0.38
            text: row.bar.longAudio ? L10n.texts.npRewind : L10n.texts.npPrevious
            onClicked: if (row.bar.longAudio || row.canSkip) row.bar.skipOrSeek(false, row.bar.longAudio)
            onPressAndHold: if (!row.bar.longAudio || row.canSkip) row.bar.skipOrSeek(false, !row.bar.longAudio)
        }
        Item { Layout.fillWidth: true }
        CircularPlayButton { bar: row.bar }
        Item { Layout.fillWidth: true }
        AppIconButton {
            objectName: "pageNextButton"
            iconName: row.bar.longAudio ? "forward_30" : "skip_next"
            iconSize: 30
            boxSize: 38
            color: row.iconColor
            opacity: row.bar.longAudio || row.canSkip ? (pressed ? 0.4 : 1) : 0.38
            text: row.bar.longAudio ? L10n.texts.npForward30 : L10n.texts.npNext
            onClicked: if (row.bar.longAudio || row.canSkip) row.bar.skipOrSeek(true, row.bar.longAudio)
            onPressAndHold: if (!row.bar.longAudio || row.canSkip) row.bar.skipOrSeek(true, !row.bar.longAudio)
        }
        Item { Layout.fillWidth: true }
        AppIconButton {
            objectName: "pageQueueButton"
            visible: row.wide
            iconName: "queue_music"
            iconSize: 30
            boxSize: 40
            color: Qt.rgba(row.iconColor.r, row.iconColor.g, row.iconColor.b, 0.9)
            text: L10n.texts.npPlayQueue
            onClicked: if (row.queuePanel) AppServices.pageShell.panels.showAppDialog(row.queuePanel)
        }
        Item { Layout.fillWidth: true; visible: row.wide }
    }
}
