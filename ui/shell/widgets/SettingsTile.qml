import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// One row of a settings section: an optional icon, the title with an
// optional description, and an optional control at the end (`trailing`).
// Pressing it (mouse, Space or Return, or a screen reader) sends `clicked`.
ItemDelegate {
    id: tile
    objectName: "settingsTile"
    property string title
    property string description
    property string iconName
    property alias trailing: trailingHolder.data
    property var settingsTheme: Theme.dark ? Theme.settingsListDarkTheme : Theme.settingsListLightTheme
    property bool firstInSection: true

    width: parent ? parent.width : implicitWidth
    // Delegates take no focus by default; a settings row is reached by Tab and
    // keeps the focus a click gives it, so Space and Return work on it after.
    focusPolicy: Qt.StrongFocus
    leftPadding: Theme.spacingLarge
    rightPadding: Theme.spacingLarge
    background: Rectangle {
        // `highlighted`: the current row of a list that holds the focus itself.
        color: tile.down || tile.hovered || tile.visualFocus || tile.highlighted ? tile.settingsTheme.divider
                                                                                 : "transparent"
        Rectangle {
            objectName: "settingsTileDivider"
            visible: !tile.firstInSection
            width: parent.width
            height: 1
            color: tile.settingsTheme.divider
        }
    }
    // What the row is to a screen reader; each row kind names its own (a
    // check box, radio button, button, combo box or plain text is read as
    // one control, see ControlRoleAccessible). A checkable row reads `checked`.
    property int accessibleRole: Accessible.ListItem
    property bool accessibleCheckable: false
    Accessible.role: accessibleRole
    Accessible.checkable: accessibleCheckable
    Accessible.checked: checked
    Accessible.name: title
    Accessible.description: description
    // A row the keyboard reaches below the fold scrolls into view, clear of
    // the control bar floating over the list's foot.
    onActiveFocusChanged: if (activeFocus) ScrollIntoView.intoView(tile, ListEnd.bottomBarInset)
    Accessible.onPressAction: clicked()
    // An input row (SettingsInputTile) acts on the confirm key's release
    // instead, and only after the key went down on the row itself.
    property bool confirmsOnRelease: false
    property bool confirmPressed: false
    Keys.onReturnPressed: { if (confirmsOnRelease) confirmPressed = true; else clicked() }
    Keys.onEnterPressed: { if (confirmsOnRelease) confirmPressed = true; else clicked() }

    contentItem: RowLayout {
        spacing: Theme.spacingLarge
        Icon {
            objectName: "settingsTileIcon"
            // The list's theme decides whether leading icons are drawn.
            visible: tile.iconName !== "" && (tile.settingsTheme.showIcons ?? true)
            name: tile.iconName
            color: tile.enabled ? tile.settingsTheme.leadingIcon : tile.settingsTheme.inactive
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "settingsTileTitle"
                Layout.fillWidth: true
                text: tile.title
                elide: Text.ElideRight
                font.pixelSize: Theme.fontBody
                color: tile.enabled ? tile.settingsTheme.tileText : tile.settingsTheme.inactive
            }
            Label {
                objectName: "settingsTileDescription"
                visible: tile.description !== ""
                Layout.fillWidth: true
                text: tile.description
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSmall
                color: tile.enabled ? tile.settingsTheme.tileDescription : tile.settingsTheme.inactive
            }
        }
        Item {
            id: trailingHolder
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
