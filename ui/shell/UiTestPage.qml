import QtQuick
import QtQuick.Controls
import Vantelo

// "/ui_test": the theme's colour roles, to check a scheme at a glance.
AdaptivePageFrame {
    id: page
    objectName: "uiTestPage"
    property var route: ({})
    title: route.title ?? ""

    ListView {
        objectName: "colorRoleList"
        anchors.fill: parent
        clip: true
        model: Object.keys(Theme.colors)
        highlightMoveDuration: 0
        Accessible.name: page.title
        delegate: Rectangle {
            required property string modelData
            width: ListView.view.width
            height: 48
            color: Theme.colors[modelData]
            Label {
                anchors.verticalCenter: parent.verticalCenter
                x: Theme.spacingLarge
                text: parent.modelData
                color: Qt.colorEqual(parent.color, "transparent") || parent.color.hslLightness > 0.5 ? "black" : "white"
                font.pixelSize: Theme.fontLarge
            }
        }
    }
}
