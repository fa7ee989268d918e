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

    // Hidden in the mini window; its shortcuts keep working there.
    menuBar: AppMenuBar {
        commands: appMenu
        window: root
        visible: !appMenu.miniMode
        onAboutRequested: pageShell.panels.showAppDialog(aboutDialog, true, true)
    }

    InWindowKeys { commands: appMenu }

    ShellContent {
        anchors.fill: parent
        router: root.appRouter
        miniMode: appMenu.miniMode
    }

    Component {
        id: aboutDialog
        AboutDialog { commands: appMenu }
    }
}
