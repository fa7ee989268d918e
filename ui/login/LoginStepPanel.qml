import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The panel over the form while the login is not idle: the progress and
// result views or the step the login asks for.
Rectangle {
    id: panel
    objectName: "loginStepPanel"
    required property LoginStepsModel steps
    color: Theme.colors.surfaceContainer
    radius: Theme.cardRadius

    Loader {
        width: Math.min(parent.width - 2 * Theme.spacingLarge, 480)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingLarge
        sourceComponent: {
            switch (panel.steps.view) {
            case "progress":
            case "success":
            case "fail": return resultView
            case "otp": return codeStep
            case "selectHost": return urlStep
            case "selectPlexServer": return libraryStep
            default: return null
            }
        }
    }

    Component { id: resultView; LoginResultView { steps: panel.steps } }
    Component { id: codeStep; VerificationCodeStep { steps: panel.steps } }
    Component { id: urlStep; LoginUrlStep { steps: panel.steps } }
    Component { id: libraryStep; MediaLibraryStep { steps: panel.steps } }
}
