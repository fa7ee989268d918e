/*
 * Checks the page and the tab that list the saved libraries, and how the settings tab keeps its
 * focus. Two libraries are saved through one device, and each test loads a small QML scene around
 * the part it needs. Keys and clicks are then followed through the router's location, the focused
 * item and the login overlay. The lists redraw on a saved event or a device notification, so tests
 * change the data first and announce it afterwards.
 */
#include "SavedLibraryFixture.h"

#include "model/events/AppEvents.h"
#include "tests/server/core/ServerWithLines.h"
#include "ui/login/LoginOverlayModel.h"
#include "ui/widgets/FocusTraversal.h"

#include <QQuickWindow>

namespace vantelo::test {
namespace {

ServerConfigPtr listedLibrary(MusicServerType kind, const QString& id, std::optional<QString> nickname)
{
    NewServerConfigOptions options;
    options.id = id;
    options.username = QStringLiteral("alice");
    // The id also serves as the host name, which gives each library its own address. There are no
    // credentials, although the account name is set.
    ServerConfigPtr config = newServerConfig({}, {typedHost(QStringLiteral("http://%1.lan/").arg(id))}, kind, options);
    // With nullopt the library has no name of its own and the lists show its kind, such as
    // "Jellyfin".
    config->nickname = std::move(nickname);
    return config;
}

// Two libraries in the real settings file (the first in use, the second
// without a name of its own), a page or the tab over them.
class LibraryListTest : public SavedLibraryFixture {
protected:
    void SetUp() override
    {
        SavedLibraryFixture::SetUp();
        // A factory is registered for navidrome alone, the kind of the home library, which is the
        // one connectHome builds an API for.
        factories.set(MusicServerType::navidrome, [](ServerConfig& config, const ServerHttpClients& http) {
            return std::make_unique<PlainServerApi>(config, http);
        });
        home = listedLibrary(MusicServerType::navidrome, QStringLiteral("home"), QStringLiteral("Home NAS"));
        office = listedLibrary(MusicServerType::jellyfin, QStringLiteral("office"), std::nullopt);
        device = newClientDevice(testDeviceIdentity(), {home, office}, home->id());
        attachSaved(device);
    }
    // Creating the API is what makes home count as connected; until a test calls this, no library
    // is shown as in use.
    void connectHome() { serverApi(*home, factories, {}); }

    bool load(const QByteArray& qml)
    {
        // QML wants its imports before the root object, so they are put in front here and callers
        // pass just the object.
        const bool loaded = screen.loadData("import QtQuick\nimport Vantelo\n" + qml);
        drainEvents();
        return loaded;
    }
    QStringList titles(const char* rowTitle = "libraryRowTitle") const
    {
        // Searches the whole scene: with the page and the tab both loaded, each library appears
        // twice.
        return screen.texts(QString::fromLatin1(rowTitle));
    }
    int usingShown() const { return int(screen.texts(QStringLiteral("libraryRowUsing")).size()); }
    QQuickItem* focused() { return screen.window().activeFocusItem(); }

    ServerApiFactories factories;
    ServerConfigPtr home;
    ServerConfigPtr office;
    ClientDevicePtr device;
};

TEST_F(LibraryListTest, OneLibraryIsUsingWhileConnectedAndNoneOffline)
{
    ASSERT_TRUE(load("Item { RouterView { anchors.fill: parent; router: AppServices.router } }"))
        << screen.errors().toStdString();
    ASSERT_TRUE(screen.router().go(QStringLiteral("/settings/libraries")));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("libraryListPage")) != nullptr; }));
    drainEvents();
    EXPECT_EQ(titles(), (QStringList{"Home NAS", "Jellyfin"}));
    EXPECT_EQ(usingShown(), 0) << "offline: no library is in use";

    connectHome();
    // The open page does not learn of the connection by itself. The event makes it look again, so
    // it has to come after connectHome.
    appBus.publishEvent(MusicServerConfigSavedEvent{});
    drainEvents();
    EXPECT_EQ(usingShown(), 1);
    EXPECT_TRUE(screen.item(QStringLiteral("libraryListRow_0"))->findChild<QQuickItem*>(QStringLiteral("libraryRowUsing"))->isVisible());

    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("libraryListRow_1"))));
    EXPECT_EQ(screen.router().currentLocation(), "/settings/libraries/office");
    ASSERT_TRUE(screen.router().pop());
    drainEvents();
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("libraryListAddButton"))));
    // The result of "Add" is read from the shell's login overlay, because that is where the
    // connect page appears.
    EXPECT_TRUE(screen.pageShell().loginOverlay()->showConnectPage());
    EXPECT_TRUE(screen.pageShell().loginOverlay()->addingLibrary());
}

