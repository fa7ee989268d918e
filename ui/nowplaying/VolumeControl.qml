import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The volume of the now-playing screens: a mute button and a 56-pixel slider
// over 0 to 100. `moved` reports each value while sliding, `released` the
// value where the slider stopped, `muteToggled` the wanted mute.
RowLayout {
    id: control
    property real volume: 1
    property bool muted: false
    property string iconName: "volume_up"
    signal moved(real value)
    signal released(real value)
    signal muteToggled(bool muted)
    spacing: 0

    AppIconButton {
        objectName: "muteButton"
        iconName: control.iconName
        color: Theme.colors.onSurfaceVariant
        text: L10n.texts.npMute
        onClicked: control.muteToggled(!control.muted)
    }
    Slider {
        id: slider
        objectName: "volumeSlider"
        Layout.preferredWidth: 56
        from: 0
        to: 100
        stepSize: 1
        value: Math.max(0, Math.min(100, control.volume * 100))
        Accessible.name: L10n.texts.npVolume
        onMoved: {
            control.moved(value / 100)
            // Keys move without a press: each step is a release of its own.
            if (!pressed)
                control.released(value / 100)
        }
        onPressedChanged: if (!pressed) control.released(value / 100)
    }
}
