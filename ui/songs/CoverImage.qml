import QtQuick
import Vantelo

// The square cover of a song, album, artist or playlist. Until a cover file
// is known it shows `placeholder` on `placeholderColor`; while a load runs,
// the plain square (or the picture it already holds).
Item {
    id: root

    property var cover
    property bool delayLoad: false
    property real size: 48
    property real radius: 0
    // Fill the square (cut the picture) rather than fit the picture inside it.
    property bool crop: false
    property bool alignTop: false
    property color placeholderColor: Theme.coverPlaceholder
    property Component placeholder
    // A cover with another key text gets a fresh state, as a new widget would.
    property bool keyedByCover: false
    readonly property bool hasFile: coverState.file !== ""
    readonly property bool loading: coverState.loading

    signal loaded(var file)

    width: size
    height: size
    Accessible.ignored: true

    CoverImageState {
        id: coverState
        services: AppServices.coverServices
        cover: root.cover
        delayLoad: root.delayLoad
        keyedByCover: root.keyedByCover
        onLoaded: file => root.loaded(file)
    }

    Rectangle {
        objectName: "coverBox"
        anchors.fill: parent
        radius: root.radius
        color: root.placeholderColor
        clip: true
        antialiasing: true

        Image {
            objectName: "coverPicture"
            anchors.fill: parent
            visible: root.hasFile
            asynchronous: true
            source: coverState.file !== "" ? coverState.imageSource(root.radius / Math.max(root.size, 1),
                                                                     root.crop, root.alignTop) : ""
            sourceSize: Qt.size(root.size * Screen.devicePixelRatio, root.size * Screen.devicePixelRatio)
            fillMode: Image.PreserveAspectFit
            verticalAlignment: root.alignTop ? Image.AlignTop : Image.AlignVCenter
            smooth: true
        }

        Loader {
            objectName: "coverPlaceholder"
            anchors.fill: parent
            active: !root.hasFile && !root.loading && root.placeholder !== null
            sourceComponent: root.placeholder
        }
    }
}
