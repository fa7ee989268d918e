import QtQuick
import QtQuick.Controls
import Vantelo

// A song row's context menu from the entries of songMenuForQml, with the
// rating submenu built from its own entries.
ThemedMenu {
    id: menu

    property var entries: []

    signal chosen(int action, real stars)

    Instantiator {
        model: menu.entries
        delegate: Loader {
            required property var modelData
            sourceComponent: modelData.kind === "separator" ? separatorEntry
                           : modelData.kind === "submenu" ? submenuEntry : actionEntry
            onLoaded: item.entry = modelData
        }
        onObjectAdded: (index, loader) => {
            if (loader.item instanceof Menu)
                menu.insertMenu(index, loader.item)
            else
                menu.insertItem(index, loader.item)
        }
        // New entries replace the loaders: take their entries out first, or
        // the menu keeps an entry pointing at a destroyed submenu and crashes
        // when it is destroyed itself.
        // take*, not remove*: the loader still owns (and destroys) its entry.
        onObjectRemoved: (index, loader) => {
            for (let i = 0; loader.item && i < menu.count; ++i) {
                const entry = menu.itemAt(i)
                if (entry === loader.item || (entry && entry.subMenu === loader.item)) {
                    if (loader.item instanceof Menu)
                        menu.takeMenu(i)
                    else
                        menu.takeItem(i)
                    return
                }
            }
        }
    }

    Component {
        id: separatorEntry
        MenuSeparator {
            property var entry
        }
    }
    Component {
        id: actionEntry
        MenuItem {
            property var entry: ({})
            objectName: "songMenuEntry"
            text: entry.label || ""
            enabled: entry.enabled === true
            checkable: entry.kind === "checkbox"
            checked: entry.checked === true
            Accessible.name: text
            onTriggered: menu.chosen(entry.action, entry.stars)
        }
    }
    Component {
        id: submenuEntry
        ThemedMenu {
            id: submenu
            property var entry: ({})
            title: entry.label || ""
            Instantiator {
                model: submenu.entry.entries || []
                delegate: MenuItem {
                    required property var modelData
                    objectName: "songMenuEntry"
                    text: modelData.label
                    checkable: true
                    checked: modelData.checked
                    Accessible.name: text
                    onTriggered: menu.chosen(modelData.action, modelData.stars)
                }
                onObjectAdded: (index, item) => submenu.insertItem(index, item)
            }
        }
    }
}
