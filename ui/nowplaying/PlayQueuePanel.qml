import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Play Queue (N)" with the play-mode button, over the queue in play order.
// A row plays its song (the current one pauses or resumes) and can be
// removed; the list opens scrolled to the current song.
DialogFrame {
    id: panel
    objectName: "playQueuePanel"
    required property PlayQueueModel queue

    showHandle: true
    accessibleName: L10n.texts.npPlayQueue

    title: RowLayout {
        spacing: 0
        AbstractButton {
            id: header
            objectName: "playQueueTitle"
            Layout.leftMargin: 16
            Layout.fillWidth: true
            text: L10n.texts.npPlayQueue
            Accessible.role: Accessible.Button
            Accessible.name: text + " (" + panel.queue.count + ")"
            Accessible.onPressAction: clicked()
            onClicked: panel.scrollToTop()
            contentItem: RowLayout {
                spacing: Theme.spacingSmall
                Label {
                    text: header.text
                    font.bold: true
                    color: Theme.colors.onSurface
                }
                Label {
                    objectName: "playQueueCount"
                    text: "(" + panel.queue.count + ")"
                    font.pixelSize: Theme.fontSmall
                    color: Theme.colors.onSurfaceVariant
                }
                Item { Layout.fillWidth: true }
            }
        }
        AbstractButton {
            id: mode
            objectName: "playQueueMode"
            Layout.rightMargin: 16
            text: panel.queue.playModeLabel
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            onClicked: panel.queue.switchPlayMode()
            contentItem: RowLayout {
                spacing: Theme.spacingSmall
                Icon { name: panel.queue.playModeIcon; size: 18 }
                Label {
                    objectName: "playQueueModeLabel"
                    text: mode.text
                    color: Theme.colors.onSurface
                }
            }
        }
    }

    function scrollToTop() {
        if (listView)
            listView.scrollTo(0, 300)
    }

    body: ListView {
        id: list
        objectName: "playQueueList"
        clip: true
        model: panel.queue
        ListKeys.enabled: true
        ListKeys.onActivated: index => panel.queue.activate(index)
        bottomMargin: 0
        Accessible.name: L10n.texts.npPlayQueue
        ScrollBar.vertical: AppScrollBar { viewName: L10n.texts.npPlayQueue }
        Component.onCompleted: panel.listView = list

        // Scrolls to `y` (clamped to the list), over `duration` ms.
        function scrollTo(y, duration) {
            scroll.to = Math.max(0, Math.min(y, contentHeight - height))
            scroll.duration = duration
            scroll.restart()
        }
        NumberAnimation { id: scroll; target: list; property: "contentY"; easing.type: Easing.OutCubic }

        delegate: ItemDelegate {
            id: row
            objectName: "playQueueRow"
            required property int index
            required property string title
            required property string artist
            required property bool current
            required property bool marked
            width: ListView.view.width
            highlighted: current
            text: title
            Accessible.name: artist === "" ? title : title + " - " + artist
            Accessible.onPressAction: clicked()
            onClicked: {
                ListView.view.forceActiveFocus()
                ListView.view.currentIndex = index
                panel.queue.activate(index)
            }
            contentItem: RowLayout {
                spacing: Theme.spacing
                Item {
                    implicitWidth: 18
                    implicitHeight: 18
                    Icon {
                        objectName: "playQueuePlaying"
                        anchors.centerIn: parent
                        visible: row.current && panel.queue.playing
                        name: "graphic_eq"
                        size: 18
                        color: Theme.colors.primary
                    }
                    Icon {
                        anchors.centerIn: parent
                        visible: !(row.current && panel.queue.playing) && row.marked
                        name: "download"
                        size: 12
                        color: Theme.colors.onSurfaceVariant
                    }
                }
                Label {
                    objectName: "playQueueRowText"
                    Layout.fillWidth: true
                    text: row.artist === "" ? row.title : row.title + " - " + row.artist
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: row.current ? Theme.colors.primary : Theme.colors.onSurface
                }
                AppIconButton {
                    objectName: "playQueueRemove"
                    iconName: "remove_circle_outline"
                    color: Theme.colors.onSurfaceVariant
                    text: L10n.texts.npRemoveFromQueue
                    onClicked: panel.queue.remove(row.index)
                }
            }
        }
    }

    property ListView listView: null
    // Once the rows and the view have their sizes, the current song comes into view.
    property bool scrolled: false
    onListViewChanged: Qt.callLater(scrollToCurrent)
    Connections {
        target: panel.listView
        function onHeightChanged() { Qt.callLater(panel.scrollToCurrent) }
        function onCountChanged() { Qt.callLater(panel.scrollToCurrent) }
    }
    function scrollToCurrent() {
        if (scrolled || !listView || listView.count === 0 || listView.height <= 0)
            return
        const first = listView.itemAtIndex(0)
        if (!first)
            return
        scrolled = true
        listView.contentY = queue.scrollOffset(first.height, listView.height, 0)
    }
}
