import QtQuick
import QtQuick.Controls
import Vantelo

// Five stars showing `value` (0 to 5). A tap on a star rates with it; with
// `halves` a tap on a star's left half rates half a star less.
Row {
    id: root

    property real value: 0
    property bool halves: false
    property bool enabled: true
    property int starSize: 20

    signal rated(real stars)

    spacing: 2

    Repeater {
        model: 5
        ToolButton {
            id: star
            required property int index
            readonly property real full: index + 1
            objectName: "albumStar"
            enabled: root.enabled
            padding: 2
            icon.source: ""
            display: AbstractButton.IconOnly
            Accessible.name: L10n.texts.albumStarsLabel.arg(full)
            Accessible.onPressAction: root.rated(full)
            contentItem: Icon {
                name: root.value >= star.full ? "star" : (root.value >= star.full - 0.5 ? "star_half" : "star_border")
                size: root.starSize
                color: Theme.toastWarning
            }
            TapHandler {
                onTapped: (point) => root.rated(root.halves && point.position.x < star.width / 2 ? star.full - 0.5
                                                                                               : star.full)
            }
            Keys.onSpacePressed: root.rated(full)
            Keys.onReturnPressed: root.rated(full)
        }
    }
}
