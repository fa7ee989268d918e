import QtQuick
import QtQuick.Controls
import Vantelo

// "Lyrics style": empty lines, the playing line's colour, the font size and
// the alignment, over a preview of sample lyrics held at 3 s.
SettingsPageLayout {
    id: page
    objectName: "lyricStylePage"
    property var route: ({})
    title: L10n.texts.lyricStyleTitle
    decoration: "qrc:/Vantelo/ui/settings/decorations/theme.svg"

    LyricStyleModel {
        id: lyricStyle
        services: AppServices.settingsServices
    }

    aside: Component {
        Rectangle {
            objectName: "lyricStylePreview"
            color: page.settingsTheme.listBackground
            Accessible.role: Accessible.Pane
            Accessible.name: L10n.texts.lyricStyleTitle
            LyricLinesPreview {
                anchors.fill: parent
                anchors.margins: Theme.spacingLarge
                lines: lyricStyle.previewLines
                current: lyricStyle.previewCurrent
            }
        }
    }

    SettingsSection {
        SettingsSwitchTile {
            objectName: "ignoreEmptyLineRow"
            title: L10n.texts.lyricStyleIgnoreEmptyLine
            iconName: "view_list"
            checked: lyricStyle.ignoreEmptyLine
            onToggledTo: (value) => lyricStyle.setIgnoreEmptyLine(value)
        }
        SettingsChoiceTile {
            objectName: "lyricColorRow"
            title: L10n.texts.lyricStyleCurrentColor
            iconName: "palette"
            value: lyricStyle.lyricColor
            items: lyricStyle.lyricColorChoices
            onChosen: (value) => lyricStyle.chooseLyricColor(value)
        }
        SettingsChoiceTile {
            objectName: "lyricFontSizeRow"
            title: L10n.texts.lyricStyleFontSize
            iconName: "tune"
            value: lyricStyle.fontSize
            items: lyricStyle.fontSizeChoices
            onChosen: (value) => lyricStyle.chooseFontSize(value)
        }
        SettingsChoiceTile {
            objectName: "lyricAlignmentRow"
            title: L10n.texts.lyricStyleAlignment
            iconName: "menu"
            value: lyricStyle.centred
            items: lyricStyle.alignmentChoices
            onChosen: (value) => lyricStyle.chooseCentred(value)
        }
    }
}
