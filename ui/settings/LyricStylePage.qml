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
        id: styleModel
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
                lines: styleModel.previewLines
                current: styleModel.previewCurrent
            }
        }
    }

    SettingsSection {
        SettingsSwitchTile {
            objectName: "ignoreEmptyLineRow"
            title: L10n.texts.lyricStyleIgnoreEmptyLine
            iconName: "view_list"
            checked: styleModel.ignoreEmptyLine
            onToggledTo: (value) => styleModel.setIgnoreEmptyLine(value)
        }
        SettingsChoiceTile {
            objectName: "lyricColorRow"
            title: L10n.texts.lyricStyleCurrentColor
            iconName: "palette"
            value: styleModel.lyricColor
            items: styleModel.lyricColorChoices
            onChosen: (value) => styleModel.chooseLyricColor(value)
        }
        SettingsChoiceTile {
            objectName: "lyricFontSizeRow"
            title: L10n.texts.lyricStyleFontSize
            iconName: "tune"
            value: styleModel.fontSize
            items: styleModel.fontSizeChoices
            onChosen: (value) => styleModel.chooseFontSize(value)
        }
        SettingsChoiceTile {
            objectName: "lyricAlignmentRow"
            title: L10n.texts.lyricStyleAlignment
            iconName: "menu"
            value: styleModel.centred
            items: styleModel.alignmentChoices
            onChosen: (value) => styleModel.chooseCentred(value)
        }
    }
}
