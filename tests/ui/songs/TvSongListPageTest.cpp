/*
 * Tests the television song list page by loading its QML on a test screen, and checks the function
 * that sizes its cover. For the page tests, a fake Subsonic library is synchronised into the
 * database and television mode is switched on before the page is opened. Each of them then drives
 * the page through clicks, key presses or shared settings and UI state, and reads the outcome back
 * from QML items found by object name, the page's model, the router or the list of played
 * requests. Input and state changes are followed by draining events or waiting for a condition,
 * because the results may not be there when the call returns.
 */
#include "tests/ui/songs/SongsRoutePageFixture.h"

#include "core/settings/OtherSettings.h"
#include "store/sync/ServerSyncRunner.h"
#include "ui/songs/TvSongListPageModel.h"
#include "ui/widgets/covers/CoverServices.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace vantelo;

namespace {

// The Subsonic fake's library: album "al1" by "Band" with three songs whose
// files are known, the last one by "Guest"; album "al2", without an artist
// of its own, with one song by "Guest" whose file size is unknown.
test::FakeSubsonicLibrary twoAlbums()
{
    test::FakeSubsonicLibrary library;
    library.addArtist(QStringLiteral("ar1"), QStringLiteral("Band"));
    library.addArtist(QStringLiteral("ar2"), QStringLiteral("Guest"));
    library.addAlbum(QStringLiteral("al1"), QStringLiteral("First"), QStringLiteral("ar1"));
    // The empty artist id is what the test for an empty artist line relies on; the album's only
    // song still has an artist.
    library.addAlbum(QStringLiteral("al2"), QStringLiteral("Second"), QString());
    library.addSong(QStringLiteral("s1"), QStringLiteral("One"), QStringLiteral("al1")).audio = QByteArray(64, 'a');
    library.addSong(QStringLiteral("s2"), QStringLiteral("Two"), QStringLiteral("al1")).audio = QByteArray(64, 'b');
    // The song starts under album "al1", whose artist is "Band", and gets its own artist below.
    // That puts "Guest" on songs in both albums, which the cover test needs.
    test::FakeSubsonicSong& guest = library.addSong(QStringLiteral("s4"), QStringLiteral("Four"), QStringLiteral("al1"));
    guest.artistId = QStringLiteral("ar2");
    guest.track = 3;
    guest.audio = QByteArray(64, 'c');
    // No audio is set here, unlike for the other three songs, so this one counts as having no file
    // when a list picks its cover.
    library.addSong(QStringLiteral("s3"), QStringLiteral("Three"), QStringLiteral("al2")).artistId = QStringLiteral("ar2");
    return library;
}

// The television song list over the library synchronised from the fake.
class TvSongListPageTest : public test::SongsRoutePageFixture {
protected:
    TvSongListPageTest() : SongsRoutePageFixture(twoAlbums()) {}

    // The order matters: the base fixture is set up first, the other settings go back to their
    // defaults before the sync, and the sync is awaited so that the songs are in the database
    // before a test opens a page.
    void SetUp() override
    {
        SongsRoutePageFixture::SetUp();
        settings.sections.other.set(OtherSettings{});
        ServerSyncRunner runner(registry, database, settings.sections.dataFetch);
        test::awaitTask(runner.syncServerData([](const BackgroundTaskEvent&) {}, true, nullptr));
        screen->tvMode().setActive(true);
    }

