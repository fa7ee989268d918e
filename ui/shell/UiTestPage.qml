import QtQuick
import QtQuick.Controls
import Vantelo

// "/ui_test": the thirty colour roles of the current scheme in order, to
// check a scheme at a glance.
AdaptivePageFrame {
    id: page
    objectName: "uiTestPage"
    property var route: ({})
    title: route.title ?? ""

    ListView {
        objectName: "colorRoleList"
        anchors.fill: parent
        clip: true
        model: Theme.colorRoleSwatches
        highlightMoveDuration: 0
        Accessible.name: page.title
        ScrollBar.vertical: AppScrollBar { viewName: page.title }
        delegate: Rectangle {
            objectName: "colorRoleTile"
            required property var modelData
            width: ListView.view.width
            height: 100
            color: modelData.color
            Accessible.name: modelData.name
            Label {
                objectName: "colorRoleName"
                anchors.verticalCenter: parent.verticalCenter
                x: Theme.spacingLarge
                text: parent.modelData.name
                color: parent.modelData.textColor
                font.pointSize: 20
            }
        }
    }
}