// Fourteen libraries in a low window: the page's list holds the focus from
// its opening; Page Down and Page Up move by the rows the page shows, Home
// and End to the ends, each at once and with the row reached wholly in view;
// Enter opens the library of the current row.
TEST_F(LibraryListTest, ThePageListMovesByPagesAndToItsEndsAtOnce)
{
    // Twelve more join the two from SetUp, making fourteen with a last index of 13. The page is
    // not loaded yet, so no change has to be announced.
    for (int n = 3; n <= 14; ++n)
        device->putServer(listedLibrary(MusicServerType::navidrome, QStringLiteral("lib%1").arg(n),
                                        QStringLiteral("Library %1").arg(n)));
    screen.resize(QSize(1000, 400));
    ASSERT_TRUE(load("Item { RouterView { objectName: \"router\"; anchors.fill: parent; router: AppServices.router } }"))
        << screen.errors().toStdString();
    // The view that hosts the pages gets the focus before navigation, so that the opened page can
    // pass it on to its list.
    screen.item(QStringLiteral("router"))->forceActiveFocus();
    ASSERT_TRUE(screen.router().go(QStringLiteral("/settings/libraries")));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("libraryListPage")) != nullptr; }));
    drainEvents();
    QQuickItem* page = screen.item(QStringLiteral("libraryListPage"));
    auto* view = page->findChild<QQuickItem*>(QStringLiteral("settingsList"))->property("contentItem").value<QQuickItem*>();
    QQuickItem* list = screen.item(QStringLiteral("libraryListView"));
    ASSERT_TRUE(view && list);
    ASSERT_TRUE(waitUntil([&] { return list->hasActiveFocus(); })) << "the page's first focusable element";
    const auto current = [&] { return list->property("currentItem").value<QQuickItem*>(); };
    ASSERT_NE(current(), nullptr);
    EXPECT_TRUE(current()->property("highlighted").toBool());
    // Whole rows only. The bounds below keep a page step distinct from a single step and from a
    // jump to either end.
    const int perPage = int(view->height() / current()->height());
    ASSERT_GE(perPage, 2);
    ASSERT_LT(perPage, 13);

    const struct {
        Qt::Key key;
        int index;
    } steps[] = {{Qt::Key_PageDown, perPage}, {Qt::Key_End, 13}, {Qt::Key_PageUp, 13 - perPage}, {Qt::Key_Home, 0}};
    for (const auto& step : steps) {
        screen.pressKey(step.key);
        EXPECT_EQ(list->property("currentIndex").toInt(), step.index) << step.key;
        // The row's rectangle is converted to the view's coordinates, where 0 is the upper edge of
        // what is visible.
        const QRectF place = current()->mapRectToItem(view, QRectF(0, 0, current()->width(), current()->height()));
        EXPECT_GE(place.top(), -0.5) << step.key;
        EXPECT_LE(place.bottom(), view->height() + 0.5) << step.key;
    }
    // Home left the list on row 0, so one Down reaches row 1, the office library.
    screen.pressKey(Qt::Key_Down);
    screen.pressKey(Qt::Key_Return);
    EXPECT_EQ(screen.router().currentLocation(), "/settings/libraries/office");
}

TEST_F(LibraryListTest, ARenameSavedElsewhereRedrawsThePageAndTheTab)
{
    ASSERT_TRUE(load(R"(Item {
            RouterView { anchors.fill: parent; router: AppServices.router }
            LibraryListTab { width: 400; height: 300; x: 600 } })"))
        << screen.errors().toStdString();
    ASSERT_TRUE(screen.router().go(QStringLiteral("/settings/libraries")));
    // Two libraries in two lists make four titles; waiting for all of them ensures that page and
    // tab are both filled.
    ASSERT_TRUE(waitUntil([&] { return screen.items(QStringLiteral("libraryRowTitle")).size() == 4; }));
    drainEvents();
    EXPECT_EQ(titles(), (QStringList{"Home NAS", "Jellyfin", "Home NAS", "Jellyfin"}));

    // Assigning the nickname tells nobody, so the notification has to follow. The name contains
    // markup characters, which both lists must pass on unchanged.
    office->nickname = QStringLiteral("Office <b>");
    device->notifyChanged();
    drainEvents();
    EXPECT_EQ(titles(), (QStringList{"Home NAS", "Office <b>", "Home NAS", "Office <b>"}));

    // With no library left both lists are empty.
    device->removeServer(QStringLiteral("home"));
    device->removeServer(QStringLiteral("office"));
    // One notification after both removals is enough, as the lists read the device again.
    device->notifyChanged();
    drainEvents();
    EXPECT_TRUE(titles().isEmpty());
}

