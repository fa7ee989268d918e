import QtQuick
import QtQuick.Controls
import Vantelo

// The page of a screen that is not built yet: its frame and its title.
AdaptivePageFrame {
    id: page
    objectName: "placeholderPage"
    property var route: ({})
    title: route.title ?? ""

    Label {
        objectName: "placeholderTitle"
        anchors.centerIn: parent
        text: page.title
        font.pixelSize: Theme.fontTitle
        color: Theme.colors.onSurfaceVariant
        Accessible.name: text
    }
}
