import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Vantelo

// One genre of the genres grid: its name, centred on one line, over a
// diagonal gradient (top-left to bottom-right) in rounded corners.
Item {
    id: tile

    property string title
    property color first
    property color second
    // The tile the pointer last entered: its title stands out.
    property bool highlighted: false
    property bool current: false
    readonly property real radius: Theme.chipRadius

    signal tapped()
    signal entered()

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: tile.tapped()

    Shape {
        id: fill
        anchors.fill: parent
        anchors.margins: 4
        readonly property real r: Math.min(tile.radius, width / 2, height / 2)
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: fill.width; y2: fill.height
                spread: ShapeGradient.PadSpread
                GradientStop { position: 0; color: tile.first }
                GradientStop { position: 1; color: tile.second }
            }
            startX: fill.r; startY: 0
            PathLine { x: fill.width - fill.r; y: 0 }
            PathArc { x: fill.width; y: fill.r; radiusX: fill.r; radiusY: fill.r }
            PathLine { x: fill.width; y: fill.height - fill.r }
            PathArc { x: fill.width - fill.r; y: fill.height; radiusX: fill.r; radiusY: fill.r }
            PathLine { x: fill.r; y: fill.height }
            PathArc { x: 0; y: fill.height - fill.r; radiusX: fill.r; radiusY: fill.r }
            PathLine { x: 0; y: fill.r }
            PathArc { x: fill.r; y: 0; radiusX: fill.r; radiusY: fill.r }
        }
    }

    // The keyboard's place in the grid.
    Rectangle {
        anchors.fill: fill
        anchors.margins: -2
        visible: tile.current
        radius: fill.r + 2
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.primary
    }

    Label {
        objectName: "genreTileTitle"
        anchors.fill: fill
        anchors.leftMargin: Theme.spacing
        anchors.rightMargin: Theme.spacing
        text: tile.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        font.pixelSize: Theme.fontLarge
        font.bold: tile.highlighted
        font.underline: tile.highlighted
        // Readable on every random colour: the tiles are light on a light
        // theme and dark on a dark one.
        color: Theme.dark ? "white" : "black"
    }

    HoverHandler {
        onHoveredChanged: if (hovered) tile.entered()
    }
    TapHandler {
        onTapped: tile.tapped()
    }
}
