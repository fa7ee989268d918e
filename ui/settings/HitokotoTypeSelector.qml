import QtQuick
import QtQuick.Controls
import Vantelo

// The sheet of quote types: one switch per type; the page's working list
// follows each switch at once, so nothing is handed back.
DialogFrame {
    id: sheet
    objectName: "hitokotoTypeSelector"
    required property CustomContentSettingsModel model
    showHandle: true
    accessibleName: L10n.texts.customContentTypeSelector

    title: Label {
        leftPadding: 16
        text: L10n.texts.customContentTypeSelector
        font.bold: true
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.colors.onSurface
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    body: AppScrollView {
        id: scroller
        objectName: "hitokotoTypeList"
        viewName: L10n.texts.customContentTypeSelector
        clip: true
        contentWidth: availableWidth
        Column {
            width: scroller.availableWidth
            topPadding: Theme.spacingLarge
            bottomPadding: Theme.spacingLarge
            SettingsSection {
                title: L10n.texts.customContentTypeMultiple
                Repeater {
                    model: sheet.model.typeChoices
                    delegate: SettingsSwitchTile {
                        required property var modelData
                        objectName: "hitokotoType_" + modelData.code
                        title: modelData.label
                        checked: modelData.checked
                        onToggledTo: (value) => sheet.model.setType(modelData.code, value)
                    }
                }
            }
        }
    }
}
