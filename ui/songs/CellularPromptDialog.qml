import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// Asked before streaming over a mobile network while that is not allowed:
// "Lift" allows it from now on, "Lift this time only" plays this once, both
// close with true; "Cancel" closes with false. Its translucent white would
// vanish on a light surface, so light themes darken it instead.
DialogFrame {
    id: dialog
    objectName: "cellularPrompt"
    accessibleName: L10n.texts.cellularPromptTitle
    centered: true

    CellularPromptModel { id: prompt; settings: AppSettings }

    title: Label {
        topPadding: 8
        leftPadding: 16
        text: L10n.texts.cellularPromptTitle
        font.pixelSize: 16
        font.bold: true
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.colors.onSurface
        Accessible.name: text
    }

    body: ColumnLayout {
        spacing: 8
        Label {
            objectName: "cellularPromptMessage"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            topPadding: 16
            bottomPadding: 16
            text: L10n.texts.cellularPromptMessage
            font.pixelSize: 16
            lineHeight: 1.8
            wrapMode: Text.Wrap
            color: Theme.colors.onSurface
            Accessible.name: text
        }
        Repeater {
            model: [
                { name: "cellularLift", label: L10n.texts.cellularPromptLift, fill: Theme.liftButton, lift: true, answer: true },
                { name: "cellularLiftOnce", label: L10n.texts.cellularPromptLiftOnce, fill: Theme.toastInfo, lift: false, answer: true },
                { name: "cellularCancel", label: L10n.texts.cellularPromptCancel, fill: Theme.dark ? Theme.translucentButton : Theme.focusChipRest, lift: false, answer: false }
            ]
            delegate: Button {
                required property var modelData
                objectName: modelData.name
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                topPadding: 8
                bottomPadding: 8
                text: modelData.label
                font.pixelSize: 20
                Accessible.name: text
                Accessible.onPressAction: clicked()
                background: Rectangle { radius: Theme.cardRadius; color: modelData.fill }
                contentItem: Label {
                    text: parent.text
                    font: parent.font
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                }
                onClicked: {
                    if (modelData.lift)
                        prompt.liftRestriction()
                    AppServices.pageShell.panels.closeTopRoute(modelData.answer)
                }
            }
        }
        Item { Layout.fillHeight: true }
    }
}
