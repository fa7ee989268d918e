import QtQuick
import QtQuick.Controls
import Vantelo

// "Custom Content": the control bar's text after the last lyric line, the
// text at the end of lists and the quote service that may replace it. The
// page edits a copy: only Save stores.
SettingsPageLayout {
    id: page
    objectName: "customContentSettingsPage"
    property var route: ({})
    title: L10n.texts.customContentTitle
    desktopActions: [
        ToolButton {
            objectName: "customContentSaveButton"
            text: L10n.texts.customContentSave
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: content.save()
        }
    ]

    CustomContentSettingsModel {
        id: content
        services: AppServices.settingsServices
    }

    // Kept alive: shown again, it edits a fresh copy of the stored record.
    onVisibleChanged: if (visible) content.reload()

    readonly property var inputFields: [lyricEndingRow.input, listEndingRow.input]

    Component {
        id: typeSheet
        HitokotoTypeSelector { model: content }
    }

    SettingsSection {
        objectName: "lyricEndingSection"
        title: L10n.texts.customContentLyricEnding
        SettingsInputTile {
            id: lyricEndingRow
            objectName: "lyricEndingRow"
            title: L10n.texts.customContentPleaseEnter
            // The same in every language: the control bar shows it as it stands.
            placeholder: "End"
            inputText: content.lyricEndingText
            focusGroup: page.inputFields
            onEdited: (text) => content.lyricEndingText = text
        }
        Label {
            objectName: "variablesHeading"
            width: parent ? parent.width : implicitWidth
            leftPadding: Theme.spacingLarge
            topPadding: Theme.spacingSmall
            text: L10n.texts.customContentVariables
            font.pixelSize: Theme.fontSmall
            color: Theme.dark ? Theme.settingsListDarkTheme.tileDescription
                              : Theme.settingsListLightTheme.tileDescription
            Accessible.name: text
        }
        Repeater {
            model: content.variables
            delegate: Row {
                required property var modelData
                leftPadding: Theme.spacingLarge
                bottomPadding: Theme.spacingSmall
                spacing: 0
                AbstractButton {
                    id: variableButton
                    objectName: "variable_" + modelData.name
                    text: modelData.name
                    focusPolicy: Qt.StrongFocus
                    contentItem: Label {
                        text: variableButton.text
                        font.pixelSize: Theme.fontSmall
                        font.underline: variableButton.hovered || variableButton.visualFocus
                        color: Theme.colors.primary
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    Accessible.role: Accessible.Link
                    Accessible.name: text
                    Accessible.description: modelData.meaning
                    Accessible.onPressAction: clicked()
                    onClicked: content.appendVariable(modelData.name)
                }
                Label {
                    text: modelData.meaning
                    font.pixelSize: Theme.fontSmall
                    color: Theme.dark ? Theme.settingsListDarkTheme.tileDescription
                                      : Theme.settingsListLightTheme.tileDescription
                }
            }
        }
    }
    SettingsSection {
        objectName: "listEndingSection"
        title: L10n.texts.customContentListEnding
        SettingsInputTile {
            id: listEndingRow
            objectName: "listEndingRow"
            title: L10n.texts.customContentPleaseEnter
            placeholder: content.listEndingHint
            inputText: content.listEndingText
            focusGroup: page.inputFields
            onEdited: (text) => content.listEndingText = text
        }
        SettingsSwitchTile {
            objectName: "hitokotoRow"
            title: L10n.texts.customContentHitokoto
            description: content.hitokotoOn ? "" : L10n.texts.customContentHitokotoHint
            iconName: "recommend"
            checked: content.hitokotoOn
            onToggledTo: (value) => content.setHitokoto(value)
        }
        SettingsNavigationTile {
            objectName: "hitokotoConfigRow"
            visible: content.hitokotoOn
            title: L10n.texts.customContentApiConfig
            iconName: "tune"
            onClicked: AppServices.pageShell.panels.showAppDialog(typeSheet)
        }
        SettingsLinkNote {
            objectName: "quoteSourceNote"
            visible: content.hitokotoOn
            text: content.quoteSourceNote
            plainText: content.quoteSourcePlain
            link: "quoteSite"
            linkName: content.quoteSourcePlain
            onLinkChosen: content.openQuoteSite()
        }
    }
}
