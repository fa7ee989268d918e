import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// One library (a configured music server): what it holds, its account, and
// using, syncing, sectioning, renaming, re-addressing and deleting it.
SettingsPageLayout {
    id: page
    objectName: "librarySettingsPage"
    property var route: ({})
    title: library.title
    decoration: library.logo

    LibrarySettingsModel {
        id: library
        services: AppServices.settingsServices
        libraryServices: AppServices.libraryServices
        onSyncPromptWanted: page.ask(syncQuestion)
        onHomePromptWanted: page.ask(homeQuestion)
    }
    Component.onCompleted: library.serverId = (page.route.pathParameters ?? {}).id ?? ""

    function ask(dialog) {
        if (AppServices.pageShell)
            AppServices.pageShell.panels.showAppDialog(dialog, true, true)
    }
    function closeDialog() { AppServices.pageShell.panels.closeTopRoute() }

    Component {
        id: deleteQuestion
        ConfirmDialog {
            objectName: "libraryDeleteQuestion"
            type: "warning"
            title: L10n.texts.libSettingsWarning
            message: L10n.texts.libSettingsDeleteQuestion
            confirmLabel: L10n.texts.libSettingsConfirm
            cancelLabel: L10n.texts.libSettingsCancel
            Keys.onEscapePressed: cancelled(true)
            onConfirmed: {
                page.closeDialog()
                library.deleteLibrary()
            }
            onCancelled: page.closeDialog()
        }
    }
    Component {
        id: syncQuestion
        ConfirmDialog {
            objectName: "librarySyncQuestion"
            type: "info"
            title: L10n.texts.libSettingsTips
            message: L10n.texts.libSettingsSyncQuestion
            confirmLabel: L10n.texts.libSettingsConfirm
            cancelLabel: L10n.texts.libSettingsCancel
            Keys.onEscapePressed: cancelled(true)
            onConfirmed: {
                page.closeDialog()
                library.confirmSync()
            }
            onCancelled: page.closeDialog()
        }
    }
    Component {
        id: homeQuestion
        ConfirmDialog {
            objectName: "libraryHomeQuestion"
            type: "info"
            title: L10n.texts.libSettingsTips
            message: L10n.texts.libSettingsHomeQuestion
            confirmLabel: L10n.texts.libSettingsConfirm
            cancelLabel: L10n.texts.libSettingsCancel
            Keys.onEscapePressed: cancelled(true)
            onConfirmed: {
                page.closeDialog()
                library.goHome()
            }
            onCancelled: page.closeDialog()
        }
    }

    // "Library List" and "Add": icon buttons and a menu on the desktop, the menu alone on a television.
    ThemedMenu {
        id: pageMenu
        objectName: "libraryPageMenu"
        title: L10n.texts.settingsMore
        MenuItem {
            objectName: "libraryListMenuEntry"
            text: L10n.texts.libSettingsLibraryList
            Accessible.name: text
            Accessible.onPressAction: triggered()
            onTriggered: library.open("libraryList")
        }
        MenuItem {
            objectName: "libraryAddMenuEntry"
            text: L10n.texts.libSettingsAdd
            Accessible.name: text
            Accessible.onPressAction: triggered()
            onTriggered: library.open("add")
        }
    }
    component MenuButton: ToolButton {
        icon.source: "image://icon/more_vert/" + String(Theme.colors.onSurface).slice(1)
        icon.color: Theme.colors.onSurface
        Accessible.name: L10n.texts.settingsMore
        Accessible.onPressAction: clicked()
        onClicked: pageMenu.popup(this, 0, height)
    }
    actions: [
        ToolButton {
            objectName: "libraryListButton"
            visible: !library.tvMode
            icon.source: "image://icon/library_music/" + String(Theme.colors.onSurface).slice(1)
            icon.color: Theme.colors.onSurface
            Accessible.name: L10n.texts.libSettingsLibraryList
            Accessible.onPressAction: clicked()
            ToolTip.visible: hovered
            ToolTip.text: L10n.texts.libSettingsLibraryList
            onClicked: library.open("libraryList")
        },
        ToolButton {
            objectName: "libraryAddButton"
            visible: !library.tvMode
            icon.source: "image://icon/add/" + String(Theme.colors.onSurface).slice(1)
            icon.color: Theme.colors.onSurface
            Accessible.name: L10n.texts.libSettingsAdd
            Accessible.onPressAction: clicked()
            ToolTip.visible: hovered
            ToolTip.text: L10n.texts.libSettingsAdd
            onClicked: library.open("add")
        },
        MenuButton { objectName: "libraryMenuButton" }
    ]
    tvActions: [
        MenuButton { objectName: "libraryTvMenuButton" }
    ]

    SettingsSection {
        objectName: "libraryHeaderSection"
        SettingsTile {
            objectName: "libraryKindRow"
            title: library.kindAndVersion
            iconName: "computer"
            focusPolicy: Qt.NoFocus
            trailing: Item {
                implicitWidth: Math.max(refreshButton.visible ? refreshButton.implicitWidth : 0,
                                        countsBusy.visible ? countsBusy.implicitWidth : 0)
                implicitHeight: refreshButton.implicitHeight
                Button {
                    id: refreshButton
                    objectName: "libraryRefreshButton"
                    anchors.centerIn: parent
                    visible: !library.tvMode && !library.loading
                    flat: true
                    text: L10n.texts.libSettingsRefresh
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: library.refresh()
                }
                BusyIndicator {
                    id: countsBusy
                    objectName: "libraryCountsBusy"
                    anchors.centerIn: parent
                    visible: !library.tvMode && library.loading
                    running: visible
                    implicitWidth: 24
                    implicitHeight: 24
                }
            }
        }
        component CountRow: SettingsTile {
            id: countRow
            property string count
            focusPolicy: Qt.NoFocus
            Accessible.description: count
            trailing: Label {
                text: countRow.count
                color: Theme.mutedText
                textFormat: Text.PlainText
            }
        }
        CountRow { objectName: "librarySongsRow"; title: L10n.texts.libSettingsSongs; iconName: "music_note"; count: library.songCount }
        CountRow { objectName: "libraryAlbumsRow"; title: L10n.texts.libSettingsAlbums; iconName: "album"; count: library.albumCount }
        CountRow { objectName: "libraryArtistsRow"; title: L10n.texts.libSettingsArtists; iconName: "people"; count: library.artistCount }
        CountRow { objectName: "libraryPlaylistsRow"; title: L10n.texts.libSettingsPlaylists; iconName: "queue_music"; count: library.playlistCount }
    }
    SettingsSection {
        objectName: "libraryUseSection"
        visible: !library.inUse
        SettingsNavigationTile {
            objectName: "libraryUseRow"
            title: L10n.texts.libSettingsUseThisLibrary
            iconName: "check_circle"
            onClicked: library.useLibrary()
        }
    }
    SettingsSection {
        objectName: "libraryUserSection"
        title: L10n.texts.libSettingsUserSettings
        SettingsTile {
            objectName: "libraryUsernameRow"
            title: L10n.texts.libSettingsUsername
            description: library.username
            iconName: "person"
            onClicked: library.copyUsername()
        }
        SettingsNavigationTile {
            objectName: "libraryPasswordRow"
            title: L10n.texts.libSettingsPassword
            iconName: "settings"
            onClicked: library.open("password")
        }
    }
    SettingsSection {
        objectName: "libraryManagementSection"
        title: L10n.texts.libSettingsManagement
        SettingsTile {
            objectName: "librarySyncRow"
            visible: library.showSync
            title: library.syncText
            iconName: "refresh"
            onClicked: library.toggleSync()
        }
        SettingsSwitchTile {
            objectName: "libraryDirectModeRow"
            title: L10n.texts.libSettingsDirectMode
            iconName: "speed"
            checked: library.directMode
            onToggledTo: (value) => library.setDirectMode(value)
        }
        SettingsChoiceTile {
            objectName: "librarySectionRow"
            visible: library.showSection
            title: L10n.texts.libSettingsCurrentSection
            iconName: "folder"
            value: library.selectedSection
            items: library.sectionChoices
            onChosen: (value) => library.chooseSection(value)
        }
        SettingsNavigationTile {
            objectName: "libraryAliasRow"
            title: L10n.texts.libSettingsAlias
            description: library.alias
            iconName: "category"
            onClicked: library.open("alias")
        }
        SettingsNavigationTile {
            id: urlsRow
            objectName: "libraryServerUrlsRow"
            title: L10n.texts.libSettingsServerUrls
            iconName: "link"
            Accessible.description: library.serverUrl
            onClicked: library.open("hosts")
            contentItem: RowLayout {
                spacing: Theme.spacingLarge
                Icon {
                    visible: urlsRow.settingsTheme.showIcons ?? true
                    name: urlsRow.iconName
                    color: urlsRow.settingsTheme.leadingIcon
                }
                Label {
                    text: urlsRow.title
                    font.pixelSize: Theme.fontBody
                    color: urlsRow.settingsTheme.tileText
                }
                Label {
                    objectName: "libraryServerUrlText"
                    Layout.fillWidth: true
                    text: library.serverUrl
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignRight
                    color: urlsRow.settingsTheme.tileDescription
                }
                Icon {
                    name: "chevron_right"
                    size: Theme.iconSmall
                    color: urlsRow.settingsTheme.tileDescription
                }
            }
        }
        SettingsTile {
            id: deleteRow
            objectName: "libraryDeleteRow"
            title: L10n.texts.libSettingsDeleteLibrary
            iconName: "delete"
            onClicked: page.ask(deleteQuestion)
            contentItem: RowLayout {
                spacing: Theme.spacingLarge
                Icon {
                    visible: deleteRow.settingsTheme.showIcons ?? true
                    name: deleteRow.iconName
                    color: Theme.colors.error
                }
                Label {
                    Layout.fillWidth: true
                    text: deleteRow.title
                    font.pixelSize: Theme.fontBody
                    color: Theme.colors.error
                }
            }
        }
    }
}
