/*
 * Runs the home page's song menu against a fake Subsonic server with three songs, and checks the
 * effect of its entries on the server, the home data, the toasts and the router. SetUp connects
 * the parts: the window's dialogs, router and player go into the song services, the songs into the
 * home data holder, and both of these into the menu. Most tests then call the menu directly with a
 * row number, counted from 0. The last one reaches it through the page's QML and the keyboard.
 */
#include "ui/home/HomeSongMenu.h"

#include "core/settings/DataFetchSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/SharedUiState.h"
#include "library/home/HomeDataBloc.h"
#include "playback/player/PlayerController.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"
#include "ui/root/QmlTypes.h"
#include "QmlScreen.h"

#include <QQmlContext>
#include <QQuickItem>

using namespace vantelo;

namespace {

// SetUp uses the same ids and titles for the recommendation, so row 0 is s1 on the server, row 1
// is s2 and row 2 is s3.
test::FakeSubsonicLibrary threeSongs()
{
    test::FakeSubsonicLibrary library;
    library.addArtist(QStringLiteral("ar1"), QStringLiteral("Artist"));
    library.addAlbum(QStringLiteral("al1"), QStringLiteral("Album"), QStringLiteral("ar1"));
    for (int i = 1; i <= 3; ++i)
        library.addSong(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i), QStringLiteral("al1"));
    return library;
}

// An entry without a label gives an empty string and is not left out, so the result has as many
// items as the menu.
QStringList labelsOf(const QVariantList& entries)
{
    QStringList labels;
    for (const QVariant& entry : entries)
        labels << entry.toMap().value(QStringLiteral("label")).toString();
    return labels;
}

// The home page's recommendation over the loopback Subsonic fake, its menu
// acting through the window's dialogs and router.
class HomeSongMenuTest : public test::LibraryOpsFixture {
protected:
    HomeSongMenuTest() : LibraryOpsFixture(threeSongs()) {}
    void SetUp() override
    {
        // The base is set up first and torn down last, so its parts are ready while the settings
        // and the menu are prepared and cleaned up.
        LibraryOpsFixture::SetUp();
        setQmlSettings(screen.engine(), settings.screen);
        settings.sections.other.set(OtherSettings{});
        settings.sections.dataFetch.set(DataFetchSettings{});
        // The services are built without a window. This call gives them the dialogs, the router
        // and the player that the entries act through.
        services.setShell({*screen.pageShell().playlistDialogs(), *screen.pageShell().songListDialogs(),
                           screen.router(), &player, {}});
        UpdateHomeDataEvent update;
        update.recommendSongs = QList<SongEntity>{};
        for (int i = 1; i <= 3; ++i)
            update.recommendSongs->append(storedSong(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i)));
        home.add(std::move(update));
        test::drainEvents();
        menu.setHomeData(&home);
        menu.setSongServices(&services);
    }
    void TearDown() override
    {
        settings.sections.other.clear();
        settings.sections.dataFetch.clear();
        LibraryOpsFixture::TearDown();
    }
    // Reads the rating from the home data holder, apart from the server's copy, so that a test can
    // check the two separately.
    qint64 shownRating(int row) const { return home.state().recommendSongs.at(row).rating; }

    test::TestSettings settings;
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, settings.sections};
    SongsPageServices services{registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{}};
    HomeDataBloc home{registry, database, settings.sections, bus};
    // Declared after the services and the holder, so the QML that reads them is destroyed before
    // they are.
    test::QmlScreen screen{bus};
    HomeSongMenu menu;
};

} // namespace

