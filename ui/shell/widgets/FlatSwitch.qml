import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A switch whose knob is drawn without the style's shadow. The shadow is a
// shader effect, which the software scene (no GPU, as under Xvfb) cannot draw:
// the knob vanished with it, leaving on and off told apart by colour alone.
Switch {
    Component.onCompleted: indicator.Material.elevation = 0
}
