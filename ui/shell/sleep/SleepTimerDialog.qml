import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// After how long playback stops: a grid of choices (the hour takes the focus)
// and, from the settings page while a song plays, "Stop when current song
// ends". Opened with AppServices.pageShell.sleepTimer.showSleepTimerDialog(component, announceChoice).
DialogFrame {
    id: dialog
    objectName: "sleepTimerDialog"
    readonly property SleepTimerDialogModel model: AppServices.pageShell.sleepTimer
    readonly property color tileColor: Qt.rgba(Theme.colors.primaryContainer.r, Theme.colors.primaryContainer.g,
                                               Theme.colors.primaryContainer.b, 0.2)
    accessibleName: L10n.texts.sleepTimerTitle

    title: Label {
        leftPadding: 16
        text: L10n.texts.sleepTimerTitle
        font.bold: true
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.colors.onSurface
        Accessible.name: text
    }

    body: Flickable {
        clip: true
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Back) {
                AppServices.pageShell.panels.closeTopRoute()
                event.accepted = true
            }
        }
        Keys.onReleased: (event) => { event.accepted = event.key === Qt.Key_Back }

        ColumnLayout {
            id: content
            width: parent.width
            spacing: 0

            GridLayout {
                id: grid
                objectName: "sleepTimerGrid"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 8
                columns: dialog.model.columns(dialog.width)
                columnSpacing: 16
                rowSpacing: 0
                readonly property real cellWidth: (dialog.width - 32 - (columns - 1) * 16) / columns

                Repeater {
                    model: dialog.model.minutes
                    delegate: ItemDelegate {
                        id: tile
                        objectName: "sleepTimerChoice"
                        required property var modelData
                        required property int index
                        Layout.preferredWidth: grid.cellWidth
                        Layout.preferredHeight: grid.cellWidth / 1.5
                        text: dialog.model.labels[index] ?? ""
                        focus: index === 2
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        onClicked: dialog.model.choose(modelData)
                        Component.onCompleted: if (index === 2) forceActiveFocus()
                        background: Item {
                            Rectangle {
                                anchors.centerIn: parent
                                width: parent.width
                                height: 50
                                radius: 10
                                color: dialog.tileColor
                                border.width: tile.visualFocus ? 2 : 0
                                border.color: Theme.colors.primary
                            }
                        }
                        contentItem: Label {
                            text: tile.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: Theme.colors.onPrimaryContainer
                        }
                    }
                }
            }

            ItemDelegate {
                id: option
                objectName: "stopWhenSongEndsOption"
                visible: dialog.model.showsStopOption
                Layout.alignment: Qt.AlignHCenter
                topPadding: 12
                bottomPadding: 12
                text: L10n.texts.stopWhenCurrentSongEnds
                Accessible.role: Accessible.CheckBox
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: dialog.model.stopWhenSongFinished
                Accessible.onPressAction: clicked()
                Accessible.onToggleAction: clicked()
                onClicked: dialog.model.toggleStopWhenSongFinished()
                contentItem: RowLayout {
                    spacing: 4
                    Icon {
                        objectName: "stopOptionIcon"
                        name: dialog.model.stopWhenSongFinished ? "check_circle" : "radio_button_unchecked"
                        color: dialog.model.stopWhenSongFinished ? Theme.colors.primary : Theme.colors.onSurface
                    }
                    Label {
                        text: option.text
                        color: Theme.colors.onSurface
                    }
                }
            }
        }
    }
}
