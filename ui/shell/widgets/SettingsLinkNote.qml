import QtQuick
import QtQuick.Controls
import Vantelo

// A note under settings rows that holds one link: `text` is the note as
// styled text whose anchor's href is `link`; `linkName` is what screen
// readers call it. Clicking the link, or Return on the focused note, reports
// the href through `linkChosen`.
Label {
    id: note
    objectName: "settingsLinkNote"
    property string linkName
    property string link
    // The note without its markup, for screen readers.
    property string plainText
    property var settingsTheme: Theme.dark ? Theme.settingsListDarkTheme : Theme.settingsListLightTheme
    property bool firstInSection: true
    signal linkChosen(string link)

    width: parent ? parent.width : implicitWidth
    leftPadding: Theme.spacingLarge
    rightPadding: Theme.spacingLarge
    topPadding: Theme.spacingSmall
    bottomPadding: Theme.spacingSmall
    wrapMode: Text.Wrap
    textFormat: Text.StyledText
    font.pixelSize: Theme.fontSmall
    color: settingsTheme.tileDescription
    linkColor: Theme.colors.primary
    activeFocusOnTab: true
    onLinkActivated: (href) => note.linkChosen(href)
    Keys.onReturnPressed: note.linkChosen(note.link)
    Keys.onEnterPressed: note.linkChosen(note.link)
    Accessible.role: Accessible.Link
    Accessible.name: linkName
    Accessible.description: plainText
    Accessible.onPressAction: note.linkChosen(note.link)

    HoverHandler { cursorShape: note.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor }
    Rectangle {
        anchors.fill: parent
        visible: note.activeFocus
        color: "transparent"
        border.color: Theme.colors.primary
        radius: 4
    }
}
