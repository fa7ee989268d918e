import QtQuick
import QtQuick.Controls
import Vantelo

// "Lyric Settings": the lyric notification with its lead time, the
// short-lyric filter, and the menu-bar lyric strip with its width.
SettingsPageLayout {
    id: page
    objectName: "lyricSettingsPage"
    property var route: ({})
    title: L10n.texts.lyricSettingsTitle
    decoration: "qrc:/Vantelo/ui/settings/decorations/personalization.svg"

    LyricSettingsModel {
        id: lyricSettings
        services: AppServices.settingsServices
    }
    // Leaving the page in the middle of a width drag keeps the width shown.
    onVisibleChanged: if (!visible) lyricSettings.finishStatusBarWidthDrag()

    SettingsSection {
        objectName: "lyricNotifySection"
        SettingsSwitchTile {
            objectName: "lyricsNotifyRow"
            title: L10n.texts.lyricSettingsNotify
            iconName: "lyrics"
            checked: lyricSettings.lyricsNotify
            onToggledTo: (value) => lyricSettings.setLyricsNotify(value)
        }
        SettingsSwitchTile {
            objectName: "ignoreShortLyricsRow"
            title: L10n.texts.lyricSettingsIgnoreShort
            iconName: "view_list"
            checked: lyricSettings.ignoreShortLyrics
            onToggledTo: (value) => lyricSettings.setIgnoreShortLyrics(value)
        }
        SettingsChoiceTile {
            objectName: "notificationOffsetRow"
            visible: lyricSettings.lyricsNotify
            title: L10n.texts.lyricSettingsOffset
            iconName: "timer"
            value: lyricSettings.notificationOffset
            items: lyricSettings.notificationOffsetChoices
            onChosen: (value) => lyricSettings.chooseNotificationOffset(value)
        }
    }
    SettingsSection {
        objectName: "statusBarSection"
        SettingsSwitchTile {
            objectName: "statusBarLyricRow"
            title: L10n.texts.lyricSettingsStatusBar
            iconName: "computer"
            checked: lyricSettings.statusBarLyric
            onToggledTo: (value) => lyricSettings.toggleStatusBarLyric(value)
        }
        SettingsTile {
            objectName: "statusBarWidthRow"
            title: L10n.texts.lyricSettingsWidth
            iconName: "tune"
            focusPolicy: Qt.NoFocus
            Accessible.description: lyricSettings.statusBarWidthText
            trailing: Label {
                objectName: "statusBarWidthText"
                text: lyricSettings.statusBarWidthText
                textFormat: Text.PlainText
                color: Theme.colors.onSurfaceVariant
            }
        }
        Slider {
            id: widthSlider
            objectName: "statusBarWidthSlider"
            x: Theme.spacingLarge
            width: parent.width - 2 * Theme.spacingLarge
            from: 150
            to: 300
            stepSize: 5
            snapMode: Slider.SnapAlways
            enabled: lyricSettings.statusBarLyric
            value: lyricSettings.statusBarWidth
            Accessible.name: L10n.texts.lyricSettingsWidth
            Accessible.description: lyricSettings.statusBarWidthText
            onMoved: {
                lyricSettings.dragStatusBarWidth(value)
                // A key step is a whole drag.
                if (!pressed)
                    lyricSettings.finishStatusBarWidthDrag()
                value = Qt.binding(() => lyricSettings.statusBarWidth)
            }
            onPressedChanged: if (!pressed) lyricSettings.finishStatusBarWidthDrag()
        }
        Label {
            objectName: "statusBarHintRow"
            width: parent.width
            padding: Theme.spacingLarge
            text: L10n.texts.lyricSettingsHint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSmall
            color: Theme.colors.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
