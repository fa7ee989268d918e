import QtQuick
import QtQuick.Layouts
import Vantelo

// Previous, play/pause and next, evenly spaced. For long audio the side
// buttons seek on a press and skip on a long press; otherwise the other way round.
RowLayout {
    id: buttons
    required property ControlBarModel bar
    property bool longAudio: false
    readonly property bool playing: AppServices.pageShell.playing.playing
    readonly property color iconColor: Theme.colors.onSurface
    spacing: 0

    Item { Layout.fillWidth: true }
    AppIconButton {
        objectName: "previousButton"
        iconName: buttons.longAudio ? buttons.bar.rewindIcon : "skip_previous"
        iconSize: 24
        boxSize: 24 + 12
        color: buttons.iconColor
        text: buttons.longAudio ? L10n.texts.npRewind : L10n.texts.npPrevious
        onClicked: buttons.bar.skipOrSeek(false, buttons.longAudio)
        onPressAndHold: buttons.bar.skipOrSeek(false, !buttons.longAudio)
    }
    Item { Layout.fillWidth: true }
    AppIconButton {
        objectName: "playPauseButton"
        iconName: buttons.playing ? "pause" : "play_arrow"
        iconSize: 42
        boxSize: 42 + 16
        color: Theme.colors.primary
        text: buttons.playing ? L10n.texts.npPause : L10n.texts.npPlay
        onClicked: buttons.bar.togglePlayPause()
    }
    Item { Layout.fillWidth: true }
    AppIconButton {
        objectName: "nextButton"
        iconName: buttons.longAudio ? "forward_30" : "skip_next"
        iconSize: 24
        boxSize: 24 + 12
        color: buttons.iconColor
        text: buttons.longAudio ? L10n.texts.npForward30 : L10n.texts.npNext
        onClicked: buttons.bar.skipOrSeek(true, buttons.longAudio)
        onPressAndHold: buttons.bar.skipOrSeek(true, !buttons.longAudio)
    }
    Item { Layout.fillWidth: true }
}
