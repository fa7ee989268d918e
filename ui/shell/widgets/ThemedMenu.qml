import QtQuick
import QtQuick.Controls
// Qualified, so the menu itself stays the configured style's; only the
// attached theme properties come from here.
import QtQuick.Controls.Material as M
import Vantelo

// A menu in the theme's colours: a menu is a popup of its own and does not
// take the style of the item that opens it.
Menu {
    id: menu
    M.Material.theme: Theme.dark ? M.Material.Dark : M.Material.Light
    M.Material.background: Theme.colors.surfaceContainerHigh
    M.Material.foreground: Theme.colors.onSurface
    // Drawn here: the style's panel goes through a layer effect that the
    // software renderer drops, leaving the items over the bare page.
    background: Rectangle {
        objectName: "menuBackground"
        implicitWidth: 200
        implicitHeight: 40
        radius: 4
        color: Theme.colors.surfaceContainerHigh
        border.width: 1
        border.color: Theme.colors.outlineVariant
    }
}
