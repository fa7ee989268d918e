import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Vantelo

// The body of every settings page: the list of settings sections, and in
// television mode a decoration picture (and its footer) beside it. The list
// keeps 20 free at the top and the control bar's room at the bottom.
AdaptivePageFrame {
    id: page
    objectName: "settingsPageLayout"
    // The picture beside the list in television mode, tinted white when asked.
    property url decoration
    property bool tintDecoration: false
    property Component decorationFooter: null
    property alias desktopActions: page.actions
    // The list's colours in either brightness; none: the application's defaults.
    property var lightSettingsTheme: null
    property var darkSettingsTheme: null
    // Whether rows draw their leading icons: the settings pages follow
    // "showSettingIcon"; other lists draw them.
    property bool showIcons: AppServices.settingsServices ? AppServices.settingsServices.showIcons : true
    readonly property var settingsTheme: Object.assign({ showIcons: page.showIcons },
                                                       Theme.dark ? (darkSettingsTheme ?? Theme.settingsListDarkTheme)
                                                                  : (lightSettingsTheme ?? Theme.settingsListLightTheme))
    onSettingsThemeChanged: shareTheme()
    Component.onCompleted: shareTheme()
    function shareTheme() {
        for (let i = 0; i < sectionColumn.children.length; ++i) {
            const section = sectionColumn.children[i]
            if (section.settingsTheme !== undefined)
                section.settingsTheme = page.settingsTheme
        }
    }
    default property alias sections: sectionColumn.data
    // Content of the page's own beside the list while the page is wider than
    // tall, above the rows otherwise (the lyric style's preview).
    property Component aside: null
    readonly property bool asideBeside: width > height

    // A page that gains the focus while none of its controls holds it (just
    // opened, or come back to after its control let the focus go) hands it
    // to the first control of its content once the frame is drawn; a control
    // that held it gets it back by itself. A page driven by a remote control
    // (`walksRows`) hands it to its first row, and Up and Down that the rows
    // leave walk the rows; the row shows that focus in television mode.
    property bool walksRows: false
    readonly property TabFocusState contentFocus: TabFocusState {}
    onActiveFocusChanged: if (activeFocus) Qt.callLater(page.focusContent)
    function focusContent() {
        if (!page.activeFocus || page.contentFocus.holdsFocus(page))
            return
        if (page.walksRows)
            page.contentFocus.focusFirst(sectionColumn, Tv.active ? Qt.TabFocusReason : Qt.OtherFocusReason)
        else
            page.contentFocus.restore(page.contentItem)
    }

    readonly property bool showsDecorationColumn: Tv.active
                                                  && (decoration.toString() !== "" || decorationFooter !== null)

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            objectName: "settingsDecorationColumn"
            visible: page.showsDecorationColumn
            // Halves with the list.
            Layout.preferredWidth: 1
            Layout.fillWidth: true
            Layout.fillHeight: true
            Item {
                id: decorationArea
                visible: page.decoration.toString() !== ""
                Layout.fillWidth: true
                Layout.fillHeight: true
                Image {
                    id: decorationImage
                    objectName: "settingsDecoration"
                    anchors.centerIn: parent
                    width: Math.min(decorationArea.width, 400)
                    height: Math.min(decorationArea.height, 400)
                    source: page.showsDecorationColumn ? page.decoration : ""
                    fillMode: Image.PreserveAspectFit
                    visible: !tint.visible
                }
                // The software renderer has no shader effects: there the
                // picture shows untinted rather than not at all.
                ColorOverlay {
                    id: tint
                    anchors.fill: decorationImage
                    source: decorationImage
                    color: Theme.tvDecorationTint
                    visible: page.tintDecoration && GraphicsInfo.api !== GraphicsInfo.Software
                }
            }
            Loader {
                Layout.alignment: Qt.AlignHCenter
                Layout.margins: 20
                active: page.showsDecorationColumn && page.decorationFooter !== null
                visible: active
                sourceComponent: page.decorationFooter
            }
        }

        Loader {
            objectName: "settingsAsideBeside"
            active: page.aside !== null && page.asideBeside
            visible: active
            Layout.preferredWidth: 1
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: page.aside
        }

        AppScrollView {
            objectName: "settingsList"
            viewName: page.title
            Layout.preferredWidth: 1
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            Accessible.name: page.title
            background: Rectangle { objectName: "settingsListBackground"; color: page.settingsTheme.listBackground }
            Column {
                id: sectionColumn
                objectName: "settingsSections"
                width: parent.width
                spacing: Theme.spacingLarge
                topPadding: 20
                // The control bar's room under the last section.
                bottomPadding: ListEnd.bottomBarInset
                onChildrenChanged: page.shareTheme()
                // Taken here, before the scroll view can use the arrows.
                Keys.onPressed: (event) => {
                    if (page.walksRows && (event.key === Qt.Key_Up || event.key === Qt.Key_Down))
                        event.accepted = page.contentFocus.moveAlong(sectionColumn, event.key)
                }
                Loader {
                    objectName: "settingsAsideAbove"
                    active: page.aside !== null && !page.asideBeside
                    visible: active
                    width: parent.width
                    height: active ? Math.min(page.height / 2, 320) : 0
                    sourceComponent: page.aside
                }
            }
        }
    }
}
