import QtQuick
import QtQuick.Controls
import Vantelo

// Shows `message` as a tooltip while the pointer rests over the control it
// wraps (an icon-only button). Clicks and keys still reach the control; give
// it the same text as its accessible name.
Item {
    id: wrapper
    property string message
    property int delay: 500
    default property alias content: holder.data
    // The pointer rests over the control and there is something to say.
    readonly property bool showing: hover.hovered && message !== ""

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    HoverHandler { id: hover }
    ToolTip.visible: showing
    ToolTip.text: message
    ToolTip.delay: delay
}
