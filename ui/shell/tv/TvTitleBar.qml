import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vantelo

// The title bar of a television page: the title centred over a darkened band
// that fades out below the upper 40 %, the actions at its end, no back button.
ToolBar {
    id: bar
    objectName: "tvTitleBar"
    property string title
    property alias actions: actionRow.data

    implicitHeight: 56
    // The default theme lets the page show through; others keep the bar's own look.
    Material.elevation: 0
    background: Rectangle {
        color: Theme.defaultType ? "transparent" : bar.Material.toolBarColor
        Rectangle {
            objectName: "tvTitleBand"
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.tvTitleBand }
                GradientStop { position: 0.4; color: Theme.tvTitleBand }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }
    }

    Label {
        objectName: "tvPageTitle"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * actionRow.width)
        text: bar.title
        // Titles are often a server's names: shown as typed, never as markup.
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: Theme.fontTitle
        color: "white"
        Accessible.name: text
    }
    Row {
        id: actionRow
        anchors { right: parent.right; rightMargin: Theme.spacing; verticalCenter: parent.verticalCenter }
        spacing: Theme.spacingSmall
    }
}
