import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The address and credential form: the fields the chosen kind needs, the
// direct-mode switch, "Login" (or "Add" while a further library is added)
// and "Reselect". Arrow keys move along the form; arrow left reselects.
FocusScope {
    id: page
    objectName: "loginPage"
    required property LoginFlowModel flow

    function takeFocus() {
        (hostField.visible ? hostField : quickConnectField.visible ? quickConnectField : usernameField).input.forceActiveFocus()
    }
    function submit() {
        if (page.flow.submitLogin(hostField.text, quickConnectField.text, usernameField.text, passwordField.text))
            page.forceActiveFocus()
    }
    // Arrow keys no control used move along the form in its focus order.
    function moveFocus(forward) {
        const current = Window.activeFocusItem
        const next = current && current !== page ? current.nextItemInFocusChain(forward) : page.nextItemInFocusChain(true)
        if (next)
            next.forceActiveFocus()
    }
    Keys.onLeftPressed: reselectButton.clicked()
    Keys.onDownPressed: moveFocus(true)
    Keys.onUpPressed: moveFocus(false)

    Connections {
        target: page.flow
        function onPageChanged() { if (page.flow.page === 1) Qt.callLater(page.takeFocus) }
    }
    // Signing in again to a server whose sign-in was not kept: its address and user.
    function fillSignIn() {
        if (page.flow.signInHost !== "" && hostField.text === "")
            hostField.text = page.flow.signInHost
        if (page.flow.signInUsername !== "" && usernameField.text === "")
            usernameField.text = page.flow.signInUsername
    }
    readonly property string signInUser: page.flow.signInUsername
    onSignInUserChanged: fillSignIn()
    Component.onCompleted: fillSignIn()

    // Scrolls only upright: the form is never wider than the page.
    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: form.implicitHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { viewName: L10n.texts.loginLogin }

        ColumnLayout {
            id: form
            width: Math.min(scroller.width, 420)
            x: (scroller.width - width) / 2
            spacing: Theme.spacing

            Label {
                text: L10n.texts.loginLogin
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
            LoginField {
                id: hostField
                objectName: "hostField"
                Layout.fillWidth: true
                visible: page.flow.showHost
                label: L10n.texts.loginHostAddress
                placeholder: "http://"
                error: page.flow.hostError
                onAccepted: (quickConnectField.visible ? quickConnectField : usernameField).input.forceActiveFocus()
            }
            LoginField {
                id: quickConnectField
                objectName: "quickConnectField"
                Layout.fillWidth: true
                visible: page.flow.showQuickConnect
                label: L10n.texts.loginQuickConnect
                error: page.flow.quickConnectError
                onAccepted: usernameField.input.forceActiveFocus()
            }
            LoginField {
                id: usernameField
                objectName: "usernameField"
                Layout.fillWidth: true
                label: L10n.texts.loginUsername
                error: page.flow.usernameError
                onAccepted: passwordField.input.forceActiveFocus()
            }
            LoginField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                label: L10n.texts.loginPassword
                secret: true
                error: page.flow.passwordError
            }

            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    Label { text: L10n.texts.loginDirectMode }
                    Label {
                        Layout.fillWidth: true
                        text: L10n.texts.loginDirectModeHint
                        wrapMode: Text.Wrap
                        color: Theme.mutedText
                        font.pixelSize: Theme.fontSmall
                    }
                }
                FlatSwitch {
                    id: directSwitch
                    objectName: "directModeSwitch"
                    checked: page.flow.directMode
                    Accessible.name: L10n.texts.loginDirectMode
                    Accessible.onPressAction: toggle()
                    onToggled: page.flow.setDirectMode(checked)
                    // Drawn here: the style's handle goes through a layer effect the software renderer drops.
                    indicator: Rectangle {
                        implicitWidth: 44
                        implicitHeight: 24
                        x: directSwitch.leftPadding
                        y: (directSwitch.height - height) / 2
                        radius: height / 2
                        color: directSwitch.checked ? Theme.colors.primary : Theme.colors.surfaceContainerHighest
                        border.color: directSwitch.visualFocus ? Theme.colors.onSurface : Theme.colors.outline
                        border.width: directSwitch.checked && !directSwitch.visualFocus ? 0 : 1
                        Rectangle {
                            width: 18
                            height: 18
                            radius: 9
                            y: 3
                            x: directSwitch.checked ? parent.width - width - 3 : 3
                            color: directSwitch.checked ? Theme.colors.onPrimary : Theme.colors.outline
                        }
                    }
                }
            }

            // "Login" and "Reselect" side by side: the form fits the default window.
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing
                FilledButton {
                    id: mainButton
                    objectName: "loginButton"
                    Layout.fillWidth: true
                    text: page.flow.mainButtonText
                    Accessible.onPressAction: clicked()
                    Keys.onReturnPressed: clicked()
                    onClicked: page.submit()
                }
                Button {
                    id: reselectButton
                    objectName: "reselectButton"
                    text: L10n.texts.loginReselect
                    flat: true
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    Keys.onReturnPressed: clicked()
                    onClicked: {
                        page.forceActiveFocus()
                        page.flow.reselect()
                    }
                }
            }
        }
    }
}
