import QtQuick
import QtQuick.Controls
import Vantelo

// The round play/pause button of the now-playing page's control row.
AbstractButton {
    id: button
    objectName: "circularPlayButton"
    required property ControlBarModel bar
    readonly property bool playing: AppServices.pageShell.playing.playing
    implicitWidth: 56
    implicitHeight: 56
    focusPolicy: Qt.StrongFocus
    text: playing ? L10n.texts.npPause : L10n.texts.npPlay
    opacity: pressed ? 0.6 : 1
    ToolTip.visible: hovered && text !== ""
    ToolTip.text: text
    ToolTip.delay: 500
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: bar.togglePlayPause()

    background: Rectangle {
        radius: width / 2
        color: button.visualFocus ? Theme.colors.surfaceContainerHighest : "transparent"
        border.width: 2
        border.color: Theme.dark ? Theme.colors.outline : Theme.colors.outlineVariant
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: button.playing ? "pause" : "play_arrow"
            size: 40
            color: Theme.colors.onSurface
        }
    }
}
