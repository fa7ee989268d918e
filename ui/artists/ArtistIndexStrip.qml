import QtQuick
import QtQuick.Controls
import Vantelo

// The alphabet index along a list's right edge: one pressable letter per
// letter of the list. Pressing or dragging over the strip chooses the letter
// under the pointer (`letterChosen` with its place in `letters` and the
// pointer's height in the strip's parent); letting go ends the choice.
Item {
    id: strip

    property var letters: []
    readonly property real letterHeight: letters.length > 0 ? Math.min(20, height / letters.length) : 20

    signal letterChosen(int letterIndex, real y)
    signal released()

    width: letters.length > 0 ? 24 : 0
    Accessible.role: Accessible.List
    Accessible.name: L10n.texts.artistsIndex

    Column {
        id: column
        anchors.centerIn: parent

        Repeater {
            model: strip.letters
            delegate: AbstractButton {
                required property int index
                required property string modelData
                objectName: "artistsIndexLetter"
                width: strip.width
                height: strip.letterHeight
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.Button
                Accessible.name: modelData
                Accessible.onPressAction: strip.letterChosen(index, mapToItem(strip.parent, 0, height / 2).y)
                contentItem: Label {
                    text: modelData
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Theme.fontSmall
                    color: Theme.colors.primary
                }
            }
        }
    }

    MouseArea {
        anchors.fill: column
        function choose(mouseY) {
            const letterIndex = Math.floor(mouseY / strip.letterHeight)
            if (letterIndex >= 0 && letterIndex < strip.letters.length)
                strip.letterChosen(letterIndex, mapToItem(strip.parent, 0, mouseY).y)
        }
        onPressed: mouse => choose(mouse.y)
        onPositionChanged: mouse => { if (pressed) choose(mouse.y) }
        onReleased: strip.released()
        onCanceled: strip.released()
    }
}
