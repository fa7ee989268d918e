import QtQuick
import QtQuick.Controls
import Vantelo

// The cover thumbnail that shows or hides the now-playing page; hovering
// shows which way it goes. Without a cover it shows the application icon.
AbstractButton {
    id: button
    objectName: "coverButton"
    property string source
    property bool pageShown: false
    implicitWidth: 44
    implicitHeight: 44
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: L10n.texts.routeNowPlaying
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    contentItem: Item {
        Image {
            anchors.fill: parent
            source: button.source !== "" ? button.source : "qrc:/Vantelo/resources/app/app_icon.svg"
            sourceSize: Qt.size(44 * Screen.devicePixelRatio, 44 * Screen.devicePixelRatio)
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        Rectangle {
            objectName: "coverButtonHover"
            anchors.fill: parent
            radius: 4
            visible: button.hovered || button.visualFocus
            color: Qt.rgba(Theme.colors.inverseSurface.r, Theme.colors.inverseSurface.g,
                           Theme.colors.inverseSurface.b, 0.6)
            Icon {
                anchors.centerIn: parent
                name: button.pageShown ? "expand_more" : "expand_less"
                size: 28
                color: Theme.colors.onInverseSurface
            }
        }
    }
}
