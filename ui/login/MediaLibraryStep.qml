import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The choice of the Plex server of the account; rows wait while the choice
// is being completed.
LoginStepFrame {
    id: step
    title: L10n.texts.loginSelectLibrary
    forwardText: L10n.texts.loginContinue
    forwardEnabled: !steps.busy
    onForwardClicked: steps.continueWithLibrary()

    ListView {
        objectName: "libraryList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: step.steps.libraries
        ListKeys.enabled: true
        ListKeys.onActivated: index => { if (currentItem && currentItem.enabled) currentItem.clicked() }
        Accessible.name: L10n.texts.loginSelectLibrary
        delegate: ItemDelegate {
            required property var modelData
            objectName: "libraryRow"
            text: modelData.name
            width: ListView.view.width
            enabled: !step.steps.busy
            Accessible.name: modelData.name
            Accessible.onPressAction: clicked()
            onClicked: step.steps.selectLibrary(modelData.name)
            contentItem: RowLayout {
                spacing: Theme.spacing
                Image {
                    source: "qrc:/Vantelo/ui/login/logos/plex.svg"
                    sourceSize: Qt.size(52, 52)
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    Accessible.ignored: true
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label { objectName: "libraryName"; Layout.fillWidth: true; text: modelData.name; textFormat: Text.PlainText; elide: Text.ElideRight }
                    Label {
                        Layout.fillWidth: true
                        text: modelData.detail
                        textFormat: Text.PlainText
                        color: Theme.mutedText
                        font.pixelSize: Theme.fontSmall
                        elide: Text.ElideRight
                    }
                }
                Icon { name: "check"; visible: modelData.selected && !step.steps.busy; color: Theme.colors.primary }
                BusyIndicator { visible: modelData.selected && step.steps.busy; running: visible; Layout.preferredWidth: 20; Layout.preferredHeight: 20 }
            }
        }
    }
}
