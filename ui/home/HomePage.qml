import QtQuick
import QtQuick.Controls
import Vantelo

// "/": the library at a glance under the title "Suggestion" with its refresh
// button (disabled while any section loads).
AdaptivePageFrame {
    id: page
    objectName: "homePage"
    property var route: ({})
    // The application's holders; tests hand in their own.
    property var homeData: AppServices.homeData
    property var playService: AppServices.playService
    readonly property alias viewModel: content.viewModel
    title: L10n.texts.homePageTitle
    showBack: false

    actions: [
        ToolButton {
            objectName: "homeRefreshButton"
            enabled: content.viewModel.refreshEnabled
            icon.source: "image://icon/refresh/" + String(Theme.colors.primary).slice(1)
            icon.color: Theme.colors.primary
            ToolTip.visible: hovered
            ToolTip.text: L10n.texts.homeRefresh
            Accessible.name: L10n.texts.homeRefresh
            Accessible.onPressAction: if (enabled) clicked()
            onClicked: content.viewModel.refresh()
        }
    ]

    HomeContent {
        id: content
        anchors.fill: parent
        homeData: page.homeData
        playService: page.playService
    }
}
