import QtQuick
import QtQuick.Controls
import Vantelo

// The television frame's loading line: a small spinner and what runs.
Row {
    id: banner
    objectName: "recommendLoadingBanner"
    property alias homeData: model.homeData
    property alias backgroundTasks: model.backgroundTasks
    visible: model.shown
    layoutDirection: Qt.RightToLeft
    spacing: 4

    RecommendLoadingBannerModel {
        id: model
        homeData: AppServices.homeData
        backgroundTasks: AppServices.backgroundTasks
    }

    Item { width: 24; height: 1 }
    Label {
        objectName: "recommendLoadingText"
        text: model.text
        font.pixelSize: 14
        color: "#8AFFFFFF"
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: text
    }
    BusyIndicator {
        running: banner.visible
        implicitWidth: 16
        implicitHeight: 16
        anchors.verticalCenter: parent.verticalCenter
    }
}
