import QtQuick
import QtQuick.Layouts
import Vantelo

// Previous, play/pause and next in a small row; the play/pause icon follows
// `AppServices.pageShell.playing`, wherever playback was changed.
RowLayout {
    id: controls
    objectName: "compactPlaybackControls"
    required property ControlBarModel bar
    readonly property bool playing: AppServices.pageShell.playing.playing
    spacing: 0

    AppIconButton {
        objectName: "compactPrevious"
        iconName: "skip_previous"
        iconSize: 22
        text: L10n.texts.npPrevious
        onClicked: controls.bar.skipOrSeek(false, false)
    }
    AppIconButton {
        objectName: "compactPlayPause"
        iconName: controls.playing ? "pause" : "play_arrow"
        iconSize: 22
        text: controls.playing ? L10n.texts.npPause : L10n.texts.npPlay
        onClicked: controls.bar.togglePlayPause()
    }
    AppIconButton {
        objectName: "compactNext"
        iconName: "skip_next"
        iconSize: 22
        text: L10n.texts.npNext
        onClicked: controls.bar.skipOrSeek(true, false)
    }
    Item { Layout.fillWidth: true }
}
