/*
 * Drives the genre detail page through its QML items and checks what reaches its models, the
 * router and the play queue. Apart from the routing test and the one with a wrong `extra`, the
 * tests open the page through show(), which puts a genre in the route, takes the model from the
 * root's `detail` property and waits until songs and albums are in. list() and currentExtra() read
 * the page and the router again at each call, so they follow a reload or a navigation. Expected
 * values come from the fixture's Rock genre, with one album and two songs.
 */
#include "core/settings/OtherSettings.h"
#include "ui/genres/GenreDetailModel.h"
#include "ui/genres/GenresPageModel.h"

#include "tests/ui/genres/GenrePagesFixture.h"

#include <QAbstractItemModelTester>

using namespace vantelo;

namespace {

const QString kDetailPage = QStringLiteral("ui/genres/GenreDetailPage.qml");

class GenreDetailPageTest : public test::GenrePagesFixture {
protected:
    // The page of `genre`, once its song rows and its albums are in.
    GenreDetailModel* show(const Genre& genre)
    {
        // loadPage() has already recorded the QML errors, so null is enough here; a test that uses
        // the model checks for it first.
        if (!loadPage(kDetailPage, routeOf(genre)))
            return nullptr;
        auto* detail = qobject_cast<GenreDetailModel*>(screen->root()->property("detail").value<QObject*>());
        EXPECT_NE(detail, nullptr);
        // Songs and albums arrive separately, so both are awaited. list() is tested for null first
        // because the page can be up before it has a list.
        EXPECT_TRUE(test::waitUntil([&] { return list() && list()->rowCount() > 0 && detail->albums()->count() > 0; }));
        // Rows in a model are not yet items on the screen; the pending events are run so that
        // tests can look up rows and cards.
        test::drainEvents();
        return detail;
    }
    SongListPageBase* list() const
    {
        // Null when the page has no list, as for a route without a genre.
        return qobject_cast<SongListPageBase*>(screen->root()->property("list").value<QObject*>());
    }
    QVariant currentExtra() { return screen->router().stack().back().extra; }
};

// Through the shell's router: the genres page opens the genre's own page,
// which lists that genre's album and songs under the genre's title.
TEST_F(GenreDetailPageTest, AGenreOpensThroughTheRouteWithItsAlbumsAndSongs)
{
    // The RouterView creates its pages itself, so the services cannot be passed as an initial
    // property the way loadPage() does; they are set before the first page is built.
    screen->services().setSongsPageServices(&services);
    ASSERT_TRUE(screen->loadData(R"(
        import QtQuick
        import Vantelo
        Item { RouterView { anchors.fill: parent; router: AppServices.router } })"))
        << screen->errors().toStdString();
    ASSERT_TRUE(screen->router().go(QStringLiteral("/genres")));
    // Two tiles, Rock and then Jazz, so the first one pressed below is Rock.
    ASSERT_TRUE(test::waitUntil([&] { return screen->items(QStringLiteral("genreTile")).size() == 2; }));
    press(screen->items(QStringLiteral("genreTile")).value(0));
    ASSERT_EQ(screen->router().currentLocation(), QStringLiteral("/genres/detail"));

    QQuickItem* view = screen->item(QStringLiteral("routerView"));
    // currentItem changes with navigation, so it is read again on each pass. The object name keeps
    // the wait from ending while the genres page is still the current one.
    ASSERT_TRUE(test::waitUntil([&] {
        auto* top = view->property("currentItem").value<QQuickItem*>();
        return top && top->objectName() == QStringLiteral("genreDetailPage")
               && screen->items(QStringLiteral("songsRow")).size() == 2
               && screen->items(QStringLiteral("genreAlbumsCard")).size() == 1;
    }));
    auto* top = view->property("currentItem").value<QQuickItem*>();
    EXPECT_EQ(top->property("title").toString(), QStringLiteral("Rock"));
    EXPECT_EQ(accessibleName(screen->item(QStringLiteral("genreAlbumsCard"))), QStringLiteral("Blue, Joni"));
    // The server lists no artists by genre: only the album row shows.
    EXPECT_FALSE(screen->item(QStringLiteral("genreArtists"))->isVisible());
    EXPECT_TRUE(screen->item(QStringLiteral("genreAlbums"))->isVisible());
    EXPECT_TRUE(screen->item(QStringLiteral("genreSongsHeader"))->isVisible());
}

TEST_F(GenreDetailPageTest, AnAlbumCardLeavesMultiSelectAndOpensTheAlbumsSongs)
{
    GenreDetailModel* detail = show(rock());
    ASSERT_NE(detail, nullptr);
    // Watches the model until the end of the test, so the changes caused by the presses below are
    // checked as well.
    QAbstractItemModelTester tester(detail->albums());
    press(screen->item(QStringLiteral("genreMultiSelect")));
    ASSERT_TRUE(list()->multiSelect());
    EXPECT_EQ(screen->item(QStringLiteral("genreMultiSelect"))->property("text").toString(), QStringLiteral("Finished"));
    EXPECT_TRUE(screen->item(QStringLiteral("genreSelectAll"))->isVisible());

    press(screen->item(QStringLiteral("genreAlbumsCard")));
    EXPECT_FALSE(list()->multiSelect());
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("songs"));
    // The songs page is described by query parameters, not by `extra`, so the target is rebuilt
    // from the matched route.
    const SongListPageInfo opened = pageInfoFromMap(screen->router().stack().back().match.queryParameters);
    EXPECT_EQ(opened.type, QStringLiteral("album"));
    EXPECT_EQ(opened.id, QStringLiteral("al1"));
    EXPECT_EQ(opened.pageTitle, QStringLiteral("Blue"));
    // Blue was added without a year, which shows as a word and not as 0.
    EXPECT_EQ(opened.pageSubTitle, QStringLiteral("year: Unknown"));
}

// The albums come in after the first songs and push them down; the page
// still opens at its top, albums first.
TEST_F(GenreDetailPageTest, OpensAtItsTopOnceTheAlbumsArrive)
{
    // At 240 pixels the header and two rows do not fit. In a taller window the content would rest
    // at its top anyway and the test would prove nothing.
    screen->resize(QSize(1000, 240));
    ASSERT_NE(show(rock()), nullptr);
    QQuickItem* rows = screen->item(QStringLiteral("songsList"));
    ASSERT_NE(rows, nullptr);
    ASSERT_GT(rows->property("contentHeight").toDouble(), rows->height()) << "the page must scroll";
    // The header lays itself out as the window draws: wait for the drawn page.
    EXPECT_TRUE(test::waitUntil([&] {
        // Grabbing renders a frame, which moves the header's layout on at each pass of the wait.
        screen->grab();
        // The top of a Qt list view is originY, which can differ from 0 when the header grows, so
        // contentY is compared with that.
        return rows->property("contentY").toDouble() == rows->property("originY").toDouble();
    })) << rows->property("contentY").toDouble() << " " << rows->property("originY").toDouble();
}

TEST_F(GenreDetailPageTest, TheAlbumsTitleOpensTheGenresAlbumList)
{
    show(rock());
    press(screen->item(QStringLiteral("genreAlbumsTitle")));
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("albums"));
    // The genre read back is an optional; an empty one compares unequal to rock(), so a lost
    // `extra` fails here too.
    EXPECT_EQ(genreFromRouteExtra(currentExtra()), rock());
}

