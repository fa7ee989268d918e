import QtQuick
import Qt5Compat.GraphicalEffects

// The rounded corners of AppImage, in a file of its own: the effects module
// and the shader compiler it links load only once an image is masked, never
// on the way to the first frame.
OpacityMask {
    id: mask
    property real radius: 0
    maskSource: Rectangle {
        width: mask.width
        height: mask.height
        radius: mask.radius
    }
}
