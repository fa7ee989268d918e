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

    readonly property AppRouter appRouter: AppServices.router

    // Hidden in the mini window; its shortcuts keep working there.
    menuBar: AppMenuBar {
        commands: AppServices.appMenu
        window: root
        visible: !AppServices.appMenu.miniMode
        onAboutRequested: AppServices.pageShell.panels.showAppDialog(aboutDialog, true, true)
    }

    InWindowKeys { commands: AppServices.appMenu }

    ShellContent {
        anchors.fill: parent
        router: root.appRouter
        miniMode: AppServices.appMenu.miniMode
    }

    Component {
        id: aboutDialog
        AboutDialog { commands: AppServices.appMenu }
    }
}