TEST_F(GenreDetailPageTest, SelectAllAndTheBarWorkOnTheGenresSongs)
{
    show(rock());
    press(screen->item(QStringLiteral("genreMultiSelect")));
    press(screen->item(QStringLiteral("genreSelectAll")));
    // s1 and s2 belong to Rock; s3 is a Jazz song and must not be counted.
    EXPECT_EQ(list()->selection().size(), 2);
    EXPECT_TRUE(screen->item(QStringLiteral("songsSelectionBar"))->isVisible());
    press(screen->item(QStringLiteral("genreMultiSelect")));
    EXPECT_FALSE(list()->multiSelect());
}

// A row plays the genre's list; the mark follows only a queue of this list.
TEST_F(GenreDetailPageTest, ARowPlaysTheGenreListAndOnlyItsQueueMarksTheRow)
{
    show(rock());
    QQuickItem* firstRow = screen->items(QStringLiteral("songsRow")).value(0);
    ASSERT_NE(firstRow, nullptr);
    ASSERT_TRUE(screen->click(firstRow));
    ASSERT_TRUE(test::waitUntil([&] { return played.size() == 1; }));
    // The queue id names the list it came from, and the row's mark depends on it, as the second
    // half shows.
    EXPECT_EQ(played.last().id, QStringLiteral("genre=Rock"));
    ASSERT_TRUE(test::waitUntil([&] { return firstRow->property("isCurrent").toBool(); }));

    // Same songs and position under another id: if the mark stayed, it would be matching the song
    // alone.
    PlayQueue other = played.last();
    other.id = QStringLiteral("all_music");
    played.append(other);
    // Taken after the append, which may move the list's storage; a further append could leave this
    // pointer dangling.
    currentQueue = &played.last();
    // Swapping the pointer notifies nobody, so the model is told to look again, by method name
    // because the test holds it as a plain QObject.
    QMetaObject::invokeMethod(screen->root()->property("songsModel").value<QObject*>(), "refreshCurrentSong");
    test::drainEvents();
    EXPECT_FALSE(firstRow->property("isCurrent").toBool()) << "the same song from another list";
}

