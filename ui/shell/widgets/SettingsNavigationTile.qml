import QtQuick
import Vantelo

// A settings row that opens something (as a rule a sub-page): it ends in a chevron.
SettingsTile {
    id: tile
    objectName: "settingsNavigationTile"
    accessibleRole: Accessible.Button
    trailing: Icon {
        objectName: "settingsChevron"
        name: "chevron_right"
        size: Theme.iconSmall
        color: tile.enabled ? tile.settingsTheme.tileDescription : tile.settingsTheme.inactive
    }
}
