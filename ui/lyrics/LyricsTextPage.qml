import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The whole lyric text of one song, to read, copy, rework and save: the
// copy and menu buttons in the title bar (not in TV mode) and below the text.
AdaptivePageFrame {
    id: page
    objectName: "lyricsTextPage"
    property var route: ({})
    property alias model: lyrics
    title: L10n.texts.lyricsTextTitle

    LyricsTextPageModel {
        id: lyrics
        services: AppServices.lyricsPageServices
        songId: page.route.queryParameters?.id ?? ""
        settings: AppSettings
    }

    actions: [
        AppIconButton {
            objectName: "lyricsTextCopyAction"
            iconName: "content_copy"
            iconSize: 20
            text: L10n.texts.lyricsTextCopy
            onClicked: lyrics.copyText()
        },
        AppIconButton {
            objectName: "lyricsTextMenuAction"
            iconName: "more_vert"
            iconSize: 20
            text: L10n.texts.lyricsTextMore
            onClicked: menu.popup(this, 0, height)
        }
    ]

    ThemedMenu {
        id: menu
        objectName: "lyricsTextMenu"
        title: L10n.texts.lyricsTextMore
        Repeater {
            model: lyrics.menuEntries
            MenuItem {
                required property int index
                required property string modelData
                objectName: "lyricsTextMenuEntry" + index
                text: modelData
                Accessible.name: modelData
                onTriggered: lyrics.runMenuEntry(index)
            }
        }
    }

    AppScrollView {
        id: scroll
        viewName: L10n.texts.lyricsTextTitle
        anchors.fill: parent
        anchors.margins: Theme.spacingLarge
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn
        contentWidth: availableWidth
        Label {
            objectName: "lyricsTextBody"
            width: scroll.availableWidth
            text: lyrics.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.colors.onSurface
            Accessible.name: L10n.texts.lyricsTextTitle
            Accessible.description: text
        }
    }

    footer: Pane {
        background: Rectangle { color: page.pageColor }
        RowLayout {
            anchors.right: parent.right
            spacing: Theme.spacing
            Button {
                objectName: "lyricsTextCopyButton"
                text: L10n.texts.lyricsTextCopy
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: lyrics.copyText()
            }
            Button {
                id: moreButton
                objectName: "lyricsTextMoreButton"
                text: L10n.texts.lyricsTextMore
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: menu.popup(moreButton, 0, -menu.implicitHeight)
            }
        }
    }
}
