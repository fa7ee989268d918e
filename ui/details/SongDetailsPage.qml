import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// Every stored detail of one song ("/song_info?id=…"), in titled groups of
// label/value rows. Refresh and the song's web page ("Info", when configured)
// are toolbar buttons on the desktop and, everywhere, entries of the page's
// menu (right click or the Menu key).
SettingsPageLayout {
    id: page
    objectName: "songDetailsPage"
    property var route: ({})
    property alias model: details
    title: L10n.texts.routeSongInfo

    SongDetailsModel {
        id: details
        services: AppServices.lyricsPageServices
        covers: AppServices.coverServices
        router: AppServices.router
        uiState: SharedUiState
        pageKey: page.route.key ?? ""
        songId: page.route.queryParameters?.id ?? ""
    }

    // On a television the title bar has no buttons: the menu holds the actions.
    desktopActions: [
        Row {
            visible: !Tv.active
            Repeater {
                model: details.menuEntries
                AppIconButton {
                    required property var modelData
                    objectName: "songDetailsAction_" + modelData.key
                    iconName: modelData.icon
                    iconSize: 20
                    text: modelData.text
                    onClicked: details.runMenuEntry(modelData.key)
                }
            }
        },
        Item { objectName: "songDetailsToolbarSpacer"; width: Theme.spacing; height: 1 }
    ]

    ThemedMenu {
        id: menu
        objectName: "songDetailsMenu"
        title: L10n.texts.routeSongInfo
        Repeater {
            model: details.menuEntries
            MenuItem {
                required property var modelData
                objectName: "songDetailsMenuEntry_" + modelData.key
                text: modelData.text
                icon.source: "image://icon/" + modelData.icon
                Accessible.name: modelData.text
                onTriggered: details.runMenuEntry(modelData.key)
            }
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => menu.popup(page, point.position.x, point.position.y)
    }
    Keys.onMenuPressed: menu.popup(page, page.width / 2, 0)

    // One label/value row; a row with an action is pressable, a path selectable.
    component DetailRow: ItemDelegate {
        id: row
        required property var modelData
        property var settingsTheme: Theme.dark ? Theme.settingsListDarkTheme : Theme.settingsListLightTheme
        property bool firstInSection: true
        objectName: "songDetailsRow_" + modelData.key
        width: parent ? parent.width : implicitWidth
        leftPadding: Theme.spacingLarge
        rightPadding: Theme.spacingLarge
        focusPolicy: Qt.StrongFocus
        hoverEnabled: modelData.actionable
        background: Rectangle {
            color: row.modelData.actionable && (row.down || row.hovered) || row.visualFocus ? row.settingsTheme.divider
                                                                                          : "transparent"
            Rectangle {
                visible: !row.firstInSection
                width: parent.width
                height: 1
                color: row.settingsTheme.divider
            }
        }
        Accessible.role: modelData.actionable ? Accessible.Button : Accessible.StaticText
        Accessible.name: modelData.label
        Accessible.description: modelData.value
        Accessible.onPressAction: details.activate(modelData.key)
        onClicked: details.activate(modelData.key)
        Keys.onReturnPressed: details.activate(modelData.key)
        Keys.onEnterPressed: details.activate(modelData.key)
        // A remote control walks the rows with its arrows.
        Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

        contentItem: RowLayout {
            spacing: Theme.spacingLarge
            Label {
                objectName: "songDetailsLabel"
                text: row.modelData.label
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontBody
                color: row.settingsTheme.tileText
            }
            Label {
                objectName: "songDetailsValue"
                visible: !row.modelData.selectable
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                text: row.modelData.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.fontBody
                color: row.modelData.actionable ? Theme.colors.primary : row.settingsTheme.tileDescription
            }
            TextEdit {
                objectName: "songDetailsSelectableValue"
                visible: row.modelData.selectable
                Layout.fillWidth: true
                horizontalAlignment: TextEdit.AlignRight
                text: row.modelData.value
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                font.pixelSize: Theme.fontBody
                color: row.settingsTheme.tileDescription
                selectionColor: Theme.colors.primary
                selectedTextColor: Theme.colors.onPrimary
                Accessible.name: row.modelData.label
                Accessible.description: text
            }
        }
    }

    Repeater {
        model: details.groups
        SettingsSection {
            id: section
            required property var modelData
            objectName: "songDetailsGroup_" + modelData.key
            title: modelData.title
            Repeater {
                model: section.modelData.rows
                DetailRow {}
            }
        }
    }
}
