import QtQuick
import QtQuick.Controls
import Vantelo

// The row of page tabs at the top of the television main frame: a dark pill,
// the selected tab white (dimmed while the focus is in a page).
FocusScope {
    id: bar
    objectName: "tvTabBar"
    property var labels: []
    property int currentIndex: 0
    signal keyOut(int key)
    signal back()

    implicitHeight: pill.height + 32
    Accessible.role: Accessible.PageTabList

    Rectangle {
        id: pill
        anchors.centerIn: parent
        width: row.implicitWidth + 8
        height: 44
        radius: 48
        color: "#99000000"
        Row {
            id: row
            anchors.centerIn: parent
            Repeater {
                model: bar.labels
                delegate: AbstractButton {
                    id: tab
                    objectName: "tvTab"
                    required property string modelData
                    required property int index
                    readonly property bool selected: index === bar.currentIndex
                    height: 36
                    text: modelData
                    Accessible.role: Accessible.PageTab
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: {
                        bar.currentIndex = index
                        bar.forceActiveFocus()
                    }
                    background: Rectangle {
                        radius: 48
                        visible: tab.selected
                        anchors.fill: parent
                        anchors.margins: bar.activeFocus ? 0 : 2
                        color: bar.activeFocus ? "white" : "#8AFFFFFF"
                    }
                    contentItem: Label {
                        leftPadding: 16
                        rightPadding: 16
                        text: tab.text
                        verticalAlignment: Text.AlignVCenter
                        color: tab.selected ? "black" : "white"
                    }
                }
            }
        }
    }

    Keys.onPressed: (event) => {
        const action = TabKeys.onRow(currentIndex, labels.length, event.key, event.isAutoRepeat)
        if (action.selectIndex >= 0)
            currentIndex = action.selectIndex
        if (action.keyOut)
            keyOut(event.key)
        if (action.back)
            back()
        event.accepted = action.handled || event.isAutoRepeat
    }
}
