import QtQuick
import Vantelo

// The small coloured badge at the start of a settings row: an icon on a
// rounded box filled from a lighter shade at the top to its colour at the
// bottom, with a faint shadow. `colour` and `iconColour` are null for none
// (SettingsBadgeColours holds the rule).
Item {
    id: badge
    property string iconName
    property var colour: null
    property var iconColour: null
    property int iconSize: 18
    // What a screen reader says for the picture.
    property string name: iconName
    readonly property var colours: SettingsBadgeColours.of(colour, iconColour)

    implicitWidth: iconSize + 4
    implicitHeight: iconSize + 4
    Accessible.role: Accessible.Graphic
    Accessible.name: name

    Rectangle {
        anchors.fill: box
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        radius: box.radius
        color: "#33000000"
    }
    Rectangle {
        id: box
        objectName: "settingsIconBadgeBox"
        anchors.fill: parent
        radius: 6
        gradient: Gradient {
            GradientStop { position: 0; color: badge.colours.light }
            GradientStop { position: 1; color: badge.colours.base }
        }
        Icon {
            objectName: "settingsIconBadgeIcon"
            anchors.centerIn: parent
            name: badge.iconName
            size: badge.iconSize
            color: badge.colours.icon
        }
    }
}