    static SongListPageInfo album(const QString& id, const QString& title)
    {
        return SongListPageInfo{QStringLiteral("album"), id, title};
    }
    // Opens the page and hands back its list object, or null, which callers assert against. The
    // "embedded" key is put in the route only when asked for, so a page of its own sees no such
    // key at all.
    SongListPageBase* showTv(const SongListPageInfo& info, bool embedded = false)
    {
        QVariantMap route;
        if (embedded)
            route.insert(QStringLiteral("embedded"), true);
        return show(info, QStringLiteral("ui/songs/TvSongListPage.qml"), route);
    }
    // Reads the model from the page's "songsModel" property. The cast gives null if no page is
    // loaded or the property holds something else, so call it only after showTv has succeeded.
    TvSongListPageModel* model() const
    {
        return qobject_cast<TvSongListPageModel*>(screen->root()->property("songsModel").value<QObject*>());
    }
    // Gives an empty string when nothing has the focus, so a comparison fails with a readable
    // message instead of dereferencing null.
    QString focused()
    {
        QQuickItem* item = screen->window().activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // Gives the page the keyboard focus as the router would, and lets it settle.
    void focusPage()
    {
        screen->root()->forceActiveFocus();
        test::drainEvents();
    }
    void press(Qt::Key key)
    {
        screen->pressKey(key);
        test::drainEvents();
    }
};

TEST(TvCoverSide, TakesTheLargerShareOfTheScreen)
{
    // The side is the larger of half the shorter edge and a quarter of the longer one, so the
    // longer edge wins once it is more than twice the shorter. For 600 x 2800 that is max(300,
    // 700) = 700. The expected values are exact in binary, which allows EXPECT_EQ on doubles.
    const struct {
        QSizeF screen;
        double side;
    } cases[] = {
        {{1600, 900}, 450},   // landscape: max(900 x 0.5, 1600 x 0.25)
        {{2000, 600}, 500},   // landscape, the width's share wins
        {{900, 1600}, 450},   // portrait: max(1600 x 0.25, 900 x 0.5)
        {{600, 2800}, 700},   // portrait, the height's share wins
    };
    for (const auto& c : cases)
        EXPECT_EQ(tvCoverSide(c.screen), c.side) << c.screen.width() << "x" << c.screen.height();
}

TEST_F(TvSongListPageTest, AnAlbumShowsItsArtistsCoverAndRows)
{
    ASSERT_NE(showTv(album(QStringLiteral("al1"), QStringLiteral("First"))), nullptr);
    // Waits for the artist line to appear, so that the model is not read before the album's
    // details have arrived.
    ASSERT_TRUE(test::waitUntil([&] { return screen->item(QStringLiteral("tvSongListArtists"))->isVisible(); }));
    EXPECT_EQ(screen->root()->property("title").toString(), QStringLiteral("First"));
    EXPECT_EQ(model()->albumArtists(), QStringLiteral("Band"));
    const std::optional<CoverRequest> cover = coverFromVariant(model()->cover());
    ASSERT_TRUE(cover.has_value());
    EXPECT_EQ(cover->type, CoverType::album);
    EXPECT_EQ(cover->id, std::optional<QString>(QStringLiteral("al1")));
    // All three songs of "al1" are listed, including the one by "Guest".
    EXPECT_EQ(screen->items(QStringLiteral("songsRow")).size(), 3);
    EXPECT_FALSE(screen->item(QStringLiteral("tvSongListPlayBar"))->isVisible()) << "the buttons stay in the header";
}

// The songs' artists are no fallback for the album's.
TEST_F(TvSongListPageTest, AnAlbumWithoutArtistsOfItsOwnShowsAnEmptyLine)
{
    // The album's one song is by "Guest", so a fallback to song artists would show that name here.
    // The line still becomes visible, which tells an empty result from one that has not loaded.
    ASSERT_NE(showTv(album(QStringLiteral("al2"), QStringLiteral("Second"))), nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return screen->item(QStringLiteral("tvSongListArtists"))->isVisible(); }));
    EXPECT_EQ(model()->albumArtists(), QString());
}

TEST_F(TvSongListPageTest, TheCoverIsTheFirstSongWithAFile)
{
    // The songs of "ar2" are "s4" in "al1" and "s3" in "al2". Only "s4" has a file, so the cover
    // must come from "al1" wherever "s3" stands in the list.
    ASSERT_NE(showTv(SongListPageInfo{QStringLiteral("artist_song"), QStringLiteral("ar2")}), nullptr);
    const std::optional<CoverRequest> cover = coverFromVariant(model()->cover());
    ASSERT_TRUE(cover.has_value());
    EXPECT_EQ(cover->id, std::optional<QString>(QStringLiteral("al1")));
}

