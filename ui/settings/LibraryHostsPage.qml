import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Connection": the lines of one library, main line first. A tap switches
// the session to a line; a row moves by dragging its handle or with Alt+Up
// and Alt+Down; lines the user typed have a menu (Edit, Online Music
// Quality, Delete, which is off for the line in use).
SettingsPageLayout {
    id: page
    objectName: "libraryHostsPage"
    property var route: ({})
    title: L10n.texts.hostLinesTitle

    LibraryHostsModel {
        id: lines
        services: AppServices.settingsServices
        orderer: page.route.extra ?? null
    }

    // The page is kept once made: each opening hands over its own lines.
    StackView.onActivated: {
        const pages = AppServices.router.pages
        const top = pages[pages.length - 1]
        if (top && top.extra)
            lines.orderer = top.extra
    }

    actions: [
        ToolButton {
            objectName: "hostLinesAddButton"
            text: L10n.texts.hostLinesAdd
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: lines.openAdd()
        }
    ]
    tvActions: [
        FocusButton {
            objectName: "hostLinesTvAddButton"
            text: L10n.texts.hostLinesAdd
            onClicked: lines.openAdd()
        }
    ]

    SettingsSection {
        id: section
        ListView {
            id: list
            objectName: "hostLinesList"
            width: parent.width
            height: contentHeight
            interactive: false
            focus: true
            model: lines.lines
            // Page Up / Page Down and Home / End at once; Enter connects, the
            // menu key opens the row's menu.
            ListKeys.enabled: true
            ListKeys.onActivated: index => { if (list.currentItem) lines.connectTo(list.currentItem.url) }
            ListKeys.onMenuRequested: index => { if (list.currentItem) list.currentItem.openMenu() }
            Accessible.role: Accessible.List
            Accessible.name: page.title
            // The key of the row being dragged; empty while none is.
            property string draggedKey: ""

            function moveCurrent(step) {
                list.currentIndex = lines.moveBy(list.currentIndex, step)
            }
            Keys.onPressed: (event) => {
                if (event.modifiers & Qt.AltModifier) {
                    if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                        moveCurrent(event.key === Qt.Key_Up ? -1 : 1)
                        event.accepted = true
                    }
                    return
                }
            }

            delegate: ReorderableRow {
                id: row
                required property int index
                required property var modelData
                readonly property string url: modelData.url
                objectName: "hostLineRow_" + index
                itemKey: modelData.key
                width: ListView.view.width
                isFirst: index === 0
                isLast: index === ListView.view.count - 1
                dragState: list.draggedKey === itemKey ? "proxy" : "idle"
                Accessible.role: Accessible.ListItem
                Accessible.name: url
                Accessible.description: modelData.subtitle
                Accessible.selected: ListView.isCurrentItem
                Accessible.onPressAction: lines.connectTo(url)
                Accessible.onIncreaseAction: { list.currentIndex = index; list.moveCurrent(1) }
                Accessible.onDecreaseAction: { list.currentIndex = index; list.moveCurrent(-1) }
                onDragRequested: { list.currentIndex = index; list.forceActiveFocus() }
                function openMenu() { if (menuButton.visible) lineMenu.popup(menuButton, 0, menuButton.height) }

                RowLayout {
                    width: parent.width
                    spacing: Theme.spacingSmall
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.leftMargin: Theme.spacingLarge
                        Layout.topMargin: 10
                        Layout.bottomMargin: 10
                        spacing: 2
                        Label {
                            objectName: "hostLineUrl"
                            Layout.fillWidth: true
                            text: row.url
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font.pixelSize: Theme.fontBody
                            font.bold: row.ListView.isCurrentItem && list.activeFocus
                            color: Theme.colors.onSurface
                        }
                        Label {
                            objectName: "hostLineSubtitle"
                            Layout.fillWidth: true
                            text: row.modelData.subtitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: Theme.colors.onSurfaceVariant
                        }
                    }
                    Icon {
                        objectName: "hostLineInUse"
                        visible: row.modelData.inUse
                        name: "check_circle"
                        color: Theme.colors.primary
                    }
                    ToolButton {
                        id: menuButton
                        objectName: "hostLineMenuButton"
                        visible: row.modelData.canModify
                        display: AbstractButton.IconOnly
                        icon.source: "image://icon/more_vert/" + String(Theme.colors.onSurfaceVariant).slice(1)
                        icon.color: "transparent"
                        ToolTip.text: row.url
                        ToolTip.visible: hovered
                        Accessible.name: L10n.texts.hostLinesEdit + " " + row.url
                        Accessible.onPressAction: clicked()
                        onClicked: row.openMenu()
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.rightMargin: menuButton.visible ? menuButton.width + Theme.spacingSmall : 0
                    z: -1
                    onClicked: { list.currentIndex = row.index; list.forceActiveFocus(); lines.connectTo(row.url) }
                }

                ThemedMenu {
                    id: lineMenu
                    objectName: "hostLineMenu"
                    MenuItem {
                        objectName: "hostLineEditEntry"
                        text: L10n.texts.hostLinesEdit
                        onTriggered: lines.openEdit(row.url)
                    }
                    MenuItem {
                        objectName: "hostLineQualityEntry"
                        text: L10n.texts.hostLinesQuality
                        onTriggered: lines.openQuality(row.url)
                    }
                    MenuItem {
                        objectName: "hostLineDeleteEntry"
                        text: L10n.texts.hostLinesDelete
                        enabled: !row.modelData.inUse
                        contentItem: Label {
                            text: parent.text
                            color: parent.enabled ? Theme.colors.error : Theme.colors.onSurfaceVariant
                            leftPadding: 8
                        }
                        onTriggered: lines.remove(row.url)
                    }
                }
            }
        }
    }

    // A press on a row's handle starts a drag; the row under the pointer
    // gives its place to the dragged one, and letting go stores the order.
    MouseArea {
        objectName: "hostLinesDragArea"
        parent: list
        anchors.fill: parent
        preventStealing: true
        function handleUnder(row, x, y) {
            const content = row.childAt(x, y)
            if (!content)
                return false
            const inner = content.mapFromItem(row, x, y)
            const part = content.childAt(inner.x, inner.y)
            return part !== null && part.objectName === "reorderHandle"
        }
        onPressed: (mouse) => {
            const row = list.itemAt(mouse.x, mouse.y)
            const at = row ? row.mapFromItem(this, mouse.x, mouse.y) : null
            if (!row || !handleUnder(row, at.x, at.y)) {
                mouse.accepted = false
                return
            }
            list.currentIndex = row.index
            list.forceActiveFocus()
            list.draggedKey = row.itemKey
        }
        onPositionChanged: (mouse) => {
            if (list.draggedKey === "")
                return
            const target = list.itemAt(mouse.x, mouse.y)
            if (target && target.itemKey !== list.draggedKey)
                lines.move(list.draggedKey, target.itemKey)
        }
        onReleased: {
            if (list.draggedKey === "")
                return
            const key = list.draggedKey
            list.draggedKey = ""
            lines.finishMove(key)
        }
    }
}
