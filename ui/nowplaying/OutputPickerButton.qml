import QtQuick
import QtQuick.Controls
import Vantelo

// The sound-output button of the now-playing controls: a speaker while this
// computer plays, a cast sign while a renderer does. It searches for outputs
// and opens the picker, or closes the panel that is open.
ToolButton {
    id: button
    objectName: "outputPickerButton"
    required property OutputPickerModel picker

    icon.source: "image://icon/" + picker.buttonIcon + "/" + String(Theme.colors.onSurface).slice(1)
    icon.width: 18
    icon.height: 18
    icon.color: Theme.colors.onSurface
    ToolTip.visible: hovered
    ToolTip.text: "DLNA"
    Accessible.name: "DLNA"
    Accessible.onPressAction: clicked()
    onClicked: picker.open(AppServices.pageShell.panels, dialogComponent)

    Component {
        id: dialogComponent
        OutputPickerDialog { picker: button.picker }
    }
}
