import QtQuick
import Vantelo

// The two pictures of a BackgroundImageSwitcher, the visible one faded in
// over 500 ms while the other fades out.
Item {
    id: layer
    objectName: "backgroundImageLayer"
    property var switcher
    clip: true
    Accessible.ignored: true

    BackgroundPictureItem {
        objectName: "backgroundSlotA"
        anchors.fill: parent
        image: layer.switcher ? layer.switcher.slotAImage : undefined
        opacity: layer.switcher && !layer.switcher.showSlotA ? 0.0 : 1.0
        Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.Linear } }
    }
    BackgroundPictureItem {
        objectName: "backgroundSlotB"
        anchors.fill: parent
        image: layer.switcher ? layer.switcher.slotBImage : undefined
        opacity: layer.switcher && !layer.switcher.showSlotA ? 1.0 : 0.0
        Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.Linear } }
    }
}
