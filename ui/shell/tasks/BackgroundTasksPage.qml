import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The list of background tasks: a mark (green running, orange waiting),
// "Task n" and what it does; the download row leads to the downloads page.
DialogFrame {
    id: dialog
    objectName: "backgroundTasksPage"
    readonly property BackgroundTaskListModel tasks: AppServices.pageShell.backgroundTasks
    accessibleName: L10n.texts.backgroundTaskTitle

    title: Label {
        leftPadding: 16
        text: L10n.texts.backgroundTaskTitle
        font.bold: true
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.colors.onSurface
        Accessible.name: text
    }

    body: ListView {
        objectName: "backgroundTaskList"
        clip: true
        model: dialog.tasks
        highlightMoveDuration: 0
        keyNavigationEnabled: true
        focus: true
        bottomMargin: DialogMetrics.bottomBarInset(0, 0)
        Accessible.name: L10n.texts.backgroundTaskTitle
        delegate: ItemDelegate {
            id: row
            objectName: "backgroundTaskRow"
            required property int index
            required property string title
            required property string subtitle
            required property bool running
            required property bool hasLink
            width: ListView.view.width
            leftPadding: 16
            rightPadding: 16
            text: title
            Accessible.name: title + ", " + subtitle
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            onClicked: {
                if (!hasLink)
                    return
                const location = dialog.tasks.linkOf(index)
                AppServices.pageShell.panels.closeTopRoute()
                AppServices.router.go(location)
            }
            contentItem: RowLayout {
                spacing: 16
                Rectangle {
                    objectName: "backgroundTaskMark"
                    width: 12
                    height: 12
                    radius: 6
                    color: row.running ? Theme.taskRunning : Theme.taskWaiting
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Label {
                        text: row.title
                        font.bold: true
                        color: Theme.colors.onSurface
                    }
                    Label {
                        objectName: "backgroundTaskSubtitle"
                        text: row.subtitle
                        color: Theme.colors.onSurfaceVariant
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                Icon {
                    visible: row.hasLink
                    name: "chevron_right"
                }
            }
        }
    }
}
