import QtQuick
import QtQuick.Controls
// Qualified, so the menu itself stays the configured style's; only the
// attached theme properties come from here.
import QtQuick.Controls.Material as M
import Vantelo

// A menu in the theme's colours: a menu is a popup of its own and does not
// take the style of the item that opens it.
Menu {
    M.Material.theme: Theme.dark ? M.Material.Dark : M.Material.Light
    M.Material.background: Theme.colors.surfaceContainerHigh
    M.Material.foreground: Theme.colors.onSurface
}
