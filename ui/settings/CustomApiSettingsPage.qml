import QtQuick
import QtQuick.Controls
import Vantelo

// "Custom API": the user's own lyric, cover and song-detail interfaces, the
// Authorization value sent to them and the lyric translation. Every control
// stores at once; Save stores every input again.
SettingsPageLayout {
    id: page
    objectName: "customApiSettingsPage"
    property var route: ({})
    title: L10n.texts.customApiTitle
    desktopActions: [
        ToolButton {
            objectName: "customApiSaveButton"
            text: L10n.texts.customApiSave
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: api.save(page.inputTexts())
        }
    ]

    CustomApiSettingsModel {
        id: api
        services: AppServices.settingsServices
    }

    // The nine inputs, by record key.
    readonly property var inputRows: [authRow, lyricRow, lyricConfirmRow, coverRow, songDetailRow, pathRow,
                                      baseUrlRow, appIdRow, appKeyRow]
    readonly property var inputFields: inputRows.map(row => row.input)
    function inputTexts() {
        const texts = {}
        for (const row of inputRows)
            texts[row.key] = row.inputText
        return texts
    }
    function fillInputs() {
        for (const row of inputRows)
            row.inputText = api.text(row.key)
    }
    Component.onCompleted: fillInputs()
    // Kept alive: shown again, it reads the record anew.
    onVisibleChanged: if (visible) { api.refresh(); fillInputs() }

    SettingsSection {
        objectName: "customApiGeneralSection"
        SettingsSwitchTile {
            objectName: "preferServerApiRow"
            title: L10n.texts.customApiPreferServer
            description: L10n.texts.customApiPreferServerHint
            iconName: "recommend"
            checked: api.preferServerApi
            onToggledTo: (value) => api.setSwitch("preferServerApi", value)
            // Reached by the keys, the whole row comes into view at the list's end.
            onActiveFocusChanged: if (activeFocus) ScrollIntoView.toViewEnd(this)
        }
        SettingsInputTile {
            id: authRow
            objectName: "authenticationRow"
            property string key: "authentication"
            focusGroup: page.inputFields
            revealText: L10n.texts.customApiShowKey
            hideText: L10n.texts.customApiHideKey
            onEdited: (text) => api.setText(key, text)
            title: L10n.texts.customApiAuth
            iconName: "person"
            placeholder: L10n.texts.customApiOptional
            secret: true
        }
        SettingsLinkNote {
            objectName: "authenticationNote"
            text: api.authNote
            plainText: api.authNotePlain
            link: "customApiDocs"
            linkName: L10n.texts.customApiDocsLink
            onLinkChosen: (link) => api.openLink(link)
        }
    }
    SettingsSection {
        objectName: "lyricApiSection"
        title: L10n.texts.customApiLyric
        SettingsInputTile {
            id: lyricRow
            objectName: "lyricUrlRow"
            property string key: "lyricUrl"
            focusGroup: page.inputFields
            revealText: L10n.texts.customApiShowKey
            hideText: L10n.texts.customApiHideKey
            onEdited: (text) => api.setText(key, text)
            title: L10n.texts.customApiAddress
            iconName: "lyrics"
            placeholder: api.hints.lyric
        }
        SettingsNavigationTile {
            objectName: "lastRequestRow"
            visible: api.hasLastRequest
            title: L10n.texts.customApiLastRequest
            iconName: "info"
            onClicked: api.openLastRequest()
        }
    }
    SettingsSection {
        objectName: "lyricConfirmApiSection"
        title: L10n.texts.customApiLyricConfirm
        SettingsInputTile {
            id: lyricConfirmRow
            objectName: "lyricConfirmUrlRow"
            property string key: "lyricConfirmUrl"
            focusGroup: page.inputFields
            revealText: L10n.texts.customApiShowKey
            hideText: L10n.texts.customApiHideKey
            onEdited: (text) => api.setText(key, text)
            title: L10n.texts.customApiAddress
            iconName: "task_alt"
            placeholder: api.hints.lyric
        }
    }
    SettingsSection {
        objectName: "coverApiSection"
        title: L10n.texts.customApiCover
        SettingsInputTile {
            id: coverRow
            objectName: "coverUrlRow"
            property string key: "coverUrl"
            focusGroup: page.inputFields
            revealText: L10n.texts.customApiShowKey
            hideText: L10n.texts.customApiHideKey
            onEdited: (text) => api.setText(key, text)
            title: L10n.texts.customApiAddress
            iconName: "album"
            placeholder: api.hints.cover
        }
        SettingsSwitchTile {
            objectName: "requestAlbumCoverRow"
            title: L10n.texts.customApiAlbumCover
            iconName: "album"
            checked: api.requestAlbumCover
            onToggledTo: (value) => api.setSwitch("requestAlbumCover", value)
        }
        SettingsSwitchTile {
            objectName: "requestArtistImageRow"
            title: L10n.texts.customApiArtistImage
            iconName: "person"
            checked: api.requestArtistImage
            onToggledTo: (value) => api.setSwitch("requestArtistImage", value)
        }
    }
    SettingsSection {
        objectName: "songDetailApiSection"
        title: L10n.texts.customApiSongDetail
        SettingsInputTile {
            id: songDetailRow
            objectName: "songDetailUrlRow"
            property string key: "songDetailUrl"
            focusGroup: page.inputFields
            revealText: L10n.texts.customApiShowKey
            hideText: L10n.texts.customApiHideKey
            onEdited: (text) => api.setText(key, text)
            title: L10n.texts.customApiAddress
            iconName: "link"
            placeholder: api.hints.songDetail
        }
        SettingsInputTile {
            id: pathRow
            objectName: "pathReplacementRow"
            property string key: "songDetailPathRegex"
            focusGroup: page.inputFields
            revealText: L10n.texts.customApiShowKey
            hideText: L10n.texts.customApiHideKey
            onEdited: (text) => api.setText(key, text)
            title: L10n.texts.customApiPathReplacement
            description: api.pathReplacementDescription(inputText)
            iconName: "folder"
            placeholder: api.hints.pathRule
        }
    }
    SettingsSection {
        objectName: "translationApiSection"
        title: L10n.texts.customApiTranslation
        SettingsChoiceTile {
            objectName: "targetLanguageRow"
            title: L10n.texts.customApiTargetLanguage
            iconName: "tune"
            value: api.targetLanguage
            items: api.targetLanguageChoices
            onChosen: (value) => api.chooseTargetLanguage(value)
        }
        SettingsChoiceTile {
            objectName: "translationTypeRow"
            title: L10n.texts.customApiType
            iconName: "settings"
            value: api.translationType
            items: api.translationTypeChoices
            onChosen: (value) => api.chooseTranslationType(value)
        }
        SettingsInputTile {
            id: baseUrlRow
            objectName: "googleBaseUrlRow"
            visible: api.showsGoogleRows
            property string key: "googleTranslateBaseUrl"
            focusGroup: page.inputFields
            revealText: L10n.texts.customApiShowKey
            hideText: L10n.texts.customApiHideKey
            onEdited: (text) => api.setText(key, text)
            title: L10n.texts.customApiBaseUrl
            iconName: "link"
            placeholder: L10n.texts.customApiPleaseEnter
        }
        SettingsInputTile {
            id: appIdRow
            objectName: "translationAppIdRow"
            visible: api.showsBaiduRows
            property string key: "translationAppId"
            focusGroup: page.inputFields
            revealText: L10n.texts.customApiShowKey
            hideText: L10n.texts.customApiHideKey
            onEdited: (text) => api.setText(key, text)
            title: L10n.texts.customApiAppId
            iconName: "person"
            placeholder: L10n.texts.customApiPleaseEnter
        }
        SettingsInputTile {
            id: appKeyRow
            objectName: "translationAppKeyRow"
            visible: api.showsBaiduRows
            property string key: "translationAppKey"
            focusGroup: page.inputFields
            revealText: L10n.texts.customApiShowKey
            hideText: L10n.texts.customApiHideKey
            onEdited: (text) => api.setText(key, text)
            title: L10n.texts.customApiAppKey
            iconName: "settings"
            placeholder: L10n.texts.customApiPleaseEnter
            secret: true
        }
        SettingsLinkNote {
            objectName: "baiduNote"
            visible: api.showsBaiduRows
            text: api.baiduNote
            plainText: api.baiduNotePlain
            link: "translationDeveloper"
            linkName: api.baiduNotePlain
            onLinkChosen: (link) => api.openLink(link)
        }
    }
}
