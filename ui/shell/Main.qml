import QtQuick
import QtQuick.Controls
import Vantelo

// The root window.
ApplicationWindow {
    id: root
    objectName: "mainWindow"
    width: 1000
    height: 600
    visible: false
    title: L10n.appTitle
    color: Theme.colors.surface

    readonly property AppRouter appRouter: router

    ShellContent {
        anchors.fill: parent
        router: root.appRouter
    }
}
