import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vantelo

// A menu in the theme's colours: a menu is a popup of its own and does not
// take the style of the item that opens it.
Menu {
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.background: Theme.colors.surfaceContainerHigh
    Material.foreground: Theme.colors.onSurface
}
