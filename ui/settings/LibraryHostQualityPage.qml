import QtQuick
import QtQuick.Controls
import Vantelo

// "Online Music Quality" of one line: "Default" (the general setting), then
// the qualities from best to smallest; the chosen one carries a check mark.
SettingsPageLayout {
    id: page
    objectName: "libraryHostQualityPage"
    property var route: ({})
    title: L10n.texts.hostLinesQuality

    LibraryHostQualityModel {
        id: quality
        services: AppServices.settingsServices
        serverId: (page.route.pathParameters ?? {}).id ?? ""
        host: (page.route.pathParameters ?? {}).host ?? ""
    }

    SettingsSection {
        Repeater {
            model: quality.choices
            delegate: SettingsTile {
                required property int index
                required property var modelData
                objectName: "hostQualityChoice_" + index
                title: modelData.label
                accessibleRole: Accessible.RadioButton
                accessibleCheckable: true
                checked: modelData.selected
                Accessible.onToggleAction: clicked()
                onClicked: quality.choose(index)
                trailing: Icon {
                    objectName: "hostQualityMark"
                    visible: modelData.selected
                    name: "check"
                    color: Theme.colors.primary
                }
            }
        }
    }
}
