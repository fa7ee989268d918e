import QtQuick
import QtQuick.Controls
import Vantelo

// The bar of a song list in multi-select mode: the actions for the selected
// songs as a row of chips that scrolls sideways, and at the end a button that
// leaves the mode and stays in view however many chips there are.
Item {
    id: bar
    objectName: "selectionActionBar"
    default property alias actions: chips.data
    signal done()

    implicitHeight: Math.max(chips.implicitHeight, doneButton.implicitHeight)

    Flickable {
        id: scroller
        objectName: "selectionActions"
        anchors { left: parent.left; leftMargin: 8; right: doneButton.left; top: parent.top; bottom: parent.bottom }
        clip: true
        contentWidth: chips.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.horizontal: AppScrollBar { policy: ScrollBar.AsNeeded }
        // One run that scrolls sideways rather than wrapping.
        Row {
            id: chips
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
        }
    }

    ToolButton {
        id: doneButton
        objectName: "selectionDoneButton"
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        icon.source: "image://icon/close/" + String(color).slice(1)
        icon.color: color
        readonly property color color: Theme.dark ? "white" : "black"
        ToolTip.visible: hovered
        ToolTip.text: L10n.texts.done ?? ""
        Accessible.name: ToolTip.text
        Accessible.onPressAction: clicked()
        onClicked: bar.done()
    }
}