// Play All and Shuffle Play keep the mode for the list's source and play in
// the mode the source remembers: a source without a slot plays sequentially.
TEST_F(TvSongListPageTest, PlayButtonsKeepTheModeWhereTheSourceHasASlot)
{
    const struct {
        const char* name;
        SongListPageInfo info;
        PlayMode played;
    } cases[] = {
        {"album", album(QStringLiteral("al1"), QStringLiteral("First")), PlayMode::shuffle},
        {"artist songs", SongListPageInfo{QStringLiteral("artist_song"), QStringLiteral("ar1")}, PlayMode::all},
    };
    for (const auto& c : cases) {
        // Both resets keep the cases apart: a mode stored by the previous case would change the
        // next one, and a leftover entry in the played list would end the wait below before the
        // click took effect.
        settings.sections.playMode.set(PlayModeSettings{});
        played.clear();
        ASSERT_NE(showTv(c.info), nullptr) << c.name;
        ASSERT_TRUE(screen->click(screen->item(QStringLiteral("tvSongListShufflePlay")))) << c.name;
        ASSERT_TRUE(test::waitUntil([&] { return !played.isEmpty(); })) << c.name;
        EXPECT_EQ(played.last().playMode, c.played) << c.name;
        EXPECT_EQ(settings.sections.playMode.get().artistSong, PlayMode::all) << c.name << ": never stored";
    }
    // The last loop case left the modes at their defaults, so the shuffle mode found below can
    // only come from this click. Play All is then clicked on the same page and must overwrite it.
    played.clear();
    ASSERT_NE(showTv(album(QStringLiteral("al1"), QStringLiteral("First"))), nullptr);
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("tvSongListShufflePlay"))));
    ASSERT_TRUE(test::waitUntil([&] { return !played.isEmpty(); }));
    EXPECT_EQ(settings.sections.playMode.get().albumSong, PlayMode::shuffle);
    played.clear();
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("tvSongListPlayAll"))));
    ASSERT_TRUE(test::waitUntil([&] { return !played.isEmpty(); }));
    EXPECT_EQ(played.last().playMode, PlayMode::all);
    EXPECT_EQ(settings.sections.playMode.get().albumSong, PlayMode::all);
}

// The page shown on its own turns a raised now-playing panel into the
// "nowPlaying" page, but not while another page covers it.
TEST_F(TvSongListPageTest, TheNowPlayingPageOpensOnlyWhileThePageIsSeen)
{
    sharedUiState.setNowPlayingPanelShown(true);
    ASSERT_NE(showTv(album(QStringLiteral("al1"), QStringLiteral("First"))), nullptr);
    EXPECT_FALSE(sharedUiState.nowPlayingPanelShown()) << "the page closes the panel when it opens";

    // Hiding the root item stands for another page covering this one. Events are drained before
    // the check, so a navigation that was merely queued would still be caught.
    screen->root()->setVisible(false);
    sharedUiState.setNowPlayingPanelShown(true);
    test::drainEvents();
    EXPECT_NE(screen->router().currentName(), QStringLiteral("nowPlaying")) << "covered";

    // The panel is lowered while the page is still hidden, so that raising it again is a real
    // change from false to true that happens with the page visible.
    sharedUiState.setNowPlayingPanelShown(false);
    screen->root()->setVisible(true);
    sharedUiState.setNowPlayingPanelShown(true);
    test::drainEvents();
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("nowPlaying"));
}

TEST_F(TvSongListPageTest, AnEmbeddedPageNeverOpensTheNowPlayingPage)
{
    sharedUiState.setNowPlayingPanelShown(true);
    ASSERT_NE(showTv(SongListPageInfo{QStringLiteral("all_music")}, true), nullptr);
    EXPECT_TRUE(sharedUiState.nowPlayingPanelShown()) << "the frame around it owns the panel";
    // The panel is still up from the start of the test, so it has to go down first for the next
    // call to be a change the page could react to.
    sharedUiState.setNowPlayingPanelShown(false);
    sharedUiState.setNowPlayingPanelShown(true);
    test::drainEvents();
    EXPECT_NE(screen->router().currentName(), QStringLiteral("nowPlaying"));
    EXPECT_EQ(screen->root()->property("title").toString(), QString());
    EXPECT_FALSE(screen->item(QStringLiteral("tvSongListHeader"))->isVisible());
    EXPECT_TRUE(screen->item(QStringLiteral("tvSongListBarPlayAll"))->isVisible());
}

