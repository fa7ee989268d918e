import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The login flow over the main frame: the header card, the connect page and
// the form side by side (one shows at a time), and the step panel that
// slides up over them whenever the login is not idle.
Rectangle {
    id: screen
    objectName: "loginFlowScreen"
    color: Theme.colors.surface

    LoginFlowModel {
        id: flow
        services: AppServices.loginServices
        overlay: AppServices.pageShell.loginOverlay
        onFormFocusRequested: if (page === 1) form.takeFocus()
    }
    LoginStepsModel {
        id: steps
        services: AppServices.loginServices
        onHomeEntered: AppServices.pageShell.loginOverlay.close()
    }

    // Nothing below the flow takes clicks or the wheel.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: (wheel) => wheel.accepted = true }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingLarge
        spacing: Theme.spacingLarge

        LoginHeaderCard {
            Layout.alignment: Qt.AlignHCenter
            flow: flow
            overlay: AppServices.pageShell.loginOverlay
            compact: screen.height < 700
        }

        Item {
            id: pageArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            Item {
                id: pager
                width: pageArea.width * 2
                height: pageArea.height
                x: -flow.page * pageArea.width
                Behavior on x {
                    NumberAnimation {
                        duration: 300
                        easing.type: Easing.OutCubic
                        onRunningChanged: if (!running && flow.page === 0) connect.forceActiveFocus()
                    }
                }

                ConnectPage {
                    id: connect
                    width: pageArea.width
                    height: pageArea.height
                    flow: flow
                    focus: flow.page === 0
                    enabled: flow.page === 0
                }
                LoginPage {
                    id: form
                    x: pageArea.width
                    width: pageArea.width
                    height: pageArea.height
                    flow: flow
                    enabled: flow.page === 1 && !flow.panelShown
                }
            }

            LoginStepPanel {
                width: pageArea.width
                height: pageArea.height
                y: flow.panelShown ? 0 : pageArea.height
                visible: y < pageArea.height
                steps: steps
                Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
            }
        }
    }

    // A focused text field keeps the hot keys from taking its keys.
    readonly property bool textInputFocused: Window.activeFocusItem !== null
                                             && Window.activeFocusItem instanceof TextInput
    // Settled once the focus has moved: passing between two fields is no change.
    function syncHotkeys() { flow.setTextInputFocused(textInputFocused) }
    onTextInputFocusedChanged: Qt.callLater(syncHotkeys)

    Component.onCompleted: connect.forceActiveFocus()
}
