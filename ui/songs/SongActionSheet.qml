import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// One song's action sheet: header (cover, title, stars or artists - album,
// heart), the action grid and the info grid. What the cells do is the
// model's (SongActionSheetModel); the opener answers its wants.
DialogFrame {
    id: sheet
    objectName: "songActionSheet"
    required property SongActionSheetModel model
    showHandle: true
    centered: false
    accessibleName: model.title

    readonly property color panelFill: Theme.defaultType ? "#1FFFFFFF" : Theme.colors.surfaceContainerHigh

    component SheetCell: Column {
        id: cellRoot
        required property var modelData
        property real cellWidth: 100
        signal activated(string key)
        width: cellWidth
        spacing: 6
        topPadding: 8
        bottomPadding: 8
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            radius: 20
            color: Theme.defaultType ? "#1FFFFFFF" : Theme.colors.primaryContainer
            ToolButton {
                objectName: "songSheetCell"
                anchors.fill: parent
                enabled: cellRoot.modelData.enabled
                opacity: enabled ? 1 : 0.4
                text: cellRoot.modelData.label
                display: AbstractButton.IconOnly
                icon.source: "image://icon/" + cellRoot.modelData.icon + "/"
                             + String(Theme.defaultType ? Theme.colors.onSurface : Theme.colors.onPrimaryContainer).slice(1)
                icon.color: "transparent"
                Accessible.name: cellRoot.modelData.label
                Accessible.onPressAction: if (enabled) clicked()
                onClicked: cellRoot.activated(cellRoot.modelData.key)
            }
        }
        Label {
            width: cellRoot.width - 16
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: cellRoot.modelData.label
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.defaultType ? Theme.colors.onSurface : Theme.colors.primary
        }
    }

    body: ColumnLayout {
        spacing: 0

        Rectangle {
            objectName: "songSheetHeader"
            Layout.fillWidth: true
            Layout.topMargin: 4 + 12
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.preferredHeight: 72
            radius: 8
            color: sheet.panelFill
            RowLayout {
                anchors.fill: parent
                anchors.margins: 6
                spacing: 4
                CoverImage {
                    size: 60
                    radius: 8
                    cover: sheet.model.cover
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        objectName: "songSheetTitle"
                        Layout.fillWidth: true
                        leftPadding: 4
                        text: sheet.model.title
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.colors.onSurface
                        Accessible.name: text
                    }
                    Label {
                        objectName: "songSheetSecondLine"
                        visible: !sheet.model.showStars
                        Layout.fillWidth: true
                        leftPadding: 4
                        text: sheet.model.secondLine
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.colors.onSurface
                        opacity: 0.6
                        Accessible.name: text
                    }
                    AlbumStars {
                        objectName: "songSheetStars"
                        visible: sheet.model.showStars
                        value: sheet.model.stars
                        halves: sheet.model.halfStars
                        enabled: !sheet.model.busy
                        onRated: stars => sheet.model.rateSongFromSheet(stars)
                    }
                }
                ToolButton {
                    objectName: "songSheetFavorite"
                    text: sheet.model.starred ? L10n.texts.songMenuRemoveFavorite : L10n.texts.songMenuAddFavorite
                    display: AbstractButton.IconOnly
                    icon.source: sheet.model.starred ? "image://icon/favorite/F44336"
                                                     : "image://icon/favorite_border/" + String(Theme.colors.onSurface).slice(1)
                    icon.color: "transparent"
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: sheet.model.toggleFavorite()
                }
            }
        }

        AppScrollView {
            id: scroller
            viewName: sheet.accessibleName
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 6
            contentWidth: availableWidth
            ColumnLayout {
                width: scroller.availableWidth
                spacing: 0
                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.preferredHeight: grid.height
                    radius: 10
                    color: sheet.panelFill
                    Flow {
                        id: grid
                        objectName: "songSheetActions"
                        // As many cells of at most 100 as fit, sharing the width.
                        readonly property real cellWidth: width / Math.max(1, Math.ceil(width / 100))
                        x: 12
                        width: parent.width - 24
                        Repeater {
                            model: sheet.model.actionCells
                            delegate: SheetCell {
                                cellWidth: grid.cellWidth
                                onActivated: key => sheet.model.activate(key)
                            }
                        }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.margins: 12
                    Layout.preferredHeight: infoGrid.height
                    radius: 10
                    color: sheet.panelFill
                    Flow {
                        id: infoGrid
                        objectName: "songSheetInfo"
                        x: 12
                        width: parent.width - 24
                        Repeater {
                            model: sheet.model.infoCells
                            delegate: SheetCell {
                                cellWidth: grid.cellWidth
                                onActivated: key => sheet.model.activate(key)
                            }
                        }
                    }
                }
            }
        }
    }
}
