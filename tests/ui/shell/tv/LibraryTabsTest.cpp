/*
 * Checks the television library tabs, a side list of six entries beside the page of the selected
 * one. The key rules are tested first as a plain function. The fixture then synchronises a library
 * from the fake server and loads the tabs into a frame that records the keys handed on to it.
 * Tests change the index on the tabs' state object or press keys, and then look at pages, focus
 * and recorded keys. A page is created only when first shown, so the event loop has to run before
 * it is looked up.
 */
#include "store/sync/ServerSyncRunner.h"
#include "ui/shell/tv/LibraryTabsState.h"

#include "tests/ui/genres/GenrePagesFixture.h"
#include "StatementCounter.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace vantelo;

// The answer depends on which side has the focus, the key, and whether it is a repeat. Left on the
// page goes to the side list, while Left on the side list is handed to the frame. Down yields none
// on both sides. Back is handed on when pressed, but its repeat yields none, so holding the key
// does not go back again and again.
TEST(LibraryTabsKeys, KeysTheFocusedItemLeftAlone)
{
    using enum LibraryTabsKeyAction;
    constexpr LibraryTabsFocus side = LibraryTabsFocus::side;
    constexpr LibraryTabsFocus page = LibraryTabsFocus::page;
    struct Case {
        LibraryTabsFocus focus;
        int key;
        bool repeat;
        LibraryTabsKeyAction action;
    };
    const Case cases[] = {
        {page, Qt::Key_Left, false, focusSide},  {page, Qt::Key_Up, false, tabKeys},
        {page, Qt::Key_Right, false, tabKeys},   {page, Qt::Key_Down, false, none},
        {side, Qt::Key_Right, false, focusPage}, {side, Qt::Key_Left, false, tabKeys},
        {side, Qt::Key_Up, false, tabKeys},      {side, Qt::Key_Down, false, none},
        {side, Qt::Key_Back, false, tabKeys},    {page, Qt::Key_Escape, false, tabKeys},
        {page, Qt::Key_Back, true, none},        {side, Qt::Key_Return, false, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(libraryTabsKey(c.focus, c.key, c.repeat), c.action)
            << (c.focus == side ? "side " : "page ") << c.key << (c.repeat ? " repeated" : "");
}

namespace {

// The library tabs over a synchronised library on the Subsonic fake, with a
// frame that records the keys its tab keys are handed.
class LibraryTabsTest : public test::GenrePagesFixture {
protected:
    void SetUp() override
    {
        GenrePagesFixture::SetUp();
        // The runner is local, so its task is awaited before SetUp goes on. The tabs are loaded
        // only afterwards and find a filled library.
        ServerSyncRunner runner(registry, database, settings.sections.dataFetch);
        test::awaitTask(runner.syncServerData([](const BackgroundTaskEvent&) {}, true, nullptr));
        screen->tvMode().setActive(true);
        screen->services().setSongsPageServices(&services);
        // The scope acts as the frame: it notes each key and returns true, which reports the key
        // as taken. It moves nothing itself, so focus and index stay put when a key is handed on.
        ASSERT_TRUE(screen->loadData(R"(
            import QtQuick
            import Vantelo
            FocusScope {
                property var passedKeys: []
                function handleTabKeys(key) { passedKeys.push(key); return true }
                LibraryTabs { anchors.fill: parent; shown: true; tabContext: parent; focus: true }
            })")) << screen->errors().toStdString();
        tabs = screen->item(QStringLiteral("tvLibraryTabs"));
        side = screen->item(QStringLiteral("tvLibrarySide"));
        ASSERT_TRUE(tabs && side);
        // The state object is read from the loaded item and not created here, so setting its index
        // acts on the tabs under test.
        state = tabs->property("tabsState").value<LibraryTabsState*>();
        ASSERT_NE(state, nullptr);
        test::drainEvents();
    }

    // An index out of range gives null, because QList's value() falls back to a
    // default-constructed pointer.
    QQuickItem* pageHolder(int index) const { return screen->items(QStringLiteral("tvLibraryPage")).value(index); }
    // Null means either that there is no such holder or that its page has not been made yet. The
    // holders themselves exist from the start.
    QQuickItem* page(int index) const
    {
        QQuickItem* holder = pageHolder(index);
        return holder ? holder->property("page").value<QQuickItem*>() : nullptr;
    }
    QQuickItem* focused() { return screen->window().activeFocusItem(); }
    QVariantList passedKeys() const { return screen->root()->property("passedKeys").toList(); }
    // Runs the loop until the library and the server have been quiet a while.
    void settle(const test::StatementCounter& statements)
    {
        // No count can equal -1, so the first round never passes as quiet.
        int last = -1;
        int quietRounds = 0;
        test::waitUntil([&] {
            test::drainEvents();
            const int now = statements.count() + server.requestCount();
            // Statements and requests are added up, and one change in the sum starts the count of
            // quiet rounds again. It takes 20 unchanged rounds in a row to finish, since a
            // request's answer may cause further reads a little later.
            quietRounds = now == last ? quietRounds + 1 : 0;
            last = now;
            return quietRounds >= 20;
        });
    }

    QQuickItem* tabs = nullptr;
    QQuickItem* side = nullptr;
    LibraryTabsState* state = nullptr;
};

} // namespace

TEST_F(LibraryTabsTest, OpensOnAllSongsWithEachPageEmbedded)
{
    EXPECT_EQ(state->currentIndex(), 1);
    EXPECT_EQ(screen->texts(QStringLiteral("tvLibraryEntry")),
              (QStringList{"Library List", "Songs", "Albums", "Artists", "Folders", "Genres"}));
    ASSERT_EQ(screen->items(QStringLiteral("tvLibraryPage")).size(), 6) << "a focus node for each page";
    for (int index : {0, 2, 3, 4, 5})
        EXPECT_EQ(page(index), nullptr) << index << ": made only once shown";
    QQuickItem* songs = page(1);
    ASSERT_NE(songs, nullptr);
    EXPECT_EQ(songs->objectName(), "tvSongListPage");
    EXPECT_TRUE(songs->property("embedded").toBool());
    // The page takes its settings as route parameters, which is why isSmartPlaylist is compared
    // with the text "false" and not with a boolean.
    const QVariantMap query = songs->property("route").toMap().value("queryParameters").toMap();
    EXPECT_EQ(query.value("type"), "all_music");
    EXPECT_EQ(query.value("pageTitle"), "Songs");
    EXPECT_EQ(query.value("isSmartPlaylist"), "false");

    // Index 1 is left out because the songs page was already checked above.
    const struct {
        int index;
        const char* objectName;
    } pages[] = {{0, "libraryListTab"}, {2, "tvAlbumListPage"}, {3, "compactArtistGrid"},
                 {4, "tvSongListPage"},  {5, "genresPage"}};
    for (const auto& p : pages) {
        state->setCurrentIndex(p.index);
        test::drainEvents();
        ASSERT_NE(page(p.index), nullptr) << p.index;
        QQuickItem* shown = page(p.index);
        if (shown->objectName() != QLatin1String(p.objectName))  // the library list is a route's page
            shown = shown->property("item").value<QQuickItem*>();
        ASSERT_NE(shown, nullptr) << p.index;
        EXPECT_EQ(shown->objectName(), QString::fromLatin1(p.objectName));
        if (p.index != 0)
            EXPECT_EQ(shown->property("title").toString(), QString()) << p.objectName << ": no title of its own";
    }
    // Index 5 is selected by now, yet page 4 can still be read: pages stay alive after another one
    // is shown.
    EXPECT_EQ(page(4)->property("route").toMap().value("queryParameters").toMap().value("pageTitle"), "Root folder");
    EXPECT_TRUE(page(2)->property("embedded").toBool());
    EXPECT_TRUE(page(5)->property("embedded").toBool());
}

// Each page is made once: coming back to it neither makes it again nor asks
// the library or the server anything.
TEST_F(LibraryTabsTest, SwitchingBetweenMadePagesAsksNothing)
{
    test::StatementCounter statements(database);
    // Holds bare pointers just to compare identities at the end. A page made again would have a
    // different address from the one noted here.
    std::vector<QQuickItem*> made;
    for (int index = 0; index < LibraryTabsState::kPageCount; ++index) {
        state->setCurrentIndex(index);
        settle(statements);
        made.push_back(page(index));
        ASSERT_NE(made.back(), nullptr) << index;
    }
    // Guards the comparison below: if the counter had seen nothing at all, two zeros would match
    // and prove nothing.
    ASSERT_GT(statements.count(), 0) << "making the pages read the library";
    const int statementsBefore = statements.count();
    const int requestsBefore = server.requestCount();

    // Visits all six pages in a mixed order, starting from index 5, which the first loop left
    // selected.
    for (int index : {1, 5, 2, 3, 0, 4, 1}) {
        state->setCurrentIndex(index);
        test::drainEvents();
    }
    // A reload could start late, so the library and the server must be quiet again before the
    // counts are compared.
    settle(statements);
    EXPECT_EQ(statements.count(), statementsBefore);
    EXPECT_EQ(server.requestCount(), requestsBefore);
    for (int index = 0; index < LibraryTabsState::kPageCount; ++index)
        EXPECT_EQ(page(index), made[size_t(index)]) << index << ": kept, not made again";
}

// Right from side entry 3 enters the artists page; Left there comes back to
// entry 3, the page shown. Keys the tabs do not use themselves go on to the
// frame's tab keys.
TEST_F(LibraryTabsTest, ArrowsMoveBetweenTheSideListAndThePageShown)
{
    tabs->forceActiveFocus();
    ASSERT_TRUE(test::waitUntil([&] { return side->hasActiveFocus(); })) << "the side list takes the focus";
    EXPECT_EQ(focused()->property("text").toString(), "Songs");
    // The tabs open on index 1, so two presses lead to 3.
    screen->pressKey(Qt::Key_Down);
    screen->pressKey(Qt::Key_Down);
    ASSERT_EQ(state->currentIndex(), 3);
    EXPECT_EQ(focused()->property("text").toString(), "Artists");

    screen->pressKey(Qt::Key_Right);
    // The page must exist before its holder can be seen to have the focus inside it.
    test::drainEvents();
    ASSERT_NE(page(3), nullptr);
    EXPECT_TRUE(pageHolder(3)->hasActiveFocus()) << "the artists page has the focus";
    // Nothing is remembered while the page is entered for the first time; the value becomes 3 once
    // Left has come back to the list.
    EXPECT_EQ(state->rememberedSide(), -1);
    screen->pressKey(Qt::Key_Left);
    EXPECT_TRUE(side->hasActiveFocus());
    EXPECT_EQ(focused()->property("text").toString(), "Artists");
    EXPECT_EQ(state->currentIndex(), 3);
    EXPECT_EQ(state->rememberedSide(), 3);
    EXPECT_TRUE(passedKeys().isEmpty());

    // The side list passes Left, the page Right and Up, and either Go Back.
    screen->pressKey(Qt::Key_Left);
    // Five keys are pressed here but four are recorded. Left and Back are handed on from the side
    // list, the first Right is used to enter the page, and the second Right and Up are handed on
    // from there.
    screen->pressKey(Qt::Key_Back);
    screen->pressKey(Qt::Key_Right);
    screen->pressKey(Qt::Key_Right);
    screen->pressKey(Qt::Key_Up);
    EXPECT_EQ(passedKeys(), (QVariantList{Qt::Key_Left, Qt::Key_Back, Qt::Key_Right, Qt::Key_Up}));
    EXPECT_EQ(state->currentIndex(), 3) << "the frame decides; the tabs keep their page";
}

TEST_F(LibraryTabsTest, EntriesAreNamedAndPressable)
{
    const QList<QQuickItem*> entries = screen->items(QStringLiteral("tvLibraryEntry"));
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(accessibleName(entries.value(5)), "Genres");
    // Pressing an entry selects it directly, with no arrow keys and without passing through the
    // entries between.
    press(entries.value(5));
    EXPECT_EQ(state->currentIndex(), 5);
    ASSERT_NE(page(5), nullptr);
    EXPECT_EQ(page(5)->objectName(), "genresPage");
}

// Up on the first row of the embedded song list goes to the list's play bar
// (the page's own move); only Up on the play bar goes on to the frame.
TEST_F(LibraryTabsTest, APageKeepsTheKeysItMovesBetweenItsSectionsOn)
{
    tabs->forceActiveFocus();
    ASSERT_TRUE(test::waitUntil([&] { return side->hasActiveFocus(); }));
    auto* list = qobject_cast<SongListPageBase*>(page(1)->property("list").value<QObject*>());
    ASSERT_NE(list, nullptr);
    // Key moves between rows need rows, so the test waits until loading has ended and the three
    // songs are there.
    ASSERT_TRUE(test::waitUntil([&] { return !list->listLoading() && list->rowCount() == 3; }));
    screen->pressKey(Qt::Key_Right);
    QQuickItem* rows = screen->item(QStringLiteral("songsList"));
    ASSERT_NE(rows, nullptr);
    // Puts the focus on the top row explicitly, so that the next Up has no row left to move to and
    // must leave the list.
    rows->forceActiveFocus();
    rows->setProperty("currentIndex", 0);

    screen->pressKey(Qt::Key_Up);
    EXPECT_TRUE(passedKeys().isEmpty());
    QQuickItem* playBar = screen->item(QStringLiteral("tvSongListPlayBar"));
    ASSERT_NE(playBar, nullptr);
    EXPECT_TRUE(playBar->hasActiveFocus());
    screen->pressKey(Qt::Key_Up);
    // Two presses of Up leave one record: the page used the first to reach its play bar.
    EXPECT_EQ(passedKeys(), QVariantList{Qt::Key_Up});
}
