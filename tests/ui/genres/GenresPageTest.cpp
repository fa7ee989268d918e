/*
 * Checks the genres page from the fetch of the list to the tiles, and from a tile to the genre's
 * page. Most tests prepare the fake server first and then call show(), which loads the page and
 * returns its model once the fetch has ended, whether well or badly. Anything that should shape
 * the first fetch, such as an override or a detached server, therefore has to be set before
 * show(). The two colour tests use the model without a page, and the last test connects the page
 * to the tips and the partition hint.
 */
#include "core/shell/UserTipsBloc.h"
#include "ui/genres/GenresPageModel.h"
#include "ui/shell/tips/GenrePartitionHint.h"

#include "tests/ui/genres/GenrePagesFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace vantelo;

namespace {

const QString kGenresPage = QStringLiteral("ui/genres/GenresPage.qml");

class GenresPageTest : public test::GenrePagesFixture {
protected:
    GenresPageModel* show(QVariantMap route = {})
    {
        if (!loadPage(kGenresPage, route))
            return nullptr;
        auto* genres = qobject_cast<GenresPageModel*>(screen->root()->property("genres").value<QObject*>());
        EXPECT_NE(genres, nullptr);
        // Waits for the end of loading and not for rows, so it also returns for a failed fetch, an
        // empty library and no server.
        if (genres)
            EXPECT_TRUE(test::waitUntil([&] { return !genres->loading(); }));
        test::drainEvents();
        return genres;
    }
    // The tiles' names as a screen reader gets them. A tile without an accessible interface adds
    // an empty string, so the count still matches the tiles.
    QStringList titles() const
    {
        QStringList shown;
        for (QQuickItem* tile : screen->items(QStringLiteral("genreTile")))
            shown << accessibleName(tile);
        return shown;
    }
    QQuickItem* grid() const { return screen->item(QStringLiteral("genreGrid")); }
};

TEST_F(GenresPageTest, TilesListTheServersGenresAndOpenTheGenrePage)
{
    GenresPageModel* genres = show();
    ASSERT_NE(genres, nullptr);
    QAbstractItemModelTester tester(genres);
    EXPECT_EQ(titles(), (QStringList{"Rock", "Jazz"}));
    EXPECT_EQ(screen->root()->property("title").toString(), QStringLiteral("Genres"));
    EXPECT_FALSE(screen->item(QStringLiteral("genresNoData"))->isVisible());

    press(screen->items(QStringLiteral("genreTile")).value(0));
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("genresDetail"));
    EXPECT_EQ(genreFromRouteExtra(screen->router().stack().back().extra)->id, QStringLiteral("Rock"));
}

TEST_F(GenresPageTest, EmbeddedInTheLibraryTabsItHasNoTitle)
{
    // The flag travels in the route map beside any `extra`; the tiles load as usual.
    show({{QStringLiteral("embedded"), true}});
    EXPECT_EQ(screen->root()->property("title").toString(), QString());
    EXPECT_EQ(titles().size(), 2);
}

TEST_F(GenresPageTest, ColumnsFollowTheWidth)
{
    show();
    // The widths repeat cases of the tileMetrics() test; here the point is that the grid applies
    // them after a resize. The height stays 80 while the width varies.
    const struct {
        int width;
        int columns;
        double tileWidth;
    } cases[] = {{480, 3, 160}, {479, 2, 239.5}, {1000, 6, 1000 / 6.0}};
    for (const auto& c : cases) {
        screen->resize(QSize(c.width, 600));
        test::drainEvents();
        EXPECT_EQ(grid()->property("columns").toInt(), c.columns) << c.width;
        EXPECT_DOUBLE_EQ(grid()->property("cellWidth").toDouble(), c.tileWidth) << c.width;
        EXPECT_DOUBLE_EQ(grid()->property("cellHeight").toDouble(), 80) << c.width;
    }
}

TEST_F(GenresPageTest, KeysMoveThroughTheTilesAndEnterOpens)
{
    show();
    // Without focus on the grid the key presses would not reach it.
    grid()->forceActiveFocus();
    screen->pressKey(Qt::Key_End);
    EXPECT_EQ(grid()->property("currentIndex").toInt(), 1);
    screen->pressKey(Qt::Key_Home);
    EXPECT_EQ(grid()->property("currentIndex").toInt(), 0);
    // Moves off index 0 before Return, so that opening Jazz proves that the current tile is used
    // and not simply the first.
    screen->pressKey(Qt::Key_Right);
    EXPECT_EQ(grid()->property("currentIndex").toInt(), 1);
    screen->pressKey(Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("genresDetail"));
    EXPECT_EQ(genreFromRouteExtra(screen->router().stack().back().extra)->id, QStringLiteral("Jazz"));
}

