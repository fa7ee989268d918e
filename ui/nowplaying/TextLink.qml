import QtQuick
import QtQuick.Controls
import Vantelo

// A text that acts when pressed (mouse, Return, Enter or Space, or the
// accessibility press action), with the click cursor over it.
AbstractButton {
    id: link
    property color color: Theme.colors.onSurface
    property int pixelSize: Theme.fontSmall

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    contentItem: Label {
        id: label
        text: link.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: link.pixelSize
        font.underline: link.visualFocus || link.hovered
        color: link.color
    }
    background: null
}
