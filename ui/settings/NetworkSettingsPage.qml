import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Network Settings": the proxy for server requests and a check of the
// server in use through the typed address.
SettingsPageLayout {
    id: page
    objectName: "networkSettingsPage"
    property var route: ({})
    title: L10n.texts.networkTitle

    NetworkSettingsModel {
        id: network
        services: AppServices.settingsServices
    }

    desktopActions: [
        Button {
            objectName: "networkSaveButton"
            text: L10n.texts.networkSave
            flat: true
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: network.saveNetworkPage(addressField.text, true)
        }
    ]

    SettingsSection {
        SettingsSwitchTile {
            objectName: "networkEnableProxyRow"
            title: L10n.texts.networkEnableProxy
            iconName: "tune"
            checked: network.enableProxy
            onToggledTo: (value) => network.setEnableProxy(value)
        }
        SettingsTile {
            id: addressRow
            objectName: "networkProxyAddressRow"
            title: L10n.texts.networkProxyAddress
            description: L10n.texts.networkProxyHint
            iconName: "link"
            // Select or Enter on the row moves into its field.
            onClicked: addressField.forceActiveFocus()
            trailing: TextField {
                id: addressField
                objectName: "networkProxyAddressField"
                width: 200
                // The stored address once, on opening: later writes of the
                // section never overwrite what the user is typing.
                Component.onCompleted: text = network.proxyAddress
                placeholderText: "127.0.0.1:7890"
                selectByMouse: true
                Accessible.name: L10n.texts.networkProxyAddress
                Accessible.description: text
                // The return key stores the address, quietly.
                onAccepted: network.saveNetworkPage(text, false)
                Keys.onEscapePressed: addressRow.forceActiveFocus()
                onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys, [addressField])
            }
        }
        SettingsTile {
            objectName: "networkCheckRow"
            title: L10n.texts.networkCheckConnection
            description: network.checkAddress
            iconName: "refresh"
            enabled: network.canCheck
            onClicked: network.checkConnection(addressField.text)
            trailing: BusyIndicator {
                objectName: "networkCheckBusy"
                visible: network.checking
                running: visible
                width: 24
                height: 24
            }
        }
    }
}
