import QtQuick
import Vantelo

// One bundled icon by name ("home", "search"...), tinted in one colour.
Image {
    id: icon
    property string name
    property color color: Theme.colors.onSurface
    property int size: Theme.iconSize

    width: size
    height: size
    sourceSize: Qt.size(size * Screen.devicePixelRatio, size * Screen.devicePixelRatio)
    source: name === "" ? "" : "image://icon/" + name + "/" + String(color).slice(1)
    fillMode: Image.PreserveAspectFit
    smooth: true
    Accessible.ignored: true
}
