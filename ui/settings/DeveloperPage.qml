import QtQuick
import QtQuick.Controls
import Vantelo

// "Developer": the log level (at the next launch) and the log, the clearing
// of the local database cache, and the audio output device while the media
// engine lists any.
SettingsPageLayout {
    id: page
    objectName: "developerPage"
    property var route: ({})
    title: L10n.texts.developerTitle

    DeveloperModel {
        id: developer
        services: AppServices.settingsServices
    }

    Component {
        id: clearQuestion
        ConfirmDialog {
            objectName: "clearDatabaseQuestion"
            type: "warning"
            title: L10n.texts.developerWarning
            message: L10n.texts.developerContinue
            confirmLabel: L10n.texts.developerConfirm
            cancelLabel: L10n.texts.developerCancel
            Keys.onEscapePressed: cancelled(true)
            onConfirmed: {
                developer.clearDatabaseCache()
                AppServices.pageShell.panels.closeTopRoute()
            }
            onCancelled: AppServices.pageShell.panels.closeTopRoute()
        }
    }
    function confirmClearDatabaseCache() {
        if (AppServices.pageShell)
            AppServices.pageShell.panels.showAppDialog(clearQuestion, true, true)
    }

    SettingsSection {
        objectName: "logSection"
        title: L10n.texts.developerLog
        SettingsChoiceTile {
            objectName: "logLevelRow"
            title: L10n.texts.developerLogLevel
            iconName: "tune"
            value: developer.logLevel
            items: developer.logLevelChoices
            onChosen: (value) => developer.chooseLogLevel(value)
        }
        SettingsNavigationTile {
            objectName: "logRow"
            title: L10n.texts.developerLog
            iconName: "library_books"
            onClicked: developer.openLog()
        }
    }
    SettingsSection {
        objectName: "miscSection"
        title: L10n.texts.developerMisc
        SettingsNavigationTile {
            objectName: "clearDatabaseCacheRow"
            title: L10n.texts.developerClearCache
            iconName: "delete"
            onClicked: page.confirmClearDatabaseCache()
        }
    }
    SettingsSection {
        objectName: "outputDeviceSection"
        visible: developer.devices.length > 0
        title: L10n.texts.developerOutputDevice
        Repeater {
            model: developer.devices
            delegate: SettingsTile {
                required property var modelData
                required property int index
                objectName: "outputDevice_" + index
                title: modelData.description !== "" ? modelData.description : modelData.name
                iconName: "speaker"
                accessibleRole: Accessible.RadioButton
                accessibleCheckable: true
                checked: modelData.current
                Accessible.onToggleAction: clicked()
                onClicked: developer.chooseDevice(modelData.name)
                trailing: Icon {
                    objectName: "outputDeviceCheck"
                    visible: modelData.current
                    name: "check"
                    size: Theme.iconSmall
                    color: Theme.colors.primary
                }
            }
        }
    }
}
