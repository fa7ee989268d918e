import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "About": the application's icon, name and version, the update check, the
// hidden developer mode (seven taps on the version), and the ways to the
// developer page, the feedback page and the website.
SettingsPageLayout {
    id: page
    objectName: "aboutPage"
    property var route: ({})
    title: L10n.texts.aboutTitle
    decoration: "qrc:/Vantelo/ui/settings/decorations/about.svg"

    AboutModel {
        id: about
        services: AppServices.settingsServices
        // The start-up check's result, followed while the page is open.
        releaseKnown: AppServices.pageShell ? AppServices.pageShell.updateInfo.hasInfo : false
        newerVersion: AppServices.pageShell ? AppServices.pageShell.updateInfo.hasNewerBuild : false
    }
    Component {
        id: updateDialog
        UpdateDialog {}
    }

    ColumnLayout {
        objectName: "aboutHeader"
        width: parent ? parent.width : implicitWidth
        spacing: Theme.spacingSmall
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacingLarge
            width: 120
            height: 120
            radius: 24
            clip: true
            color: Theme.colors.surfaceContainerHigh
            Image {
                objectName: "aboutAppIcon"
                anchors.fill: parent
                anchors.margins: 12
                source: "qrc:/Vantelo/resources/app/app_icon.svg"
                sourceSize: Qt.size(192, 192)
                fillMode: Image.PreserveAspectFit
                Accessible.role: Accessible.Graphic
                Accessible.name: L10n.texts.aboutAppName
            }
        }
        Label {
            objectName: "aboutAppName"
            Layout.alignment: Qt.AlignHCenter
            text: L10n.texts.aboutAppName
            font.pixelSize: Theme.fontTitle
            font.bold: true
            color: Theme.colors.onSurface
            Accessible.name: text
        }
        Label {
            objectName: "aboutSlogan"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: Theme.spacingLarge
            text: L10n.texts.aboutSlogan
            font.pixelSize: Theme.fontSmall
            color: Theme.colors.onSurfaceVariant
            Accessible.name: text
        }
    }

    SettingsSection {
        objectName: "aboutSection"
        SettingsTile {
            objectName: "currentVersionRow"
            title: L10n.texts.aboutCurrentVersion
            iconName: "info"
            onClicked: about.tapVersion()
            trailing: Label {
                objectName: "currentVersionValue"
                text: about.versionText
                textFormat: Text.PlainText
                font.pixelSize: 16
                color: Theme.colors.onSurface
                opacity: 0.7
                Accessible.name: text
            }
        }
        SettingsTile {
            objectName: "checkUpdatesRow"
            title: L10n.texts.aboutCheckUpdates
            description: about.updateText
            iconName: "system_update"
            onClicked: {
                if (about.updateDialogWanted() && AppServices.pageShell)
                    AppServices.pageShell.panels.showAppDialog(updateDialog, true, true)
            }
            trailing: Icon {
                name: "chevron_right"
                size: Theme.iconSmall
                color: Theme.colors.onSurfaceVariant
            }
        }
        SettingsNavigationTile {
            objectName: "developerRow"
            visible: about.developerShown
            title: L10n.texts.aboutDeveloper
            iconName: "tune"
            onClicked: about.open("developer")
        }
        SettingsNavigationTile {
            objectName: "feedbackRow"
            visible: about.feedbackShown
            title: L10n.texts.aboutFeedback
            iconName: "recommend"
            onClicked: about.open("feedback")
        }
        SettingsNavigationTile {
            objectName: "websiteRow"
            title: L10n.texts.aboutWebsite
            iconName: "link"
            onClicked: about.open("website")
        }
    }
}
