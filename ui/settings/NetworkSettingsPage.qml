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
    walksRows: true
    // The "Proxy Address" row, or its field, holds the focus.
    readonly property bool addressRowFocused: addressRow.activeFocus || addressField.activeFocus

    // The confirm key's release on the address row puts the cursor into its
    // field; that release goes no further wherever the focus is.
    Keys.onReleased: (event) => {
        const confirm = event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
        if (!confirm || event.isAutoRepeat)
            return
        if (page.addressRowFocused && !addressField.activeFocus)
            addressField.forceActiveFocus(Qt.TabFocusReason)
        event.accepted = true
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
    tvActions: [
        FocusButton {
            objectName: "networkSaveTvButton"
            text: L10n.texts.networkSave
            shrink: true
            onClicked: network.saveNetworkPage(addressField.text, true)
        }
    ]

    // A tap beside the field takes the focus out of it, back to its row.
    TapHandler {
        objectName: "networkOutsideTap"
        onTapped: if (addressField.activeFocus) addressRow.forceActiveFocus(Qt.MouseFocusReason)
    }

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
            // A press of the confirm key waits for its release (the page's);
            // a click moves into the field at once.
            confirmsOnRelease: true
            onClicked: addressField.forceActiveFocus()
            trailing: Item {
                implicitWidth: addressField.width
                implicitHeight: addressField.implicitHeight
                // On the focused row the field's text is black, on a light
                // chip so that it reads on the dark lists as well.
                Rectangle {
                    objectName: "networkProxyAddressChip"
                    // Around the text line, which the field's underline room puts above its middle.
                    x: -Theme.spacingSmall
                    y: addressField.topPadding - 6
                    width: addressField.width + 2 * Theme.spacingSmall
                    height: addressField.contentHeight + 12
                    visible: page.addressRowFocused
                    radius: Theme.chipRadius
                    color: Theme.focusChipFocused
                }
                TextField {
                    id: addressField
                    objectName: "networkProxyAddressField"
                    width: 200
                    color: page.addressRowFocused ? "black" : addressRow.settingsTheme.tileText
                    placeholderTextColor: page.addressRowFocused ? Qt.rgba(0, 0, 0, 0.54)
                                                                 : addressRow.settingsTheme.tileDescription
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
