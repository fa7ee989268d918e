import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Feedback and Suggestions": a feedback type, then the mail or the issue
// tracker. The latest log is an icon in the title bar until the third send
// refused for want of a type; from then on it is a text action.
SettingsPageLayout {
    id: page
    objectName: "feedbackPage"
    property var route: ({})
    title: L10n.texts.feedbackTitle

    FeedbackModel {
        id: feedback
        services: AppServices.settingsServices
    }

    desktopActions: [
        AppIconButton {
            objectName: "latestLogIconButton"
            visible: !feedback.latestLogAsText
            iconName: "library_books"
            text: L10n.texts.feedbackLatestLog
            onClicked: feedback.open("latestLog")
        },
        ToolButton {
            objectName: "latestLogTextButton"
            visible: feedback.latestLogAsText
            text: L10n.texts.feedbackLatestLog
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: feedback.open("latestLog")
        }
    ]
    tvActions: [
        AppIconButton {
            objectName: "latestLogTvIconButton"
            visible: !feedback.latestLogAsText
            iconName: "library_books"
            text: L10n.texts.feedbackLatestLog
            onClicked: feedback.open("latestLog")
        },
        ToolButton {
            objectName: "latestLogTvTextButton"
            visible: feedback.latestLogAsText
            text: L10n.texts.feedbackLatestLog
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: feedback.open("latestLog")
        }
    ]

    SettingsSection {
        objectName: "feedbackTypeSection"
        title: L10n.texts.feedbackType
        Repeater {
            model: feedback.types
            delegate: SettingsTile {
                required property var modelData
                objectName: "feedbackType_" + modelData.value
                title: modelData.label
                accessibleRole: Accessible.RadioButton
                accessibleCheckable: true
                checked: feedback.selectedType === modelData.value
                Accessible.onToggleAction: clicked()
                onClicked: feedback.chooseType(modelData.value)
                trailing: Icon {
                    objectName: "feedbackTypeCheck"
                    visible: feedback.selectedType === modelData.value
                    name: "check"
                    size: Theme.iconSmall
                    color: Theme.colors.primary
                }
            }
        }
    }

    RowLayout {
        width: parent ? parent.width : implicitWidth
        spacing: Theme.spacingLarge
        FilledButton {
            objectName: "sendMailButton"
            Layout.fillWidth: true
            text: L10n.texts.feedbackSendMail
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: feedback.sendFeedbackMail()
        }
        FilledButton {
            objectName: "issueButton"
            Layout.fillWidth: true
            text: L10n.texts.feedbackIssue
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: feedback.open("issues")
        }
    }
}
