import QtQuick
import QtQuick.Controls
import Vantelo

// One section of a settings list: its title over a card of tiles. The
// colours come from the list's theme, which the settings page layout hands
// to each of its sections.
Column {
    id: section
    objectName: "settingsSection"
    property string title
    property var settingsTheme: Theme.dark ? Theme.settingsListDarkTheme : Theme.settingsListLightTheme
    default property alias tiles: tileColumn.data
    width: parent ? parent.width : implicitWidth
    spacing: Theme.spacingSmall

    Label {
        objectName: "settingsSectionTitle"
        visible: section.title !== ""
        leftPadding: Theme.spacingLarge
        text: section.title
        font.pixelSize: Theme.fontSmall
        color: section.settingsTheme.sectionTitle
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Rectangle {
        objectName: "settingsSectionCard"
        width: section.width
        height: tileColumn.implicitHeight
        radius: Theme.cardRadius
        color: section.settingsTheme.sectionBackground
        Column {
            id: tileColumn
            width: parent.width
            // A tile asks its section for the theme; a line between tiles.
            onChildrenChanged: section.shareTheme()
        }
    }
    onSettingsThemeChanged: shareTheme()
    function shareTheme() {
        // Counted among the tiles only: a Repeater of tiles is a child too.
        let tiles = 0
        for (let i = 0; i < tileColumn.children.length; ++i) {
            const tile = tileColumn.children[i]
            if (tile.settingsTheme !== undefined)
                tile.settingsTheme = section.settingsTheme
            if (tile.firstInSection !== undefined)
                tile.firstInSection = tiles++ === 0
        }
    }
}
