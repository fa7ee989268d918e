import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The frame every extra step shares: its title, its content, and "Back"
// beside the step's forward button.
ColumnLayout {
    id: frame
    required property LoginStepsModel steps
    property alias title: titleLabel.text
    property alias forwardText: forward.text
    property alias forwardEnabled: forward.enabled
    default property alias content: body.data
    signal forwardClicked()
    spacing: Theme.spacing

    Label {
        id: titleLabel
        objectName: "stepTitle"
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
    ColumnLayout {
        id: body
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
    RowLayout {
        Layout.fillWidth: true
        Button {
            objectName: "stepBackButton"
            Layout.fillWidth: true
            text: L10n.texts.loginBack
            flat: true
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: frame.steps.back()
        }
        FilledButton {
            id: forward
            objectName: "stepForwardButton"
            Layout.fillWidth: true
            Accessible.onPressAction: clicked()
            onClicked: frame.forwardClicked()
        }
    }
}
