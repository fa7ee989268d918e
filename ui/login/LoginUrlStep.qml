import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The choice among the server's candidate addresses.
LoginStepFrame {
    id: step
    title: L10n.texts.loginSelectUrl
    forwardText: L10n.texts.loginLogin
    onForwardClicked: steps.loginWithSelectedUrl()

    ListView {
        objectName: "hostList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: step.steps.hosts
        ListKeys.enabled: true
        ListKeys.onActivated: index => step.steps.selectHost(index)
        Accessible.name: L10n.texts.loginSelectUrl
        delegate: ItemDelegate {
            required property int index
            required property var modelData
            objectName: "hostRow"
            text: modelData.address
            width: ListView.view.width
            Accessible.name: modelData.address
            Accessible.onPressAction: clicked()
            onClicked: step.steps.selectHost(index)
            contentItem: RowLayout {
                spacing: Theme.spacing
                Icon { name: modelData.plainHttp ? "warning" : "link"; color: Theme.mutedText }
                Label {
                    Layout.fillWidth: true
                    text: modelData.address
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                }
                Icon { name: "check"; visible: modelData.selected; color: Theme.colors.primary }
            }
        }
    }
}
