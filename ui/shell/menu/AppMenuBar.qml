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
        id: title
        objectName: "menuBarItem_" + (menu ? menu.objectName : "")
        // Hover neither highlights nor opens a title for the bar: a title
        // still hovered when its menu closed by Escape kept the bar open,
        // and the next title clicked closed the menu its hover had opened.
        hoverEnabled: false
        Accessible.name: text
        Accessible.onPressAction: menu.open()
        // Drawn here: the style's ripple is not clipped by the software
        // renderer and covered the corner of the window.
        background: Rectangle {
            objectName: "menuBarItemBackground"
            implicitWidth: 40
            implicitHeight: 40
            color: title.highlighted || title.down ? Theme.colors.surfaceContainerHighest
                 : pointer.hovered ? Theme.colors.surfaceContainerHigh : "transparent"
            HoverHandler { id: pointer }
        }
    }

    // Every menu: wide enough for its keys. A press on the bar is left to
    // the bar, which closes the menu of the title pressed again.
    component AppMenu: ThemedMenu {
        width: Math.max(implicitWidth, 280)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        delegate: Component { ShortcutMenuItem {} }
    }

    Shortcut {
        sequence: "F10"
        onActivated: bar.menus[0].open()
    }

    AppMenu {
        id: appMenu
        objectName: "appMenu"
        title: L10n.texts.menuApp
        MenuItem {
            objectName: "aboutItem"
            text: L10n.texts.menuAbout
            onTriggered: bar.aboutRequested()
        }
        MenuSeparator {}
        ShortcutMenuItem {
            objectName: "closeWindowItem"
            action: Action {
                text: L10n.texts.menuCloseWindow
                shortcut: bar.commands?.closeWindowShortcut ?? ""
                onTriggered: bar.commands.press(bar.commands.closeWindowAction)
            }
        }
        ShortcutMenuItem {
            objectName: "quitItem"
            action: Action {
                text: L10n.texts.menuQuit
                shortcut: "Ctrl+Q"
                onTriggered: bar.commands.quit()
            }
        }
    }

    AppMenu {
        id: playControl
        objectName: "playControlMenu"
        title: L10n.texts.menuPlayControl
        Instantiator {
            model: bar.commands?.playControlItems ?? []
            delegate: ShortcutMenuItem {
                objectName: "playControlItem_" + modelData.name
                keyText: modelData.shortcut
                action: Action {
                    text: modelData.text
                    shortcut: modelData.windowKey ? "" : modelData.shortcut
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

    AppMenu {
        objectName: "windowMenu"
        title: L10n.texts.menuWindow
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
            action: Action {
                text: L10n.texts.menuFullScreen
                shortcut: "F11"
                onTriggered: bar.commands.toggleFullScreen(bar.window)
            }
        }
    }

    AppMenu {
        objectName: "helpMenu"
        title: L10n.texts.menuHelp
        MenuItem { objectName: "faqItem"; text: L10n.texts.menuFaq; onTriggered: bar.commands.openHelp("faq") }
        MenuItem { objectName: "websiteItem"; text: L10n.texts.menuWebsite; onTriggered: bar.commands.openHelp("website") }
        MenuItem { objectName: "feedbackItem"; text: L10n.texts.menuFeedback; onTriggered: bar.commands.openHelp("feedback") }
    }
}
