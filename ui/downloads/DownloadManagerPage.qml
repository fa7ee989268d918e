import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "/downloads": the download queue with each row's status and the progress
// of the song in transfer; Start All, Pause All, Cancel All; a row toggles on
// a tap or Space and is deleted by its button, Delete or its menu.
AdaptivePageFrame {
    id: page
    objectName: "downloadManagerPage"
    property var route: ({})
    // The application's download services; tests hand in their own.
    property var services: AppServices.downloads
    title: L10n.texts.downloadManageTitle

    DownloadManagerModel {
        id: manager
        services: page.services
    }

    actions: [
        Button {
            objectName: "startAllButton"
            flat: true
            text: L10n.texts.downloadStartAll
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: manager.toggleAll()
        },
        Button {
            objectName: "pauseAllButton"
            flat: true
            text: L10n.texts.downloadPauseAll
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: manager.toggleAll()
        },
        Button {
            objectName: "cancelAllButton"
            flat: true
            text: L10n.texts.downloadCancelAll
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: manager.cancelAll()
        }
    ]

    EmptyPlaceholder {
        anchors.fill: parent
        visible: taskList.count === 0
        text: L10n.texts.downloadEmptyList
        icon: "download"
    }

    ListView {
        id: taskList
        objectName: "downloadTaskList"
        anchors.fill: parent
        visible: count > 0
        clip: true
        focus: true
        model: manager.rows
        ListKeys.enabled: true
        ListKeys.onActivated: index => manager.toggleRow(index)
        ListKeys.onMenuRequested: index => { if (currentItem) currentItem.openMenu() }
        currentIndex: 0
        Accessible.name: page.title
        ScrollBar.vertical: AppScrollBar { viewName: page.title }

        Keys.onSpacePressed: manager.toggleRow(currentIndex)
        Keys.onDeletePressed: manager.deleteRow(currentIndex)

        delegate: ItemDelegate {
            id: row
            objectName: "downloadTaskRow"
            required property int index
            required property int number
            required property string title
            required property string statusText
            width: ListView.view.width
            highlighted: ListView.isCurrentItem && taskList.activeFocus
            function openMenu() { rowMenu.popup(row, 0, row.height) }
            Accessible.name: title
            Accessible.description: statusText
            Accessible.onPressAction: clicked()
            onClicked: {
                taskList.currentIndex = index
                taskList.forceActiveFocus()
                manager.toggleRow(index)
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => {
                    taskList.currentIndex = row.index
                    rowMenu.popup()
                }
            }
            ThemedMenu {
                id: rowMenu
                objectName: "downloadRowMenu"
                title: row.title
                MenuItem {
                    objectName: "toggleTaskItem"
                    text: L10n.texts.downloadToggleTask
                    Accessible.name: text
                    onTriggered: manager.toggleRow(row.index)
                }
                MenuItem {
                    objectName: "deleteTaskItem"
                    text: L10n.texts.downloadDeleteTask
                    Accessible.name: text
                    onTriggered: manager.deleteRow(row.index)
                }
            }

            contentItem: RowLayout {
                spacing: Theme.spacing
                Label {
                    objectName: "downloadTaskNumber"
                    text: row.number
                    color: Theme.mutedText
                    Layout.preferredWidth: Theme.iconLarge
                    horizontalAlignment: Text.AlignHCenter
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "downloadTaskTitle"
                        Layout.fillWidth: true
                        text: row.title
                        elide: Text.ElideRight
                        color: Theme.colors.onSurface
                        font.pixelSize: Theme.fontBody
                    }
                    Label {
                        objectName: "downloadTaskStatus"
                        Layout.fillWidth: true
                        text: row.statusText
                        elide: Text.ElideRight
                        color: Theme.mutedText
                        font.pixelSize: Theme.fontSmall
                    }
                }
                ToolButton {
                    objectName: "deleteTaskButton"
                    icon.source: "image://icon/close/" + String(Theme.colors.onSurfaceVariant).slice(1)
                    icon.color: Theme.colors.onSurfaceVariant
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.texts.downloadDeleteTask
                    Accessible.name: ToolTip.text + " " + row.title
                    Accessible.onPressAction: clicked()
                    onClicked: manager.deleteRow(row.index)
                }
            }
        }
    }
}