TEST_F(GenresPageTest, AFailedListShowsTheErrorAndRetriesWithoutASpinner)
{
    // Set before show(), because loading the page starts the fetch.
    server.overrideMethod(QStringLiteral("getGenres"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    GenresPageModel* genres = show();
    ASSERT_NE(genres, nullptr);
    EXPECT_TRUE(genres->failed());
    EXPECT_FALSE(genres->loading()) << "no spinner that never ends";
    EXPECT_FALSE(screen->item(QStringLiteral("genresNoData"))->isVisible()) << "a failure is not an empty library";
    QQuickItem* retry = screen->item(QStringLiteral("genresRetry"));
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(retry->isVisible());

    // The server answers properly again, so the retry can fill the same model; the page is not
    // reloaded.
    server.clearOverride(QStringLiteral("getGenres"));
    press(retry);
    // Waits for the rows and not for the end of loading, which would already hold if the retry had
    // not begun yet.
    ASSERT_TRUE(test::waitUntil([&] { return genres->count() == 2; }));
    EXPECT_FALSE(genres->failed());
    test::drainEvents();
    EXPECT_FALSE(screen->item(QStringLiteral("genresRetry"))->isVisible());
}

TEST_F(GenresPageTest, AServerWithoutGenresShowsNoData)
{
    // Edits the running fake's own albums through a reference. With no genre left on them, the
    // server has none to list.
    for (test::FakeSubsonicAlbum& album : server.library().albums)
        album.genre.clear();
    GenresPageModel* genres = show();
    ASSERT_NE(genres, nullptr);
    EXPECT_TRUE(genres->empty());
    EXPECT_TRUE(screen->item(QStringLiteral("genresNoData"))->isVisible());
}

TEST_F(GenresPageTest, WithoutAServerNothingIsFetched)
{
    // The base fixture starts with a server attached, so it is taken away before the page loads.
    registry.detachClientDevice();
    GenresPageModel* genres = show();
    ASSERT_NE(genres, nullptr);
    EXPECT_EQ(genres->count(), 0);
    EXPECT_FALSE(genres->failed());
    // Having no server is a state of its own: no rows, but neither the error nor the notice for an
    // empty library.
    EXPECT_FALSE(screen->item(QStringLiteral("genresNoData"))->isVisible());
}

TEST_F(GenresPageTest, AGenreWithoutANameIsTheUnknownGenre)
{
    // The first genre has counts but no text, so its name arrives empty. The tiles keep the order
    // of the reply.
    server.overrideMethod(QStringLiteral("getGenres"), [](const test::RecordedRequest&) {
        return test::FakeReply::xml(R"(<subsonic-response status="ok" version="1.16.1"><genres>)"
                                    R"(<genre songCount="1" albumCount="1"></genre>)"
                                    R"(<genre songCount="2" albumCount="1">Rock</genre></genres></subsonic-response>)");
    });
    show();
    EXPECT_EQ(titles(), (QStringList{"Unknown Genre", "Rock"}));
}

// A server's names are shown as typed: "<b>Rock</b>" is eleven characters
// wide, on the tile and in the genre page's title bar.
TEST_F(GenresPageTest, ServerNamesShowAsTypedNotAsMarkup)
{
    // Escaped in the XML, so the name holds literal angle brackets once the reply is parsed.
    server.overrideMethod(QStringLiteral("getGenres"), [](const test::RecordedRequest&) {
        return test::FakeReply::xml(R"(<subsonic-response status="ok" version="1.16.1"><genres>)"
                                    R"(<genre songCount="1" albumCount="1">&lt;b&gt;Rock&lt;/b&gt;</genre>)"
                                    R"(<genre songCount="2" albumCount="1">Rock</genre></genres></subsonic-response>)");
    });
    GenresPageModel* genres = show();
    ASSERT_NE(genres, nullptr);
    EXPECT_EQ(titles(), (QStringList{"<b>Rock</b>", "Rock"}));
    const QList<QQuickItem*> labels = screen->items(QStringLiteral("genreTileTitle"));
    ASSERT_EQ(labels.size(), 2);
    // Read as markup, the label would be a bold "Rock", not much wider than the plain one. Eleven
    // characters against four make it more than twice as wide, so the factor of 2 tells the two
    // apart.
    EXPECT_GT(labels[0]->property("contentWidth").toDouble(), 2 * labels[1]->property("contentWidth").toDouble());

    // Each load replaces the genres page (and its model).
    const QList<Genre> listed = genres->genres();
    double titleWidths[2] = {};
    for (int row = 0; row < 2; ++row) {
        // The title bar is measured in the same way, one page load per genre, and the widths are
        // kept because the next load replaces the item.
        ASSERT_TRUE(loadPage(QStringLiteral("ui/genres/GenreDetailPage.qml"), routeOf(listed.at(row))));
        test::drainEvents();
        QQuickItem* title = screen->item(QStringLiteral("pageTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->property("text").toString(), listed.at(row).name);
        titleWidths[row] = title->property("contentWidth").toDouble();
    }
    EXPECT_GT(titleWidths[0], 2 * titleWidths[1]);
}

TEST_F(GenresPageTest, TilesAreColouredForTheThemeOfTheFetch)
{
    // The limits follow from a base of 0 or 120 plus a draw from 0 to 99 in each channel.
    const struct {
        bool dark;
        int low;
        int high;
    } cases[] = {{true, 0, 99}, {false, 120, 219}};
    for (const auto& c : cases) {
        GenresPageModel genres;
        genres.setServicesObject(&services);
        // Comes before load(), since the colours are drawn for the theme in force at the fetch.
        genres.setDark(c.dark);
        genres.load();
        ASSERT_TRUE(test::waitUntil([&] { return genres.count() == 2; }));
        for (const GenreTileColours& colours : genres.colours())
            for (const int channel : {colours.first.red(), colours.first.green(), colours.first.blue()}) {
                EXPECT_GE(channel, c.low) << c.dark;
                EXPECT_LE(channel, c.high) << c.dark;
            }
    }
}

TEST_F(GenresPageTest, EachVisitDrawsNewColours)
{
    // A new model stands for each visit. Two genres with three channels are six draws out of 100
    // values, so equal lists by chance are about one in 10^12.
    QList<QColor> visits[2];
    for (QList<QColor>& colours : visits) {
        GenresPageModel genres;
        genres.setServicesObject(&services);
        genres.load();
        ASSERT_TRUE(test::waitUntil([&] { return genres.count() == 2; }));
        for (int row = 0; row < genres.rowCount(); ++row)
            colours << genres.data(genres.index(row), GenresPageModel::FirstColourRole).value<QColor>();
    }
    EXPECT_NE(visits[0], visits[1]);
}

TEST_F(GenresPageTest, TheLastEnteredTileIsHighlighted)
{
    GenresPageModel* genres = show();
    ASSERT_NE(genres, nullptr);
    const QList<QQuickItem*> tiles = screen->items(QStringLiteral("genreTile"));
    ASSERT_EQ(tiles.size(), 2);
    // The point lies 20 pixels inside the second tile and is mapped to the scene, because
    // mouseMove() takes window coordinates.
    QTest::mouseMove(&screen->window(), tiles[1]->mapToScene(QPointF(20, 20)).toPoint());
    test::drainEvents();
    EXPECT_EQ(genres->hoveredIndex(), 1);
    EXPECT_TRUE(tiles[1]->property("highlighted").toBool());
    // Leaving changes nothing.
    QTest::mouseMove(&screen->window(), QPoint(5, 590));
    test::drainEvents();
    EXPECT_EQ(genres->hoveredIndex(), 1);
}

// Entering the page tells the tips holder; the hint follows only on Emby and
// Jellyfin, once.
TEST_F(GenresPageTest, EnteringThePageAsksForThePartitionHint)
{
    UserTipsBloc tips;
    // The lambda below holds this by reference, so it has to live as long as the hint may ask for
    // the current server.
    std::optional<MusicServerType> kind = MusicServerType::emby;
    // Attached before show(), so that the hint is already connected when the page reports that it
    // was entered.
    screen->pageShell().genreHint()->attach(
        tips,
        [&kind]() -> std::optional<GenrePartitionHint::CurrentServer> {
            return GenrePartitionHint::CurrentServer{*kind, QStringLiteral("lib-1")};
        },
        settings.sections.player);
    QSignalSpy hints(screen->pageShell().genreHint(), &GenrePartitionHint::hintRequested);
    int entered = 0;
    // Counts the states for entering the genres page and ignores other tips.
    tips.listen(&tips, [&](const UserTipsState& state) {
        entered += std::holds_alternative<EnterGenreUserTipsState>(state) ? 1 : 0;
    });
    show();
    // Once the entry has been reported, exactly one hint request is expected for this Emby server.
    ASSERT_TRUE(test::waitUntil([&] { return entered == 1; }));
    EXPECT_EQ(hints.count(), 1);
}

} // namespace
