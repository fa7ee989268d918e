import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// A menu item that shows its action's key at the right edge.
MenuItem {
    id: item
    property string keyText: action ? action.shortcut ?? "" : ""
    Accessible.name: text
    contentItem: RowLayout {
        spacing: Theme.spacing * 2
        Label {
            Layout.fillWidth: true
            text: item.text
            font: item.font
            color: item.enabled ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
        }
        Label {
            objectName: "menuItemKey"
            visible: text !== ""
            text: item.keyText
            font: item.font
            color: Theme.colors.onSurfaceVariant
        }
    }
}
