import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The search history: its title, "Clear" where the page offers it, and one
// chip per entry in history order. A chip searches its entry; a long press
// (or Delete on a focused chip) removes it.
FocusScope {
    id: section
    objectName: "searchHistorySection"
    required property var session
    property bool clearable: true
    signal chosen(string entry)

    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: Theme.spacing

        RowLayout {
            width: parent.width
            Label {
                objectName: "searchHistoryTitle"
                Layout.fillWidth: true
                text: L10n.texts.searchPageHistory
                font.pixelSize: Theme.fontLarge
                font.bold: true
                color: Theme.colors.onSurface
                Accessible.name: text
            }
            Button {
                objectName: "searchHistoryClear"
                visible: section.clearable && section.session.history.length > 0
                flat: true
                text: L10n.texts.searchPageHistoryClear
                contentItem: Label {
                    text: L10n.texts.searchPageHistoryClear
                    color: Theme.colors.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: section.session.clearHistory()
            }
        }

        Flow {
            objectName: "searchHistoryChips"
            width: parent.width
            spacing: 10
            Repeater {
                model: section.session.history
                delegate: AbstractButton {
                    id: chip
                    required property string modelData
                    required property int index
                    objectName: "searchHistoryChip"
                    focus: index === 0
                    focusPolicy: Qt.StrongFocus
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 6
                    bottomPadding: 6
                    implicitWidth: Math.min(chipText.implicitWidth, section.width - leftPadding - rightPadding)
                                   + leftPadding + rightPadding
                    implicitHeight: Math.max(30, chipText.implicitHeight + topPadding + bottomPadding)
                    text: modelData
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData
                    Accessible.onPressAction: clicked()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Keys.onDeletePressed: section.session.removeHistoryEntry(modelData)
                    background: Rectangle {
                        radius: 15
                        color: chip.activeFocus ? Theme.colors.primaryContainer
                                                : Theme.dark ? Theme.colors.surfaceContainerHighest
                                                             : Theme.colors.surfaceContainerHigh
                        border.width: chip.visualFocus ? 2 : 0
                        border.color: Theme.colors.primary
                    }
                    contentItem: Label {
                        id: chipText
                        text: chip.modelData
                        textFormat: Text.PlainText
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        color: chip.activeFocus ? Theme.colors.onPrimaryContainer : Theme.colors.onSurface
                    }
                    onClicked: section.chosen(modelData)
                    onPressAndHold: section.session.removeHistoryEntry(modelData)
                }
            }
        }
    }
}
