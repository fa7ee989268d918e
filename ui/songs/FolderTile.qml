import QtQuick
import QtQuick.Controls
import Vantelo

// The row of a folder in the folder list; a click opens the folder's songs
// (unless the row is disabled).
ItemDelegate {
    id: root

    property string folderId
    property string folderName
    property bool disabled: false

    signal opened()

    onOpened: AppServices.router.pushNamed("songs", {}, {
        "type": "folder", "pageTitle": folderName, "pageSubTitle": "", "id": folderId,
        "isSmartPlaylist": "false", "playlistVisible": "false", "playlistComment": ""
    })

    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    enabled: !disabled
    Accessible.name: folderName
    Accessible.onPressAction: root.opened()
    onClicked: root.opened()
    Keys.onReturnPressed: root.opened()
    onActiveFocusChanged: if (activeFocus && ListView.view) ListView.view.positionViewAtIndex(index, ListView.Contain)

    background: Rectangle {
        color: root.hovered ? Theme.panelPlaceholder : "transparent"
        radius: 8
    }

    contentItem: Row {
        spacing: 16
        Icon {
            width: 26
            name: "folder"
            size: 26
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            objectName: "folderName"
            width: root.availableWidth - 26 - 16
            text: root.folderName
            color: Theme.colors.onSurface
            font.pixelSize: 16
            elide: Text.ElideRight
            maximumLineCount: 1
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
