import QtQuick
import QtQuick.Controls
import Vantelo

// A pull-down menu of a list page from its model's entries ({ label, enabled,
// icon, destructive }); reports the index of the entry tapped.
ThemedMenu {
    id: menu

    property var entries: []
    property string entryName: "listMenuEntry"
    // Items declared inside the menu (a head row) stay above the entries.
    property int entryOffset: 0

    signal chosen(int index)

    // A Menu is no Item and takes no Accessible properties: the list that
    // holds the entries carries the menu's name for screen readers (the
    // style's own list otherwise).
    contentItem: ListView {
        objectName: "listActionMenuList"
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: menu.currentIndex
        ScrollIndicator.vertical: ScrollIndicator {}
        Accessible.role: Accessible.PopupMenu
        Accessible.name: menu.title
    }

    Instantiator {
        model: menu.entries
        delegate: MenuItem {
            id: entry
            required property var modelData
            required property int index
            // The menu may go first when a page closes with its entries still bound.
            objectName: menu ? menu.entryName : ""
            text: modelData.label
            enabled: modelData.enabled === true
            Accessible.name: text
            Accessible.onPressAction: triggered()
            onTriggered: menu.chosen(index)
            contentItem: Row {
                spacing: 12
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.modelData.icon || ""
                    color: entry.modelData.destructive ? Theme.colors.error : Theme.colors.onSurface
                    opacity: entry.enabled ? 1 : 0.4
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.text
                    textFormat: Text.PlainText
                    color: entry.modelData.destructive ? Theme.colors.error : Theme.colors.onSurface
                    opacity: entry.enabled ? 1 : 0.4
                }
            }
        }
        onObjectAdded: (index, item) => menu.insertItem(index + menu.entryOffset, item)
        onObjectRemoved: (index, item) => { if (menu) menu.removeItem(item) }
    }
}
