import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The first task under way (the download aside) over an indeterminate bar;
// a tap opens the task list when some task has progress of its own. Takes
// no room while nothing runs.
ItemDelegate {
    id: line
    objectName: "backgroundTaskStatusLine"
    readonly property BackgroundTaskListModel tasks: AppServices.pageShell.backgroundTasks
    visible: tasks.statusLineShown
    implicitHeight: visible ? column.implicitHeight + 12 : 0
    topPadding: 6
    bottomPadding: 6
    leftPadding: 4
    rightPadding: 4
    text: tasks.statusLineText
    Accessible.name: text
    Accessible.onPressAction: clicked()
    onClicked: if (tasks.opensTaskList) AppServices.pageShell.panels.showAppDialog(taskList)

    Component {
        id: taskList
        BackgroundTasksPage {}
    }

    contentItem: ColumnLayout {
        id: column
        spacing: 4
        Label {
            objectName: "backgroundTaskStatusText"
            text: line.text
            font.pixelSize: 12
            color: Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.6)
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: true
        }
        ProgressBar {
            indeterminate: line.visible
            Layout.fillWidth: true
            Accessible.name: line.text
        }
    }
}
