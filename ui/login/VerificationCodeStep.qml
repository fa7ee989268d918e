import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The one-time code of a two-step verification: digits only, masked.
LoginStepFrame {
    id: step
    title: L10n.texts.loginEnterCode
    forwardText: L10n.texts.loginContinue
    forwardEnabled: steps.canSubmitCode(code.text)
    onForwardClicked: steps.submitLoginCode(code.text)

    TextField {
        id: code
        objectName: "codeField"
        Layout.fillWidth: true
        echoMode: TextInput.Password
        passwordCharacter: "•"
        placeholderText: L10n.texts.loginCodeHint
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        Accessible.name: L10n.texts.loginEnterCode
        // Everything but digits is dropped as it is typed.
        onTextEdited: {
            const digits = step.steps.codeDigits(text)
            if (digits !== text)
                text = digits
        }
        onAccepted: step.steps.submitLoginCode(text)
        Component.onCompleted: forceActiveFocus()
    }
    Label {
        Layout.fillWidth: true
        text: L10n.texts.loginDeviceRemembered
        wrapMode: Text.Wrap
        color: Theme.mutedText
    }
    Item { Layout.fillHeight: true }
}
