import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Custom Background": a picture of the user's behind the default theme,
// blurred to a chosen level. Nothing is stored before Save or Reset.
AdaptivePageFrame {
    id: page
    objectName: "customBackgroundPage"
    property var route: ({})
    title: L10n.texts.customBackgroundTitle
    actions: [
        ToolButton {
            objectName: "customBackgroundResetButton"
            text: L10n.texts.customBackgroundReset
            enabled: !background.busy
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: background.reset()
        }
    ]

    CustomBackgroundModel {
        id: background
        services: AppServices.settingsServices
    }

    Loader {
        id: picker
        active: false
        sourceComponent: CustomBackgroundPicker {
            onPicked: (file) => background.importFile(file)
        }
        onLoaded: item.open()
        function open() {
            if (active)
                item.open()
            else
                active = true
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: ListEnd.bottomBarInset
        spacing: Theme.spacingLarge

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Rectangle {
                objectName: "customBackgroundPreviewBox"
                anchors.centerIn: parent
                width: parent.width * 0.9
                height: parent.height * 0.9
                radius: 10
                clip: true
                color: Theme.colors.surfaceVariant
                border.width: 1
                border.color: Theme.colors.outline
                Image {
                    objectName: "customBackgroundPreview"
                    anchors.fill: parent
                    anchors.margins: 1
                    visible: source.toString() !== ""
                    source: background.previewSource
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    cache: false
                }
                Icon {
                    anchors.centerIn: parent
                    visible: background.previewSource.toString() === ""
                    name: "grid_view"
                    size: Theme.iconLarge
                    color: Theme.colors.onSurfaceVariant
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    running: background.busy
                    visible: running
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingLarge
            Layout.rightMargin: Theme.spacingLarge
            Label {
                objectName: "customBackgroundLevel"
                Layout.fillWidth: true
                text: background.levelText
                color: Theme.colors.onSurface
                Accessible.name: text
            }
            ToolButton {
                objectName: "customBackgroundImportButton"
                icon.source: "image://icon/add/" + String(Theme.colors.onSurface).slice(1)
                enabled: !background.busy
                ToolTip.visible: hovered
                ToolTip.text: L10n.texts.customBackgroundImport
                Accessible.name: L10n.texts.customBackgroundImport
                Accessible.onPressAction: clicked()
                onClicked: picker.open()
            }
        }
        Slider {
            objectName: "customBackgroundSlider"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingLarge
            Layout.rightMargin: Theme.spacingLarge
            from: 0
            to: 100
            value: background.level
            enabled: background.hasPicture && !background.busy
            Accessible.name: background.levelText
            onMoved: background.setLevel(value)
        }
        FilledButton {
            objectName: "customBackgroundSaveButton"
            Layout.alignment: Qt.AlignHCenter
            text: L10n.texts.customBackgroundSave
            enabled: !background.busy
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: background.save()
        }
    }
}
