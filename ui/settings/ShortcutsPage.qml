import QtQuick
import QtQuick.Controls
import Vantelo

// "Shortcuts": the keys bound inside the window, listed, and the system-wide
// hot keys, each switched on or off through the hot-key holder.
SettingsPageLayout {
    id: page
    objectName: "shortcutsPage"
    property var route: ({})
    title: L10n.texts.shortcutsTitle

    ShortcutsModel {
        id: shortcuts
        services: AppServices.settingsServices
        hotkeys: AppServices.hotkeys
    }

    SettingsSection {
        objectName: "appShortcutsSection"
        title: L10n.texts.shortcutsApp
        Repeater {
            model: shortcuts.appShortcuts
            delegate: SettingsTile {
                required property var modelData
                objectName: "appShortcut_" + modelData.name
                title: modelData.title
                focusPolicy: Qt.StrongFocus
                Accessible.description: modelData.keys
                trailing: Item {
                    implicitWidth: modelData.icon !== "" ? keyIcon.implicitWidth : keyText.implicitWidth
                    implicitHeight: Math.max(keyIcon.implicitHeight, keyText.implicitHeight)
                    Label {
                        id: keyText
                        objectName: "shortcutKeys"
                        anchors.right: parent.right
                        visible: modelData.icon === ""
                        text: modelData.keys
                        textFormat: Text.PlainText
                        color: Theme.colors.onSurfaceVariant
                        Accessible.name: text
                    }
                    Icon {
                        id: keyIcon
                        anchors.right: parent.right
                        visible: modelData.icon !== ""
                        name: modelData.icon !== "" ? modelData.icon : "search"
                        size: Theme.iconSmall
                        color: Theme.colors.onSurfaceVariant
                    }
                }
            }
        }
    }
    SettingsSection {
        objectName: "systemHotkeysSection"
        title: L10n.texts.shortcutsSystem
        Repeater {
            model: shortcuts.systemHotkeys
            delegate: SettingsSwitchTile {
                required property var modelData
                objectName: "systemHotkey_" + modelData.name
                title: modelData.title
                description: modelData.keys
                checked: modelData.on
                enabled: shortcuts.systemHotkeysAvailable
                onToggledTo: (value) => shortcuts.setSystemHotkey(modelData.action, value)
            }
        }
    }
}
