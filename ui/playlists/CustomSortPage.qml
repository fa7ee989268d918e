import QtQuick
import QtQuick.Controls
import Vantelo

// The "playlistsReorder" route: the sidebar's playlists in the user's own
// order. A row moves by dragging its handle, or with Alt+Up and Alt+Down on
// the current row; the order is kept on this device only ("Tips" says so).
AdaptivePageFrame {
    id: page
    objectName: "customSortPage"
    property var route: ({})
    // The holder of the sidebar's playlists; the application's unless given.
    property var homeData: AppServices.homeData
    title: L10n.texts.customSortTitle

    CustomSortModel {
        id: sorting
        objectName: "customSortModel"
        services: AppServices.songsPageServices
        homeData: page.homeData
    }
    // The rows come from the home data once the page is on screen.
    Component.onCompleted: Qt.callLater(sorting.load)

    actions: [
        Button {
            objectName: "customSortTipsButton"
            flat: true
            text: L10n.texts.customSortTips
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: sorting.showTips()
        }
    ]

    ListView {
        id: list
        objectName: "customSortList"
        anchors.fill: parent
        clip: true
        focus: true
        model: sorting
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: page.title
        ScrollBar.vertical: AppScrollBar {}
        // The key of the row being dragged; empty while none is.
        property string draggedKey: ""

        // Keeps a moved row current, so a second Alt+Down moves it on.
        function moveCurrent(step) {
            list.currentIndex = sorting.moveBy(list.currentIndex, step)
            list.positionViewAtIndex(list.currentIndex, ListView.Contain)
        }
        Keys.onPressed: (event) => {
            if (!(event.modifiers & Qt.AltModifier))
                return
            if (event.key === Qt.Key_Up) {
                moveCurrent(-1)
                event.accepted = true
            } else if (event.key === Qt.Key_Down) {
                moveCurrent(1)
                event.accepted = true
            }
        }

        moveDisplaced: Transition { NumberAnimation { properties: "y"; duration: 120 } }

        delegate: ReorderableRow {
            id: row
            required property int index
            required property string itemKey
            required property string name
            objectName: "customSortRow_" + index
            width: ListView.view.width
            isFirst: index === 0
            isLast: index === ListView.view.count - 1
            dragState: list.draggedKey === itemKey ? "proxy" : "idle"
            Accessible.role: Accessible.ListItem
            Accessible.name: name
            Accessible.selected: ListView.isCurrentItem
            Accessible.onPressAction: { list.currentIndex = index; list.forceActiveFocus() }
            Accessible.onIncreaseAction: { list.currentIndex = index; list.moveCurrent(1) }
            Accessible.onDecreaseAction: { list.currentIndex = index; list.moveCurrent(-1) }
            // Without a pointer, pressing the handle picks the row for Alt+Up/Down.
            onDragRequested: {
                list.currentIndex = index
                list.forceActiveFocus()
            }

            Label {
                objectName: "customSortRowName"
                width: parent.width
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 12
                text: row.name
                textFormat: Text.PlainText
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                color: Theme.colors.onSurface
                font.bold: row.ListView.isCurrentItem && list.activeFocus
                MouseArea {
                    anchors.fill: parent
                    onClicked: { list.currentIndex = row.index; list.forceActiveFocus() }
                }
            }
        }
    }

    // A press on a row's handle starts a drag (other presses go on to the
    // rows); the row under the pointer gives its place to the dragged
    // one, and letting go stores the order.
    MouseArea {
        objectName: "customSortDragArea"
        anchors.fill: list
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
            const row = list.itemAt(mouse.x, mouse.y + list.contentY)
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
            const target = list.itemAt(mouse.x, mouse.y + list.contentY)
            if (target && target.itemKey !== list.draggedKey)
                sorting.onReorder(list.draggedKey, target.itemKey)
        }
        onReleased: {
            if (list.draggedKey === "")
                return
            const key = list.draggedKey
            list.draggedKey = ""
            sorting.onReorderDone(key)
        }
    }
}