TEST_F(HomeSongMenuTest, OffersTheSongMenuWithoutRemove)
{
    ASSERT_TRUE(menu.available());
    const QStringList labels = labelsOf(menu.showHomeSongMenu(1));
    EXPECT_TRUE(labels.contains(QStringLiteral("Play Next")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Rating")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Remove")));
    // Rows 0 to 2 exist, so 3 and -1 are the nearest numbers outside on either side. Both give an
    // empty menu.
    EXPECT_TRUE(menu.showHomeSongMenu(3).isEmpty());
    EXPECT_TRUE(menu.showHomeSongMenu(-1).isEmpty());

    // Without the shell's player and dialogs there is no menu.
    HomeSongMenu bare;
    // This menu gets the same songs but no services, so the missing services alone make it
    // unavailable.
    bare.setHomeData(&home);
    EXPECT_FALSE(bare.available());
    EXPECT_TRUE(bare.showHomeSongMenu(0).isEmpty());
}

TEST_F(HomeSongMenuTest, EntriesActOnTheRowsSong)
{
    // The last argument is the row and the one before it the action's value, so this marks s2. s1
    // is checked as well, to notice an action that lands on the row next to it.
    test::awaitTask(menu.chooseTask(SongMenuAction::toggleFavorite, 0, 1));
    EXPECT_TRUE(server.library().song(QStringLiteral("s2"))->starred.has_value());
    EXPECT_FALSE(server.library().song(QStringLiteral("s1"))->starred.has_value());
    test::awaitTask(menu.chooseTask(SongMenuAction::info, 0, 2));
    EXPECT_EQ(screen.router().currentLocation(), QStringLiteral("/song_info?id=s3"));
}

TEST_F(HomeSongMenuTest, ARatingIsShownAndARefusedOneIsTakenBack)
{
    test::awaitTask(menu.chooseTask(SongMenuAction::rate, 4, 0));
    test::drainEvents();
    // An accepted rating has to arrive in three places: on the server, in the home data and as a
    // toast.
    EXPECT_EQ(server.library().song(QStringLiteral("s1"))->userRating, 4);
    EXPECT_EQ(shownRating(0), 4);
    EXPECT_EQ(toasts().last().second, QStringLiteral("Operation successful"));

    // From here on the server answers setRating with a well-formed reply whose status is "failed",
    // so the refusal has to be read from the body.
    server.overrideMethod(QStringLiteral("setRating"), [](const test::RecordedRequest&) {
        return test::FakeReply::json(R"({"subsonic-response":{"status":"failed","error":{"code":0,"message":"no"}}})");
    });
    test::awaitTask(menu.chooseTask(SongMenuAction::rate, 2, 0));
    test::drainEvents();
    // 4 is what the accepted call above left behind. Finding it again shows that the refused 2 was
    // replaced by the earlier rating and not by an empty one.
    EXPECT_EQ(shownRating(0), 4);
    EXPECT_EQ(toasts().last().second, QStringLiteral("Operation failed"));
}

TEST_F(HomeSongMenuTest, ARightClickOnATileOpensItsMenu)
{
    // Set before the load, so the page's menu finds the services as soon as it is created.
    screen.services().setSongsPageServices(&services);
    ASSERT_TRUE(screen.load(QStringLiteral("ui/home/HomeContent.qml"),
                            {{QStringLiteral("homeData"), QVariant::fromValue<QObject*>(&home)}}))
        << screen.errors().toStdString();
    screen.grab();
    const QList<QQuickItem*> tiles = screen.items(QStringLiteral("recommendTile"));
    ASSERT_EQ(tiles.size(), 3);
    QQuickItem* grid = screen.item(QStringLiteral("recommendGrid"));
    ASSERT_NE(grid, nullptr);
    // The key goes to the item with focus, so the grid is focused first, and its current index
    // then picks the tile whose menu opens. Index 1 is the second song, which the entry "Song:
    // Song 2" confirms.
    grid->forceActiveFocus();
    grid->setProperty("currentIndex", 1);
    screen.pressKey(Qt::Key_Menu);
    screen.grab();
    const QStringList shown = screen.texts(QStringLiteral("songMenuEntry"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Play Next")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Song: Song 2")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Remove")));
}
