import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vantelo

// The desktop frame of a page: a toolbar (only with a title or page actions) of the back
// button while the router can pop, the title, the page's own actions and the
// application buttons; under the page the user's custom background, blurred,
// in the default theme unless the page gives its own colour.
Page {
    id: scaffold
    objectName: "appPageScaffold"
    property bool showBack: true
    // The page's own toolbar items, before the application buttons.
    property alias actions: actionRow.data
    // None (undefined): the custom background in the default theme, else the surface.
    property var backgroundColor
    // What the page is drawn on, for bars of the page that match it.
    readonly property color pageColor: backgroundColor !== undefined ? backgroundColor
                                                                     : Tv.active ? Theme.tvPageBackground : Theme.colors.surface
    readonly property bool showsBackgroundImage: backgroundColor === undefined && Theme.defaultType
                                                 && Theme.backgroundImage.toString() !== ""
    // The path pattern of the page's route, known from the first frame on.
    readonly property alias routePath: toolbarModel.routePath
    signal backRequested()

    // The shell's objects; none in screen tests without them.
    readonly property var scaffoldRouter: AppServices.router
    readonly property var scaffoldShell: AppServices.pageShell
    readonly property var scaffoldHolders: AppServices.stateHolders

    AppToolbarModel {
        id: toolbarModel
        router: scaffold.scaffoldRouter
        panels: scaffold.scaffoldShell ? scaffold.scaffoldShell.panels : null
        updateInfo: scaffold.scaffoldShell ? scaffold.scaffoldShell.updateInfo : null
        holders: scaffold.scaffoldHolders
        updateDialog: Component { UpdateDialog {} }
    }

    // The route is known once the page has been drawn: its own settings
    // button goes from the second frame on.
    function learnRoute() {
        const route = scaffold["route"]
        toolbarModel.routePath = route && route.pattern ? route.pattern : ""
    }
    Connections {
        id: firstFrame
        target: scaffold.Window.window
        enabled: toolbarModel.routePath === "" && scaffold.visible
        function onFrameSwapped() { scaffold.learnRoute() }
    }

    background: Rectangle {
        objectName: "scaffoldBackground"
        color: scaffold.pageColor
        clip: true
        Image {
            id: backgroundImage
            objectName: "scaffoldBackgroundImage"
            anchors.fill: parent
            visible: scaffold.showsBackgroundImage && Theme.backgroundBlur <= 0
            source: scaffold.showsBackgroundImage ? Theme.backgroundImage : ""
            fillMode: Image.PreserveAspectCrop
            horizontalAlignment: Image.AlignHCenter
            verticalAlignment: Image.AlignVCenter
            smooth: true
            asynchronous: true
        }
        // The blur builds its shaders when it is created: only a page that
        // shows a blurred background pays for it.
        Loader {
            anchors.fill: parent
            active: scaffold.showsBackgroundImage && Theme.backgroundBlur > 0
            source: active ? "ScaffoldBackgroundBlur.qml" : ""
            onLoaded: item.source = backgroundImage
        }
    }

    header: ToolBar {
        objectName: "pageTitleBar"
        // A page whose title text is still empty keeps its own actions.
        visible: scaffold.title !== "" || actionRow.children.length > 0
        height: visible ? 52 : 0
        leftPadding: 8
        rightPadding: 8
        topPadding: 4
        bottomPadding: 4
        background: Rectangle { color: scaffold.showsBackgroundImage ? "transparent" : Theme.colors.surface }
        RowLayout {
            anchors.fill: parent
            spacing: Theme.spacing
            ToolButton {
                objectName: "backButton"
                visible: scaffold.showBack && AppServices.router !== null && AppServices.router.canPop()
                icon.source: "image://icon/arrow_back/" + String(Theme.colors.onSurface).slice(1)
                icon.color: Theme.colors.onSurface
                flat: true
                ToolTip.visible: hovered
                ToolTip.text: L10n.texts.back ?? ""
                Accessible.name: ToolTip.text
                Accessible.onPressAction: clicked()
                onClicked: {
                    scaffold.backRequested()
                    if (router.canPop())
                        router.pop()
                }
            }
            Label {
                objectName: "pageTitle"
                // The title area; the action area starts after it. A long
                // title widens it, up to a third of the bar, before it elides.
                Layout.preferredWidth: Math.max(150, Math.min(implicitWidth, parent.width / 3))
                text: scaffold.title
                // Titles are often a server's names: shown as typed, never as markup.
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.fontTitle
                color: Theme.colors.onSurface
                Accessible.name: text
            }
            Row {
                id: actionRow
                objectName: "pageActions"
                spacing: Theme.spacingSmall
                // The bar's own foreground is meant for a coloured bar.
                Material.foreground: Theme.colors.primary
            }
            // Page actions push the application buttons to the end.
            Item {
                objectName: "toolbarSpacer"
                visible: actionRow.children.length > 0
                Layout.fillWidth: true
            }
            Row {
                objectName: "appButtons"
                spacing: Theme.spacingSmall
                Repeater {
                    model: toolbarModel.buttons
                    ToolButton {
                        required property var modelData
                        objectName: "appButton_" + modelData.name
                        icon.source: "image://icon/" + modelData.icon + "/" + String(Theme.colors.onSurface).slice(1)
                        icon.color: Theme.colors.onSurface
                        flat: true
                        readonly property string tip: modelData.tooltipId !== "" ? (L10n.texts[modelData.tooltipId] ?? modelData.label)
                                                                                 : modelData.label
                        ToolTip.visible: hovered
                        ToolTip.text: tip
                        Accessible.name: tip
                        Accessible.onPressAction: clicked()
                        onClicked: toolbarModel.press(modelData.name)
                    }
                }
            }
            // Without page actions the application buttons stay at the start of the action area.
            Item {
                visible: actionRow.children.length === 0
                Layout.fillWidth: true
            }
        }
    }
}
