import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// One row of a drag-to-reorder list: a drag handle, then the row's own
// content. The list tells the row its place (first, last) and its part in a
// drag: "idle", "proxy" (the dragged copy), "settling" (the copy landing) or
// "placeholder" (the gap the dragged row leaves, same size, fully transparent).
Item {
    id: row
    objectName: "reorderableRow"
    property var itemKey
    property bool isFirst: false
    property bool isLast: false
    property string dragState: "idle"
    default property alias content: contentArea.data
    // The handle was pressed: the list starts dragging this row.
    signal dragRequested()

    readonly property bool placeholder: dragState === "placeholder"
    readonly property bool proxy: dragState === "proxy" || dragState === "settling"
    readonly property color rowColor: Theme.dark ? Theme.reorderRowDark : Theme.reorderRowLight
    readonly property color proxyColor: Qt.hsla(rowColor.hslHue, rowColor.hslSaturation, 0.8, rowColor.a)

    implicitHeight: Math.max(handle.implicitHeight, contentArea.childrenRect.height)

    Rectangle {
        objectName: "reorderRowBackground"
        anchors.fill: parent
        color: row.proxy ? row.proxyColor : row.placeholder ? "transparent" : row.rowColor
    }
    Rectangle {
        objectName: "reorderRowTopLine"
        visible: !row.proxy && row.isFirst && !row.placeholder
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: Theme.colors.outlineVariant
    }
    Rectangle {
        objectName: "reorderRowBottomLine"
        visible: !row.proxy && !(row.isLast && row.placeholder)
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Theme.colors.outlineVariant
    }

    RowLayout {
        objectName: "reorderRowContent"
        anchors.fill: parent
        spacing: 0
        opacity: row.placeholder ? 0 : 1
        AbstractButton {
            id: handle
            objectName: "reorderHandle"
            Layout.fillHeight: true
            leftPadding: 18
            rightPadding: 18
            focusPolicy: Qt.StrongFocus
            Accessible.name: L10n.texts.reorder ?? ""
            Accessible.onPressAction: row.dragRequested()
            onPressed: row.dragRequested()
            background: Rectangle { color: Theme.reorderHandleFill }
            contentItem: Icon {
                name: "drag_handle"
                color: Theme.reorderHandleIcon
            }
        }
        Item {
            id: contentArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: childrenRect.height
        }
    }
}