TEST_F(GenreDetailPageTest, TvModeDrawsLargerWithoutMultiSelect)
{
    const struct {
        bool tv;
        int titleFont;
        bool multiSelect;
        int albumRow;
    } cases[] = {{false, 16, true, 140}, {true, 24, false, 180}};
    for (const auto& c : cases) {
        // Set before show(), so the page is built anew in the mode of its case.
        screen->tvMode().setActive(c.tv);
        ASSERT_NE(show(rock()), nullptr);
        EXPECT_EQ(screen->item(QStringLiteral("genreSongsTitle"))->property("font").value<QFont>().pixelSize(),
                  c.titleFont);
        EXPECT_EQ(screen->item(QStringLiteral("genreMultiSelect"))->isVisible(), c.multiSelect);
        EXPECT_EQ(screen->item(QStringLiteral("genreAlbumsList"))->height(), c.albumRow);
    }
}

TEST_F(GenreDetailPageTest, ARaisedNowPlayingPanelOpensTheNowPlayingPageOutsideTvMode)
{
    settings.sections.other.set(OtherSettings{});
    // Raised before the page exists, to test what opening does; the second raise below tests a
    // page that is already open.
    sharedUiState.setNowPlayingPanelShown(true);
    ASSERT_NE(show(rock()), nullptr);
    EXPECT_FALSE(sharedUiState.nowPlayingPanelShown()) << "the page closes the panel when it opens";
    // The panel is down by now, so this is a change from false to true, which the open page
    // answers by navigating.
    sharedUiState.setNowPlayingPanelShown(true);
    test::drainEvents();
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("nowPlaying"));
}

TEST_F(GenreDetailPageTest, InTvModeThePanelIsLeftAlone)
{
    screen->tvMode().setActive(true);
    sharedUiState.setNowPlayingPanelShown(true);
    ASSERT_NE(show(rock()), nullptr);
    EXPECT_TRUE(sharedUiState.nowPlayingPanelShown());
    EXPECT_NE(screen->router().currentName(), QStringLiteral("nowPlaying"));
}

TEST_F(GenreDetailPageTest, AnythingButAGenreShowsAnEmptyPage)
{
    // A plain string is not a genre's map, so no genre is read from it. show() would not do here,
    // as it waits for rows that do not come.
    ASSERT_TRUE(loadPage(kDetailPage, {{QStringLiteral("extra"), QStringLiteral("Rock")}}));
    test::drainEvents();
    auto* detail = qobject_cast<GenreDetailModel*>(screen->root()->property("detail").value<QObject*>());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->title(), QString());
    EXPECT_EQ(detail->albums()->count(), 0);
    EXPECT_EQ(list(), nullptr);
}

} // namespace
