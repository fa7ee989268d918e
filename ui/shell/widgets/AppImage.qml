import QtQuick
import Vantelo

// An image from any source (file, network, image provider) at a fixed size
// with rounded corners. A failed load keeps the picture already shown; a new
// source replaces it only once it has decoded.
Item {
    id: image
    objectName: "appImage"
    property url source
    property real borderRadius: 0
    // The source on screen (empty until the first picture has decoded).
    readonly property url shownSource: shown.source

    Image {
        id: loader
        objectName: "appImageLoader"
        visible: false
        asynchronous: true
        source: image.source
        sourceSize: Qt.size(image.width * Screen.devicePixelRatio, image.height * Screen.devicePixelRatio)
        onStatusChanged: {
            if (status === Image.Ready)
                shown.source = source
            else if (status === Image.Error)
                console.debug("Image load error: " + source)
        }
    }

    Image {
        id: shown
        objectName: "appImagePicture"
        anchors.fill: parent
        sourceSize: loader.sourceSize
        fillMode: Image.PreserveAspectCrop
        visible: source.toString() !== ""
        // The software renderer has no shader effects: corners stay square there.
        // Without a picture there is nothing to mask (and no effect to build).
        layer.enabled: image.borderRadius > 0 && visible && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: Component {
            Item {
                id: cornerLayer
                // The layer hands its texture over here.
                property var source
                Loader {
                    anchors.fill: parent
                    source: "RoundedCornerMask.qml"
                    onLoaded: {
                        item.source = Qt.binding(() => cornerLayer.source);
                        item.radius = Qt.binding(() => image.borderRadius);
                    }
                }
            }
        }
    }
}
