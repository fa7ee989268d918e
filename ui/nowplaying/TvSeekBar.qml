import QtQuick
import QtQuick.Controls
import Vantelo

// The television seek bar: left and right step the shown position by 2 s,
// the confirm key seeks there (and plays when paused); dragging seeks too.
// It lights up while it has the focus.
Slider {
    id: seek
    objectName: "tvSeekBar"
    required property TvNowPlayingModel model
    // A drag or click let go at this position (milliseconds).
    signal dropped(real position)
    property real highlight: activeFocus ? 1 : 0
    Behavior on highlight { NumberAnimation { duration: 200 } }

    from: 0
    to: Math.max(1, model.duration)
    value: model.seekPosition
    padding: 0
    implicitHeight: 24
    focusPolicy: Qt.StrongFocus
    Accessible.name: L10n.texts.npProgress
    onPressedChanged: if (!pressed) dropped(value)

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Left || event.key === Qt.Key_Right)
            seek.model.stepSeek(event.key === Qt.Key_Right)
        else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select)
            seek.model.confirmSeek()
        else
            return
        event.accepted = true
    }

    background: Rectangle {
        y: (seek.height - height) / 2
        width: seek.availableWidth
        height: 4 + 2 * seek.highlight
        radius: height / 2
        color: "#33FFFFFF"
        Rectangle {
            width: seek.visualPosition * parent.width
            height: parent.height
            radius: parent.radius
            color: Qt.rgba(1, 1, 1, 0.6 + 0.4 * seek.highlight)
        }
    }
    handle: Rectangle {
        x: seek.visualPosition * (seek.availableWidth - width)
        y: (seek.height - height) / 2
        width: 8 + 6 * seek.highlight
        height: width
        radius: width / 2
        color: "white"
    }
}
