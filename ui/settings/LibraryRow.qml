import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// One library of the library lists: the kind's logo, the name and, for the
// library in use, "Using". Pressing it opens the library's page.
SettingsTile {
    id: row
    required property var library
    title: library.title
    Accessible.name: library.using ? library.title + " · " + L10n.texts.libraryListPageUsing : library.title
    contentItem: RowLayout {
        spacing: Theme.spacingLarge
        Image {
            objectName: "libraryRowLogo"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            sourceSize: Qt.size(60, 60)
            fillMode: Image.PreserveAspectFit
            source: row.library.logo
        }
        Label {
            objectName: "libraryRowTitle"
            Layout.fillWidth: true
            text: row.library.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Theme.fontBody
            color: row.settingsTheme.tileText
        }
        Label {
            objectName: "libraryRowUsing"
            visible: row.library.using
            text: L10n.texts.libraryListPageUsing
            color: Theme.colors.primary
            opacity: 0.8
            font.pixelSize: Theme.fontSmall
        }
    }
}