TEST_F(LibraryListTest, TheTabWalksItsRowsOpensALibraryAndReachesItsHeader)
{
    ASSERT_TRUE(load("LibraryListTab { width: 500; height: 400; focus: true }")) << screen.errors().toStdString();
    QQuickItem* tab = screen.root();
    QQuickItem* rows = screen.item(QStringLiteral("libraryListTabRows"));
    QQuickItem* header = screen.item(QStringLiteral("libraryListTabHeader"));
    ASSERT_TRUE(rows && header);
    tab->forceActiveFocus();
    // Focus given to the tab lands on the first row once the frame is drawn.
    ASSERT_TRUE(waitUntil([&] { return focusedChild(rows) != nullptr; }));
    EXPECT_EQ(focusedChild(rows), screen.item(QStringLiteral("libraryListTabRow_0")));

    screen.pressKey(Qt::Key_Down);
    EXPECT_EQ(focusedChild(rows), screen.item(QStringLiteral("libraryListTabRow_1")));
    screen.pressKey(Qt::Key_Right);
    // The scene has no RouterView, so just the location changes; the tab keeps the focus and the
    // next Up still moves within its rows.
    EXPECT_EQ(screen.router().currentLocation(), "/settings/libraries/office");

    screen.pressKey(Qt::Key_Up);
    EXPECT_EQ(focusedChild(rows), screen.item(QStringLiteral("libraryListTabRow_0")));
    screen.pressKey(Qt::Key_Up);
    EXPECT_EQ(focused(), screen.item(QStringLiteral("libraryListTabAddButton"))) << "Up at the top: the header";
    screen.pressKey(Qt::Key_Right);
    // The location is still the one set by the row above, so an unchanged value means that this
    // key did nothing.
    EXPECT_EQ(screen.router().currentLocation(), "/settings/libraries/office") << "Right on the header opens nothing";
    screen.pressKey(Qt::Key_Down);
    EXPECT_EQ(focusedChild(rows), screen.item(QStringLiteral("libraryListTabRow_0")));

    // From the first row Up reaches the header's add button again, and Return presses it.
    screen.pressKey(Qt::Key_Up);
    screen.pressKey(Qt::Key_Return);
    EXPECT_TRUE(screen.pageShell().loginOverlay()->addingLibrary());
}

TEST_F(LibraryListTest, TheSettingsTabGivesTheFocusBackToItsRowAndPassesKeysAtTheEnds)
{
    ASSERT_TRUE(load(R"(Item {
            property var passed: []
            FocusButton { objectName: "elsewhere"; text: "elsewhere" }
            SettingsTabFocus {
                objectName: "settingsTab"
                y: 50; width: 800; height: 1200
                tabContext: QtObject {
                    function handleTabKeys(key) { passed.push(key); return true }
                }
            } })"))
        << screen.errors().toStdString();
    QQuickItem* wrapper = screen.item(QStringLiteral("settingsTab"));
    // Rows are created over time. More than three are needed so that two steps down from the first
    // do not end on the last row, where keys may be passed on.
    ASSERT_TRUE(waitUntil([&] { return focusChildren(wrapper).size() > 3; }));
    const QList<QQuickItem*> rows = focusChildren(wrapper);
    wrapper->forceActiveFocus();
    drainEvents();
    EXPECT_EQ(focusedChild(wrapper), rows.first());

    screen.pressKey(Qt::Key_Up);
    // With no row above, the key goes to the context and the focus stays where it is.
    EXPECT_EQ(screen.root()->property("passed").toList(), QVariantList{int(Qt::Key_Up)}) << "Up at the first row";
    EXPECT_EQ(focusedChild(wrapper), rows.first());
    screen.pressKey(Qt::Key_Down);
    screen.pressKey(Qt::Key_Down);
    EXPECT_EQ(focusedChild(wrapper), rows.at(2));
    // Still the single entry from the earlier Up; the two Downs were used inside the tab.
    EXPECT_EQ(screen.root()->property("passed").toList().size(), 1) << "moving keys stay in the tab";

    // The button lies outside the wrapper, so focusing it leaves no focused row there, and the row
    // found afterwards must have been remembered.
    screen.item(QStringLiteral("elsewhere"))->forceActiveFocus();
    EXPECT_EQ(focusedChild(wrapper), nullptr);
    wrapper->forceActiveFocus();
    drainEvents();
    // Compared by pointer with the list taken earlier, so the row has to be the same item and not
    // one created again. Landing on the first row would mean that the place was lost.
    EXPECT_EQ(focusedChild(wrapper), rows.at(2)) << "the tab regains its row";
}

} // namespace
} // namespace vantelo::test