TEST_F(TvSongListPageTest, TheFocusStartsOnTheButtonOfTheRememberedMode)
{
    // The mode is stored before the page opens, because the starting button is chosen from it. The
    // arrow key test below starts on Play All without this step.
    PlayModeSettings modes;
    modes.albumSong = PlayMode::shuffle;
    settings.sections.playMode.set(modes);
    ASSERT_NE(showTv(album(QStringLiteral("al1"), QStringLiteral("First"))), nullptr);
    focusPage();
    EXPECT_EQ(focused(), QStringLiteral("tvSongListShufflePlay"));
}

// Arrows move inside a section first; from its edge they move to the next
// section: header -> rows -> header.
TEST_F(TvSongListPageTest, ArrowsMoveBetweenHeaderAndRows)
{
    ASSERT_NE(showTv(album(QStringLiteral("al1"), QStringLiteral("First"))), nullptr);
    focusPage();
    EXPECT_EQ(focused(), QStringLiteral("tvSongListPlayAll"));
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), QStringLiteral("tvSongListShufflePlay")) << "inside the header first";
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), QStringLiteral("songsRow"));
    press(Qt::Key_Down);
    EXPECT_EQ(screen->item(QStringLiteral("songsList"))->property("currentIndex").toInt(), 1);
    // The first Up returns from row 1 to row 0. The second has nowhere to go and must leave the
    // focus on the row.
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), QStringLiteral("songsRow")) << "no play bar above the rows of a page of its own";
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), QStringLiteral("tvSongListShufflePlay")) << "the header keeps its last button";
}

TEST_F(TvSongListPageTest, EmbeddedTheFocusStartsOnThePlayBarAndUpLeavesTheFirstRow)
{
    ASSERT_NE(showTv(SongListPageInfo{QStringLiteral("all_music")}, true), nullptr);
    focusPage();
    EXPECT_EQ(focused(), QStringLiteral("tvSongListBarPlayAll"));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("songsRow"));
    // This moves to the second row, so the first Up only returns to the first row and it takes
    // another Up to reach the play bar.
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), QStringLiteral("songsRow")) << "Up first goes back a row";
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), QStringLiteral("tvSongListBarPlayAll"));
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), QStringLiteral("tvSongListBarPlayAll")) << "no header to go to";
}

TEST_F(TvSongListPageTest, AFolderListStartsOnItsRows)
{
    // This route is built by hand and loaded directly instead of through showTv. It names a folder
    // type and a page title but no id, and the list comes out empty, so the focus falls on the
    // list itself.
    QVariantMap query{{QStringLiteral("type"), QStringLiteral("folder")},
                      {QStringLiteral("pageTitle"), QStringLiteral("Root folder")}};
    ASSERT_TRUE(screen->load(QStringLiteral("ui/songs/TvSongListPage.qml"),
                             {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                              {QStringLiteral("route"), QVariantMap{{QStringLiteral("queryParameters"), query}}}}))
        << screen->errors().toStdString();
    focusPage();
    EXPECT_EQ(focused(), QStringLiteral("songsList")) << "an empty folder has no row";
}

TEST_F(TvSongListPageTest, ARowTapInMultiSelectOnlySelects)
{
    SongListPageBase* list = showTv(album(QStringLiteral("al1"), QStringLiteral("First")));
    ASSERT_NE(list, nullptr);
    list->setMultiSelect(true);
    test::drainEvents();
    // Taps the second row. If there were fewer rows, value(1) would give a null item instead of
    // reading past the end.
    ASSERT_TRUE(screen->click(screen->items(QStringLiteral("songsRow")).value(1)));
    test::drainEvents();
    // Selection holds row indexes, so the second row is 1. The played list must stay empty, as the
    // tap may not start playback as well.
    EXPECT_EQ(list->selection(), QList<int>{1});
    EXPECT_TRUE(played.isEmpty());
}

} // namespace
