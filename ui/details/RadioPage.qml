import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "radio": the server's internet radio stations under a search field. A tap
// (or Enter) plays the loaded stations from that one; the right button (or
// the menu key) opens a row's menu: the home page, copying the stream address.
AdaptivePageFrame {
    id: page
    objectName: "radioPage"
    property var route: ({})
    // The application's page services and play holder; tests hand in their own.
    property var services: AppServices.songsPageServices
    property var playService: AppServices.playService
    readonly property RadioPageModel stations: radioModel
    title: L10n.texts.routeRadio

    RadioPageModel {
        id: radioModel
        services: page.services
        playService: page.playService
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DebouncedSearchField {
            id: search
            objectName: "radioSearchField"
            Layout.fillWidth: true
            Layout.margins: 16
            // The default theme draws the field in a fill of its own.
            fieldColour: Theme.defaultType ? Theme.colors.surfaceContainerHighest : Theme.colors.surfaceContainerHigh
            // Named after the page: the sidebar's box is "Search" too.
            Accessible.name: page.title + " · " + L10n.texts.searchFieldHint
            onSearch: radioModel.searchStations(text)
            onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys, [search])
            Keys.onDownPressed: list.forceActiveFocus()
        }

        ListView {
            id: list
            objectName: "radioStationList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: radioModel
            highlightMoveDuration: 0
            keyNavigationEnabled: true
            activeFocusOnTab: true
            reuseItems: true
            ListKeys.enabled: true
            ListKeys.onActivated: index => radioModel.playRadioStation(index)
            ListKeys.onMenuRequested: index => { if (currentItem) currentItem.openMenu() }
            // A list to a screen reader (a plain view reads as a filler).
            Accessible.role: Accessible.List
            Accessible.name: page.title
            ScrollBar.vertical: AppScrollBar { viewName: page.title }

            // A tap beside the field takes the keyboard away from it.
            TapHandler { onTapped: list.forceActiveFocus() }

            delegate: ItemDelegate {
                id: row
                objectName: "radioStationRow"
                required property int index
                required property string name
                required property string streamUrl
                required property bool homePage
                required property bool playable
                width: ListView.view.width
                highlighted: ListView.isCurrentItem && list.activeFocus
                function openMenu() { rowMenu.popup(row, 0, row.height) }
                Accessible.name: name
                Accessible.description: streamUrl
                Accessible.onPressAction: clicked()
                onClicked: {
                    list.currentIndex = index
                    list.forceActiveFocus()
                    radioModel.playRadioStation(index)
                }

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: {
                        list.currentIndex = row.index
                        rowMenu.popup()
                    }
                }
                ThemedMenu {
                    id: rowMenu
                    objectName: "radioRowMenu"
                    title: row.name
                    MenuItem {
                        objectName: "radioHomePageItem"
                        text: L10n.texts.radioHomePage
                        enabled: row.homePage
                        Accessible.name: text
                        onTriggered: radioModel.openHomePage(row.index)
                    }
                    MenuItem {
                        objectName: "radioCopyStreamItem"
                        text: L10n.texts.radioCopyStreamUrl
                        Accessible.name: text
                        onTriggered: radioModel.copyStreamUrl(row.index)
                    }
                }

                contentItem: RowLayout {
                    spacing: Theme.spacingLarge
                    Icon {
                        name: "radio"
                        size: Theme.iconSize + 8
                        color: row.playable ? Theme.colors.primary : Theme.mutedText
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "radioStationName"
                            Layout.fillWidth: true
                            text: row.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: row.playable ? Theme.colors.onSurface : Theme.mutedText
                            font.pixelSize: Theme.fontBody
                        }
                        Label {
                            objectName: "radioStationStream"
                            Layout.fillWidth: true
                            text: row.streamUrl
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            color: Theme.colors.onSurfaceVariant
                            font.pixelSize: Theme.fontSmall
                        }
                    }
                }
            }

            footer: Item {
                width: ListView.view.width
                // The end of a list that has rows; a failure while rows are shown.
                height: list.count > 0 ? footerColumn.implicitHeight : 0
                Column {
                    id: footerColumn
                    width: parent.width
                    visible: parent.height > 0
                    LoadMoreFooter {
                        width: parent.width
                        withBottomInset: true
                        loading: radioModel.loading
                        failed: radioModel.loadFailed
                    }
                    Button {
                        objectName: "radioRetryButton"
                        visible: radioModel.loadFailed
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: L10n.texts.songsRetry
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                        onClicked: radioModel.retry()
                    }
                }
            }

            // The first page: loading, failed (no spinner, a retry) or empty.
            BusyIndicator {
                objectName: "radioLoading"
                anchors.centerIn: parent
                visible: list.count === 0 && radioModel.loading
                running: visible
            }
            Column {
                anchors.centerIn: parent
                visible: list.count === 0 && radioModel.loadFailed
                spacing: Theme.spacing
                Label {
                    objectName: "radioLoadFailed"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: L10n.texts.loadFailed
                    color: Theme.colors.onSurfaceVariant
                    Accessible.name: text
                }
                Button {
                    objectName: "radioFirstRetryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: L10n.texts.songsRetry
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: radioModel.retry()
                }
            }
            EmptyPlaceholder {
                anchors.fill: parent
                visible: list.count === 0 && !radioModel.loading && !radioModel.loadFailed
                text: L10n.texts.songsNoData
                icon: "radio"
            }
        }
    }
}
