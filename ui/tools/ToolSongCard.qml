import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// A card of the song tools: the song's title and album, when it was added,
// then the card's own rows (reasons, path box, buttons). A plain item, not a
// Pane: a control reads as its own class (a panel) to a screen reader
// whatever role it names, and a card is an item of its list.
Item {
    id: card
    property string title
    property string time
    property bool current: false
    default property alias rows: column.data
    readonly property real padding: Theme.spacingLarge * 0.75
    implicitWidth: column.implicitWidth + 2 * padding
    implicitHeight: column.implicitHeight + 2 * padding
    Accessible.role: Accessible.ListItem

    Rectangle {
        anchors.fill: parent
        radius: Theme.cardRadius
        color: Theme.colors.surfaceContainerLow
        border.width: card.current ? 2 : 0
        border.color: Theme.colors.primary
    }

    ColumnLayout {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: Theme.spacingSmall
        Label {
            objectName: "toolCardTitle"
            Layout.fillWidth: true
            text: card.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.colors.onSurface
            font.pixelSize: Theme.fontBody
            font.bold: true
        }
        RowLayout {
            visible: card.time !== ""
            spacing: Theme.spacingSmall
            Icon {
                name: "timer"
                size: Theme.iconSmall
                color: Theme.colors.onSurfaceVariant
            }
            Label {
                objectName: "toolCardTime"
                text: card.time
                color: Theme.colors.onSurfaceVariant
                font.pixelSize: Theme.fontSmall
            }
        }
    }
}
