import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vantelo

// The application's menus: Vantelo, Play Control, Window, Help. Items send
// their press to `commands` (AppMenuModel); their shortcuts work while the bar
// is hidden (mini window). F10 opens the first menu from the keyboard.
MenuBar {
    id: bar
    objectName: "appMenuBar"
    required property AppMenuModel commands
    // The window the Window menu acts on.
    property Window window: null
    signal aboutRequested()

    Accessible.name: L10n.texts.menuBar
    // The bar sits outside the shell content: the theme's colours are set here too.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.colors.primary
    Material.background: Theme.colors.surface
    Material.foreground: Theme.colors.onSurface
    delegate: MenuBarItem {
        objectName: "menuBarItem_" + (menu ? menu.objectName : "")
        Accessible.name: text
        Accessible.onPressAction: menu.open()
    }

    // Every menu: wide enough for its keys. Its items are made when it first
    // opens: no item shows before that, and building them all (with the
    // style's images) would hold up the window's first frame. The keys work
    // from the start: they are the bar's own shortcuts below.
    component AppMenu: ThemedMenu {
        id: lazyMenu
        width: Math.max(implicitWidth, 280)
        delegate: Component { ShortcutMenuItem {} }
        // Its root is a MenuEntries: the items, separators and submenus in order.
        property Component entries: null
        property QtObject madeEntries: null
        onAboutToShow: makeEntries()
        function makeEntries() {
            if (madeEntries || !entries)
                return
            madeEntries = entries.createObject(lazyMenu)
            for (const entry of madeEntries.entries) {
                if (entry instanceof Menu)
                    lazyMenu.addMenu(entry)
                else if (entry instanceof Item)
                    lazyMenu.addItem(entry)
            }
        }
    }
    component MenuEntries: QtObject {
        default property list<QtObject> entries
    }

    Shortcut {
        sequence: "F10"
        onActivated: bar.menus[0].open()
    }
    Shortcut {
        sequence: "Ctrl+W"
        onActivated: bar.commands.press(bar.commands.closeWindowAction)
    }
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: bar.commands.quit()
    }
    Shortcut {
        sequence: "F11"
        onActivated: bar.commands.toggleFullScreen(bar.window)
    }
    // The window's own keys (the arrows, Space) are InWindowKeys'.
    Instantiator {
        model: bar.commands?.playControlItems ?? []
        delegate: Shortcut {
            sequence: modelData.windowKey ? "" : modelData.shortcut
            onActivated: bar.commands.press(modelData.action)
        }
    }

    AppMenu {
        id: appMenu
        objectName: "appMenu"
        title: L10n.texts.menuApp
        entries: MenuEntries {
            MenuItem {
                objectName: "aboutItem"
                text: L10n.texts.menuAbout
                onTriggered: bar.aboutRequested()
            }
            MenuSeparator {}
            ShortcutMenuItem {
                objectName: "closeWindowItem"
                keyText: "Ctrl+W"
                action: Action {
                    text: L10n.texts.menuCloseWindow
                    onTriggered: bar.commands.press(bar.commands.closeWindowAction)
                }
            }
            ShortcutMenuItem {
                objectName: "quitItem"
                keyText: "Ctrl+Q"
                action: Action {
                    text: L10n.texts.menuQuit
                    onTriggered: bar.commands.quit()
                }
            }
        }
    }

    AppMenu {
        id: playControl
        objectName: "playControlMenu"
        title: L10n.texts.menuPlayControl
        entries: MenuEntries {
            Instantiator {
                model: bar.commands?.playControlItems ?? []
                delegate: ShortcutMenuItem {
                    objectName: "playControlItem_" + modelData.name
                    keyText: modelData.shortcut
                    action: Action {
                        text: modelData.text
                        onTriggered: bar.commands.press(modelData.action)
                    }
                }
                onObjectAdded: (index, item) => playControl.insertItem(index, item)
                onObjectRemoved: (index, item) => playControl.removeItem(item)
            }
            AppMenu {
                id: playModeMenu
                objectName: "playModeMenu"
                title: L10n.texts.menuPlayMode
                entries: MenuEntries {
                    Instantiator {
                        model: bar.commands?.playModeItems ?? []
                        delegate: MenuItem {
                            objectName: "playModeItem"
                            text: modelData.text
                            onTriggered: bar.commands.choosePlayMode(modelData.mode)
                        }
                        onObjectAdded: (index, item) => playModeMenu.insertItem(index, item)
                        onObjectRemoved: (index, item) => playModeMenu.removeItem(item)
                    }
                }
            }
        }
    }

    AppMenu {
        objectName: "windowMenu"
        title: L10n.texts.menuWindow
        entries: MenuEntries {
            MenuItem {
                objectName: "minimizeItem"
                text: L10n.texts.menuMinimize
                onTriggered: bar.commands.minimizeWindow(bar.window)
            }
            MenuItem {
                objectName: "maximizeItem"
                text: L10n.texts.menuMaximize
                onTriggered: bar.commands.toggleMaximized(bar.window)
            }
            MenuSeparator {}
            ShortcutMenuItem {
                objectName: "fullScreenItem"
                keyText: "F11"
                action: Action {
                    text: L10n.texts.menuFullScreen
                    onTriggered: bar.commands.toggleFullScreen(bar.window)
                }
            }
        }
    }

    AppMenu {
        objectName: "helpMenu"
        title: L10n.texts.menuHelp
        entries: MenuEntries {
            MenuItem { objectName: "faqItem"; text: L10n.texts.menuFaq; onTriggered: bar.commands.openHelp("faq") }
            MenuItem { objectName: "websiteItem"; text: L10n.texts.menuWebsite; onTriggered: bar.commands.openHelp("website") }
            MenuItem { objectName: "feedbackItem"; text: L10n.texts.menuFeedback; onTriggered: bar.commands.openHelp("feedback") }
        }
    }
}
