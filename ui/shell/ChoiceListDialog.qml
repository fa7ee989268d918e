import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// A titled list of choices in a sheet; reports the index of the row tapped
// and leaves closing to the caller. Each item: { label, enabled (default
// true), checked (the choice in force), icon (leading icon name) }.
DialogFrame {
    id: dialog
    objectName: "choiceListDialog"
    property string dialogTitle
    property var items: []
    signal selected(int index)

    readonly property color dimColor: Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g,
                                               Theme.colors.onSurface.b, 0.5)
    showHandle: true
    requestedHeight: landscape ? -1 : DialogMetrics.choiceListFrameHeight(items.length, windowHeight)
    accessibleName: dialogTitle

    title: Label {
        leftPadding: 16
        text: dialog.dialogTitle
        font.bold: true
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.colors.onSurface
        Accessible.name: text
    }

    body: ListView {
        id: list
        objectName: "choiceList"
        clip: true
        interactive: DialogMetrics.choiceListScrolls(dialog.items.length, dialog.windowHeight)
        model: dialog.items
        highlightMoveDuration: 0
        keyNavigationEnabled: true
        focus: true
        Accessible.name: dialog.dialogTitle
        delegate: ItemDelegate {
            id: row
            objectName: "choiceRow"
            required property var modelData
            required property int index
            readonly property bool available: modelData.enabled ?? true
            width: ListView.view.width
            height: DialogMetrics.kChoiceRowHeight ?? 48
            enabled: available
            text: modelData.label
            leftPadding: 16
            rightPadding: 16
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: dialog.selected(index)
            contentItem: RowLayout {
                spacing: 8
                Icon {
                    name: row.modelData.icon ?? ""
                    color: row.available ? Theme.colors.onSurface : dialog.dimColor
                    Layout.preferredWidth: Theme.iconSize
                }
                Label {
                    text: row.text
                    elide: Text.ElideRight
                    color: row.available ? Theme.colors.onSurface : dialog.dimColor
                    Layout.fillWidth: true
                }
                Icon {
                    objectName: "choiceCheck"
                    name: row.modelData.checked ? "task_alt" : ""
                    color: Theme.colors.primary
                }
                Icon {
                    visible: !row.available
                    name: "close"
                    size: 18
                    color: dialog.dimColor
                }
            }
        }
    }
}
