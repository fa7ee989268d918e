import QtQuick
import QtQuick.Controls
import Vantelo

// "Latest Request": what the player last sent the custom lyric interface and
// what came back, as the page took it when it opened (Refresh takes it anew).
// Every text is the server's: plain and selectable.
SettingsPageLayout {
    id: page
    objectName: "latestRequestPage"
    property var route: ({})
    title: L10n.texts.latestRequestTitle
    desktopActions: [
        ToolButton {
            objectName: "latestRequestRefreshAction"
            icon.source: "image://icon/refresh"
            display: AbstractButton.IconOnly
            text: L10n.texts.latestRequestRefresh
            ToolTip.visible: hovered
            ToolTip.text: text
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: request.refresh()
        }
    ]

    LatestRequestModel {
        id: request
        services: AppServices.settingsServices
    }

    // Kept alive: shown again, it takes the exchange held now.
    onVisibleChanged: if (visible) request.refresh()

    component InfoText: TextEdit {
        property string name
        width: parent ? parent.width : implicitWidth
        leftPadding: Theme.spacingLarge
        rightPadding: Theme.spacingLarge
        topPadding: Theme.spacingSmall
        bottomPadding: Theme.spacingSmall
        readOnly: true
        selectByMouse: true
        selectByKeyboard: true
        activeFocusOnTab: true
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        font.pixelSize: Theme.fontBody
        color: Theme.dark ? Theme.settingsListDarkTheme.tileText : Theme.settingsListLightTheme.tileText
        selectionColor: Theme.colors.primary
        Accessible.role: Accessible.StaticText
        Accessible.name: name
        Accessible.description: text
    }

    Item {
        objectName: "latestRequestEmpty"
        visible: !request.hasExchange
        width: parent ? parent.width : 0
        height: 320
        EmptyPlaceholder { anchors.fill: parent }
    }
    Button {
        objectName: "latestRequestRefreshButton"
        visible: request.hasExchange
        x: Theme.spacingLarge
        text: L10n.texts.latestRequestRefresh
        Accessible.name: text
        Accessible.onPressAction: clicked()
        onClicked: request.refresh()
    }
    SettingsSection {
        objectName: "requestAddressSection"
        visible: request.hasExchange
        title: L10n.texts.latestRequestAddress
        InfoText { objectName: "requestAddressText"; name: L10n.texts.latestRequestAddress; text: request.url }
    }
    SettingsSection {
        objectName: "requestMethodSection"
        visible: request.hasExchange
        title: L10n.texts.latestRequestMethod
        InfoText { objectName: "requestMethodText"; name: L10n.texts.latestRequestMethod; text: request.method }
    }
    SettingsSection {
        objectName: "requestHeaderSection"
        visible: request.requestHeaders !== ""
        title: L10n.texts.latestRequestHeader
        InfoText {
            objectName: "requestHeaderText"
            name: L10n.texts.latestRequestHeader
            text: request.requestHeaders
        }
    }
    SettingsSection {
        objectName: "responseCodeSection"
        visible: request.hasStatusCode
        title: L10n.texts.latestResponseCode
        InfoText { objectName: "responseCodeText"; name: L10n.texts.latestResponseCode; text: request.statusCode }
    }
    SettingsSection {
        objectName: "responseHeaderSection"
        visible: request.responseHeaders !== ""
        title: L10n.texts.latestResponseHeader
        InfoText {
            objectName: "responseHeaderText"
            name: L10n.texts.latestResponseHeader
            text: request.responseHeaders
        }
    }
    SettingsSection {
        objectName: "responseBodySection"
        visible: request.hasBody
        title: L10n.texts.latestResponseBody
        // A long body scrolls in its own view, laid out only where it is seen.
        ListView {
            objectName: "responseBodyList"
            width: parent ? parent.width : 0
            height: Math.min(contentHeight, page.height * 0.6)
            clip: true
            interactive: contentHeight > height
            model: request.bodyPieces
            reuseItems: true
            Accessible.name: L10n.texts.latestResponseBody
            delegate: InfoText {
                required property string modelData
                objectName: "responseBodyText"
                width: ListView.view.width
                name: L10n.texts.latestResponseBody
                text: modelData
            }
        }
    }
}
