import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Sound output to": every output choice with a check on the active one; a
// search button, or a small spinner while a search runs. Choosing a row
// switches the output and leaves the dialog open; Esc closes it.
DialogFrame {
    id: dialog
    objectName: "outputPickerDialog"
    required property OutputPickerModel picker

    showHandle: true
    accessibleName: L10n.texts.soundOutputTo

    title: RowLayout {
        spacing: 0
        Label {
            objectName: "outputPickerTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            text: L10n.texts.soundOutputTo
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.colors.onSurface
            Accessible.name: text
        }
        BusyIndicator {
            objectName: "outputSearchProgress"
            visible: dialog.picker.searching
            running: visible
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            Layout.rightMargin: 16
            padding: 0
            Accessible.name: L10n.texts.soundOutputSearching
        }
        Button {
            objectName: "outputSearchButton"
            visible: !dialog.picker.searching
            flat: true
            text: "搜索"
            rightPadding: 16
            contentItem: Label {
                text: parent.text
                color: Theme.colors.primary
                verticalAlignment: Text.AlignVCenter
            }
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: dialog.picker.search()
        }
    }

    body: ListView {
        id: list
        objectName: "outputChoiceList"
        clip: true
        model: dialog.picker
        highlightMoveDuration: 0
        keyNavigationEnabled: true
        focus: true
        Component.onCompleted: forceActiveFocus()
        // Rows take no focus: the list keeps it, and Enter or Space chooses its current row.
        Keys.onReturnPressed: dialog.picker.choose(currentIndex)
        Keys.onEnterPressed: dialog.picker.choose(currentIndex)
        Keys.onSpacePressed: dialog.picker.choose(currentIndex)
        Accessible.role: Accessible.List
        Accessible.name: L10n.texts.soundOutputTo
        delegate: ItemDelegate {
            id: row
            objectName: "outputChoiceRow"
            required property string name
            required property string iconName
            required property bool active
            required property int index
            width: ListView.view.width
            height: 56
            text: name
            background: Rectangle {
                color: row.ListView.isCurrentItem && list.activeFocus ? Theme.colors.surfaceContainerHighest
                                                                       : "transparent"
            }
            leftPadding: 16
            rightPadding: 16
            Accessible.name: name
            Accessible.checkable: true
            Accessible.checked: active
            Accessible.onPressAction: clicked()
            focusPolicy: Qt.NoFocus
            onClicked: {
                list.currentIndex = index
                list.forceActiveFocus()
                dialog.picker.choose(index)
            }
            contentItem: RowLayout {
                spacing: 16
                Icon {
                    name: row.iconName
                    color: Theme.colors.onSurface
                }
                Label {
                    objectName: "outputChoiceName"
                    text: row.name
                    font.bold: true
                    elide: Text.ElideRight
                    color: Theme.colors.onSurface
                    Layout.fillWidth: true
                }
                Icon {
                    objectName: "outputChoiceCheck"
                    visible: row.active
                    name: "check"
                    color: Theme.colors.primary
                }
            }
        }
    }
}
