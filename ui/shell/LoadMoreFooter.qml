import QtQuick
import QtQuick.Controls
import Vantelo

// The footer of a load-more list: the failure, the loading row or the end
// text, between two short lines (appLoadMoreFooter).
Item {
    id: footer
    objectName: "loadMoreFooter"
    property bool withBottomInset: false
    property bool failed: false
    property bool loading: false
    readonly property color accent: Theme.colors.secondary

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 32 + (withBottomInset ? ListEnd.bottomBarInset : 0)

    Row {
        id: row
        y: 16
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        Rectangle { width: 50; height: 1; color: footer.accent; anchors.verticalCenter: parent.verticalCenter }
        Row {
            spacing: 5
            Icon {
                visible: footer.failed
                name: "error"
                size: Theme.iconSmall
                color: footer.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            BusyIndicator {
                visible: !footer.failed && footer.loading
                running: visible
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                objectName: "footerText"
                text: footer.failed ? L10n.texts.loadFailed
                                    : footer.loading ? L10n.texts.loading : ListEnd.endText
                color: footer.accent
                Accessible.name: text
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Rectangle { width: 50; height: 1; color: footer.accent; anchors.verticalCenter: parent.verticalCenter }
    }
}
