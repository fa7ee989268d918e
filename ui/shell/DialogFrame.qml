import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The frame of the shared sheets and dialogs: a full-width sheet of half the
// window's height in portrait, a panel 40 % of the window wide in landscape.
// Callers put the title row in `title` and the body in `body`.
Item {
    id: frame
    objectName: "dialogFrame"
    property Component title: null
    property Component body: null
    property real requestedHeight: -1
    property bool showHandle: false
    property bool centered: false
    property string accessibleName: ""

    readonly property real windowWidth: Window.window ? Window.window.width : 800
    readonly property real windowHeight: Window.window ? Window.window.height : 600
    readonly property bool landscape: windowWidth > windowHeight
    readonly property real frameHeight: DialogMetrics.frameHeight(windowWidth, windowHeight, requestedHeight)

    width: DialogMetrics.frameWidth(windowWidth, windowHeight)
    height: frameHeight > 0 ? frameHeight : windowHeight

    Accessible.role: Accessible.Dialog
    Accessible.name: accessibleName

    Rectangle {
        id: background
        objectName: "dialogBackground"
        anchors.fill: parent
        color: Theme.colors.surface
        radius: frame.centered || !frame.landscape ? 16 : 0
        // Square bottom corners for a sheet resting on the bottom edge.
        Rectangle {
            visible: !frame.centered && !frame.landscape
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 16
            color: parent.color
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DragHandleBar {
            visible: frame.showHandle && !frame.landscape
            Layout.alignment: Qt.AlignHCenter
        }
        Loader {
            objectName: "dialogTitle"
            active: frame.title !== null
            visible: active
            sourceComponent: frame.title
            Layout.fillWidth: true
            Layout.minimumHeight: 44
            Layout.topMargin: 8
        }
        Rectangle {
            visible: frame.title !== null
            Layout.fillWidth: true
            height: 1
            color: Theme.colors.outlineVariant
        }
        Loader {
            objectName: "dialogBody"
            sourceComponent: frame.body
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
