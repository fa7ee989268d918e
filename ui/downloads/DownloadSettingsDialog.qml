import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Vantelo

// "Download Settings": the download folder with "Change", one option per
// download quality and "Start Download", over a DownloadSettingsModel made by
// the song list that opens it. Asks to be closed once the songs are queued.
DialogFrame {
    id: dialog
    objectName: "downloadSettingsDialog"
    required property DownloadSettingsModel settings
    signal closeRequested()

    centered: true
    accessibleName: L10n.texts.downloadSettingsTitle

    Connections {
        target: dialog.settings
        function onFolderChooserRequested(title, startFolder) {
            chooser.title = title
            chooser.currentFolder = startFolder
            chooser.open()
        }
        function onStarted(count) { dialog.closeRequested() }
    }

    FolderDialog {
        id: chooser
        objectName: "folderChooser"
        onAccepted: dialog.settings.folderChosen(selectedFolder)
        onRejected: dialog.settings.folderChosen("")
    }

    title: Label {
        leftPadding: 16
        text: L10n.texts.downloadSettingsTitle
        font.pixelSize: Theme.fontLarge
        font.bold: true
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.colors.onSurface
        Accessible.name: text
    }

    body: ColumnLayout {
        spacing: Theme.spacing

        Label {
            Layout.topMargin: Theme.spacing
            Layout.leftMargin: 16
            text: L10n.texts.downloadLocationRow
            font.bold: true
            color: Theme.colors.onSurface
            Accessible.name: text
        }
        RowLayout {
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: Theme.spacing
            Label {
                objectName: "downloadLocation"
                Layout.fillWidth: true
                text: dialog.settings.location
                elide: Text.ElideMiddle
                color: Theme.colors.onSurfaceVariant
                Accessible.name: L10n.texts.downloadLocationRow
                Accessible.description: text
                ToolTip.visible: locationHover.hovered && truncated
                ToolTip.text: text
                HoverHandler { id: locationHover }
            }
            Button {
                objectName: "changeLocationButton"
                text: L10n.texts.downloadChangeLocation
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: dialog.settings.changeLocation()
            }
        }

        Label {
            Layout.leftMargin: 16
            text: L10n.texts.downloadQualityRow
            font.bold: true
            color: Theme.colors.onSurface
            Accessible.name: text
        }
        ListView {
            id: qualityList
            objectName: "downloadQualityList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 120
            clip: true
            focus: true
            model: dialog.settings.qualities
            highlightMoveDuration: 0
            keyNavigationEnabled: true
            Accessible.name: L10n.texts.downloadQualityRow
            Keys.onSpacePressed: dialog.settings.chooseQuality(currentIndex)
            Keys.onReturnPressed: dialog.settings.chooseQuality(currentIndex)
            delegate: RadioDelegate {
                objectName: "qualityOption"
                required property var modelData
                required property int index
                width: ListView.view.width
                leftPadding: 16
                text: modelData.label
                checked: modelData.checked
                highlighted: ListView.isCurrentItem && qualityList.activeFocus
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: {
                    qualityList.currentIndex = index
                    dialog.settings.chooseQuality(index)
                }
            }
        }

        FilledButton {
            objectName: "startDownloadButton"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: Theme.spacing
            text: L10n.texts.downloadStart
            Accessible.onPressAction: clicked()
            onClicked: dialog.settings.startDownload()
        }
    }
}
