import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// Logging in, and its outcome: "Enter Home Page" after a success,
// "Relogin" after a failure.
ColumnLayout {
    id: view
    objectName: "loginResultView"
    required property LoginStepsModel steps
    readonly property string kind: steps.view
    spacing: Theme.spacingLarge

    Item { Layout.fillHeight: true }
    Label {
        objectName: "resultTitle"
        Layout.alignment: Qt.AlignHCenter
        font.pixelSize: Theme.fontTitle
        font.bold: true
        text: view.kind === "success" ? L10n.texts.loginSuccess
            : view.kind === "fail" ? L10n.texts.loginFailed : L10n.texts.loginLoggingIn
    }
    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: view.kind === "progress"
        running: visible
    }
    Label {
        objectName: "resultBody"
        Layout.fillWidth: true
        visible: view.kind !== "progress"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: view.kind === "success" ? L10n.texts.loginEnjoy : view.steps.failureText
    }
    Item { Layout.fillHeight: true }
    FilledButton {
        objectName: "resultButton"
        Layout.fillWidth: true
        visible: view.kind !== "progress"
        text: view.kind === "success" ? L10n.texts.loginEnterHome : L10n.texts.loginRelogin
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        onClicked: view.steps.confirmLoginResult()
        Component.onCompleted: if (visible) forceActiveFocus()
    }
}
