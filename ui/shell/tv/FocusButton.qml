import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vantelo

// The button of the television screens: light content on a dark translucent
// chip that turns white with black content while it has the focus, so the
// focused control reads from a distance. Without `text` it is an icon button.
Button {
    id: button
    objectName: "focusButton"
    property string iconName
    property int iconSize: 18
    property bool compact: false
    // The chip is as wide as its content.
    property bool shrink: false
    property bool selected: false
    property color restColor: Theme.focusChipRest
    signal longPressed()

    readonly property bool iconOnly: text === ""
    readonly property color contentColor: activeFocus ? "black" : "white"

    focusPolicy: Qt.StrongFocus
    flat: iconOnly
    Material.elevation: 0
    Material.foreground: contentColor
    padding: iconOnly && compact ? 4 : 8
    horizontalPadding: iconOnly ? padding : (compact ? 8 : 12)
    implicitWidth: iconOnly ? implicitContentWidth + leftPadding + rightPadding
                            : Math.max(implicitContentWidth + leftPadding + rightPadding, 48)
    implicitHeight: iconOnly ? implicitContentHeight + topPadding + bottomPadding : 36
    Accessible.name: iconOnly ? ToolTip.text : text
    Accessible.onPressAction: clicked()
    ToolTip.visible: iconOnly && hovered && ToolTip.text !== ""
    onPressAndHold: longPressed()
    // The remote's confirm key presses the focused button.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select) {
            clicked()
            event.accepted = true
        }
    }

    background: Rectangle {
        objectName: "focusButtonBackground"
        radius: button.iconOnly ? width / 2 : Theme.chipRadius
        color: button.iconOnly ? (button.activeFocus || button.hovered ? Qt.rgba(1, 1, 1, button.activeFocus ? 1 : 0.2)
                                                                        : "transparent")
             : button.activeFocus ? Theme.focusChipFocused
             : button.selected ? Theme.focusChipSelected
             : !button.hovered && !button.pressed ? button.restColor
             : button.Material.buttonColor
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        RowLayout {
            id: row
            spacing: button.iconName !== "" && !button.iconOnly ? 4 : 0
            anchors.verticalCenter: parent.verticalCenter
            anchors.horizontalCenter: button.shrink || button.iconOnly ? parent.horizontalCenter : undefined
            anchors.left: button.shrink || button.iconOnly ? undefined : parent.left
            Icon {
                objectName: "focusButtonIcon"
                visible: button.iconName !== ""
                name: button.iconName
                size: button.iconSize
                color: button.contentColor
            }
            Label {
                objectName: "focusButtonLabel"
                visible: !button.iconOnly
                text: button.text
                color: button.contentColor
                elide: Text.ElideRight
                Layout.fillWidth: !button.shrink
            }
        }
    }
}
