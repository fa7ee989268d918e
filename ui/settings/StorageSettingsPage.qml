import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Vantelo

// "Storage Management": the share of each kind of data in a ring chart, and
// the three kinds with their sizes; the audio and metadata caches can be
// cleaned and the song cache moved to another folder.
SettingsPageLayout {
    id: page
    objectName: "storageSettingsPage"
    property var route: ({})
    title: L10n.texts.storageTitle

    StorageSettingsModel {
        id: storage
        services: AppServices.settingsServices
    }
    // The held figures show at once; a new scan replaces them.
    Component.onCompleted: storage.rescan()

    walksRows: true

    // The chart and its legend: beside the rows while the page is wider
    // than tall, above them (scrolling with them) otherwise.
    aside: Component {
        Item {
            id: chartArea
            objectName: "storageChartArea"
            // A section's radius is a fifth of the width, less where the
            // height would cut the chart; a touched one grows by 10.
            readonly property real sectionRadius: Math.max(0, Math.min(width / 5,
                (height - legend.implicitHeight - chartColumn.spacing - 2 * Theme.spacingLarge) / 2 - 10))
            ColumnLayout {
                id: chartColumn
                anchors.centerIn: parent
                spacing: Theme.spacing
                StoragePieChart {
                    id: chart
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 2 * chartArea.sectionRadius + 20
                    Layout.preferredHeight: 2 * chartArea.sectionRadius + 20
                    // The remote walks the rows; the chart answers touches.
                    activeFocusOnTab: touchEnabled && !Tv.active
                    chartData: ({ sections: storage.chartSections, centerSpaceRadius: 0, sectionsSpace: 0,
                                  touch: { enabled: true, growth: 10 } })
                }
                Row {
                    id: legend
                    objectName: "storageLegend"
                    Layout.alignment: Qt.AlignHCenter
                    spacing: Theme.spacingLarge
                    Repeater {
                        model: storage.chartSections
                        Row {
                            required property var modelData
                            spacing: Theme.spacingSmall
                            Rectangle {
                                width: 12
                                height: 12
                                anchors.verticalCenter: parent.verticalCenter
                                color: modelData.color
                            }
                            Label {
                                text: modelData.title
                                font.pixelSize: Theme.fontSmall
                                // On the page itself, which is dark in television mode.
                                color: Tv.active ? Theme.settingsListDarkTheme.tileText : Theme.colors.onSurface
                                Accessible.name: text
                            }
                        }
                    }
                }
            }
        }
    }

    SettingsSection {
        SettingsTile {
            id: audioRow
            objectName: "storageAudioRow"
            title: L10n.texts.storageAudioFiles
            description: L10n.texts.storageAudioHint
            focusPolicy: Qt.NoFocus
            trailing: Row {
                spacing: Theme.spacingSmall
                Label {
                    objectName: "storageAudioSize"
                    anchors.verticalCenter: parent.verticalCenter
                    text: storage.audioSize
                    font.pixelSize: Theme.fontBody
                    color: Theme.colors.onSurfaceVariant
                    Accessible.name: text
                }
                Button {
                    objectName: "storageAudioPathButton"
                    text: L10n.texts.storagePath
                    flat: true
                    enabled: !storage.working
                    Accessible.name: L10n.texts.storageCachePath
                    Accessible.onPressAction: clicked()
                    onClicked: AppServices.pageShell.panels.showAppDialog(cachePathDialog, true, true)
                }
                Button {
                    objectName: "storageAudioCleanButton"
                    visible: !Tv.active
                    text: L10n.texts.storageClean
                    enabled: !storage.working
                    Accessible.name: L10n.texts.storageClean + " " + L10n.texts.storageAudioFiles
                    Accessible.onPressAction: clicked()
                    onClicked: storage.cleanAudioCache()
                }
                FocusButton {
                    objectName: "storageAudioCleanTvButton"
                    visible: Tv.active
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.texts.storageClean
                    shrink: true
                    // Stays enabled so that the remote's focus stays on it
                    // through the work; a press meanwhile does nothing.
                    Accessible.name: L10n.texts.storageClean + " " + L10n.texts.storageAudioFiles
                    onClicked: storage.cleanAudioCache()
                }
            }
        }
        SettingsTile {
            objectName: "storageMetadataRow"
            title: L10n.texts.storageMetadata
            description: L10n.texts.storageMetadataHint
            focusPolicy: Qt.NoFocus
            trailing: Row {
                spacing: Theme.spacingSmall
                Label {
                    objectName: "storageMetadataSize"
                    anchors.verticalCenter: parent.verticalCenter
                    text: storage.metadataSize
                    font.pixelSize: Theme.fontBody
                    color: Theme.colors.onSurfaceVariant
                    Accessible.name: text
                }
                Button {
                    objectName: "storageMetadataCleanButton"
                    visible: !Tv.active
                    text: L10n.texts.storageClean
                    enabled: !storage.working
                    Accessible.name: L10n.texts.storageClean + " " + L10n.texts.storageMetadata
                    Accessible.onPressAction: clicked()
                    onClicked: storage.cleanMetadata()
                }
                FocusButton {
                    objectName: "storageMetadataCleanTvButton"
                    visible: Tv.active
                    anchors.verticalCenter: parent.verticalCenter
                    text: L10n.texts.storageClean
                    shrink: true
                    Accessible.name: L10n.texts.storageClean + " " + L10n.texts.storageMetadata
                    onClicked: storage.cleanMetadata()
                }
            }
        }
        SettingsTile {
            objectName: "storageOtherRow"
            title: L10n.texts.storageOtherData
            description: L10n.texts.storageOtherHint
            focusPolicy: Qt.NoFocus
            trailing: Row {
                Label {
                    objectName: "storageOtherSize"
                    anchors.verticalCenter: parent.verticalCenter
                    text: storage.otherSize
                    font.pixelSize: Theme.fontBody
                    color: Theme.colors.onSurfaceVariant
                    Accessible.name: text
                }
            }
        }
    }

    Component {
        id: cachePathDialog
        ConfirmDialog {
            objectName: "storageCachePathDialog"
            type: "info"
            title: L10n.texts.storageCachePath
            message: storage.cachePath
            confirmLabel: L10n.texts.storageAdjust
            cancelLabel: L10n.texts.storageRestoreDefault
            onConfirmed: {
                AppServices.pageShell.panels.closeTopRoute(true)
                folderPicker.open()
            }
            onCancelled: (value) => {
                AppServices.pageShell.panels.closeTopRoute(false)
                if (value)
                    storage.restoreDefaultCachePath()
            }
        }
    }
    FolderDialog {
        id: folderPicker
        objectName: "storageFolderPicker"
        title: L10n.texts.storageCachePath
        onAccepted: storage.adjustCachePath(selectedFolder)
    }
}
