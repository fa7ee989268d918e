import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// One tickable row of the data page: an icon, a title, an optional detail
// line and a check box. `toggledTo` reports the user's tick.
CheckDelegate {
    id: row
    property string iconName
    property string detail
    signal toggledTo(bool ticked)

    Accessible.name: text
    Accessible.onPressAction: {
        toggle()
        toggledTo(checked)
    }
    onToggled: toggledTo(checked)

    contentItem: RowLayout {
        spacing: Theme.spacing
        Icon {
            name: row.iconName
            size: 30
            color: Theme.colors.onSurface
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.text
                elide: Text.ElideRight
                color: Theme.colors.onSurface
            }
            Label {
                Layout.fillWidth: true
                visible: row.detail !== ""
                text: row.detail
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSmall
                color: Theme.mutedText
            }
        }
        Item { Layout.preferredWidth: row.indicator ? row.indicator.width : 0 }
    }
}
