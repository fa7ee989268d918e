#include "ui/artists/ArtistListModel.h"

#include "core/settings/OtherSettings.h"
#include "library/lists/ListRequests.h"
#include "model/events/AppEvents.h"
#include "model/records/Artist.h"
#include "store/db/ArtistQueries.h"

#include "tests/ui/songs/SongsRoutePageFixture.h"
#include "FakeClock.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QSqlQuery>

using namespace vantelo;

namespace {

// The artist pages over a library synchronised from the Subsonic fake: 80
// artists, three or four under each letter from A to Z.
class ArtistListPageTest : public test::SongsRoutePageFixture {
protected:
    void SetUp() override
    {
        SongsRoutePageFixture::SetUp();
        for (int n = 0; n < 80; ++n) {
            const QChar letter(u'A' + n % 26);
            server.library().addArtist(QStringLiteral("ar-%1").arg(n),
                                       letter + QStringLiteral("rtist %1").arg(n, 2, 10, QLatin1Char('0')));
        }
        ASSERT_EQ(test::awaitTask(artistsExt(client(), database, {}, true)).size(), 80);
        settings.sections.other.set(OtherSettings{});
    }

    // The page of `route` ("artists" or "albumArtists") once its first rows are in.
    ArtistListModel* show(const QString& route = QStringLiteral("artists"))
    {
        const bool loaded = screen->load(QStringLiteral("ui/artists/ArtistListPage.qml"),
                                         {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                          {QStringLiteral("route"), QVariantMap{{QStringLiteral("name"), route}}}});
        EXPECT_TRUE(loaded) << screen->errors().toStdString();
        auto* model = qobject_cast<ArtistListModel*>(screen->root()->property("artists").value<QObject*>());
        EXPECT_NE(model, nullptr);
        if (model)
            EXPECT_TRUE(test::waitUntil([&] { return !model->loading() && model->count() > 0; }));
        screen->grab();
        test::drainEvents();
        return model;
    }

    QQuickItem* listView() const { return screen->item(QStringLiteral("artistsList")); }

    // The drawn delegate named `name` of row `row` (rows kept for reuse are hidden).
    QQuickItem* shownRow(const QString& name, int row) const
    {
        for (QQuickItem* item : screen->items(name))
            if (item->isVisible() && item->property("index").toInt() == row)
                return item;
        return nullptr;
    }

    // The row the list shows `offset` pixels below its top.
    int rowAtOffset(QQuickItem* view, double offset) const
    {
        int row = -1;
        QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, view->width() / 2),
                                  Q_ARG(qreal, view->property("contentY").toDouble() + offset));
        return row;
    }

    // Every row of the model read in, page by page, as a view scrolling to the end reads them.
    QStringList namesOf(ArtistListModel& model)
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row) {
            model.index(row).data(ArtistListModel::NameRole);
            EXPECT_TRUE(test::waitUntil([&] { return model.artistAt(row).has_value(); })) << row;
            names << model.index(row).data(ArtistListModel::NameRole).toString();
        }
        return names;
    }
};

} // namespace

TEST_F(ArtistListPageTest, ListsEveryArtistUnderItsLetter)
{
    ArtistListModel* model = show();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(screen->root()->property("title").toString(), QStringLiteral("Artists"));
    EXPECT_EQ(model->count(), 80);
    ASSERT_EQ(model->letters().size(), 26);
    EXPECT_EQ(model->letters().first(), QStringLiteral("A"));
    EXPECT_EQ(screen->items(QStringLiteral("artistsIndexLetter")).size(), 26);
    const QStringList names = namesOf(*model);
    EXPECT_EQ(names.mid(0, 4), (QStringList{"Artist 00", "Artist 26", "Artist 52", "Artist 78"}));
    EXPECT_EQ(names.last(), QStringLiteral("Zrtist 77"));
    // A letter starts where the counts of the letters before it end: B after A's four.
    EXPECT_EQ(model->letterPosition(1), 4);
    EXPECT_EQ(names.at(model->letterPosition(25)).front(), u'Z');
    // The rows are read a page at a time.
    EXPECT_GE(model->pageReads(), 1);
}

TEST_F(ArtistListPageTest, AlbumArtistRouteIsTitledSo)
{
    ArtistListModel* model = show(QStringLiteral("albumArtists"));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->albumArtist());
    EXPECT_EQ(screen->root()->property("title").toString(), QStringLiteral("Album Artist"));
}

// A letter puts its first artist 60 px below the top of the list, in the
// list or in the grid, and shows the letter's bubble.
TEST_F(ArtistListPageTest, ALetterJumpsToItsFirstArtist)
{
    ArtistListModel* model = show();
    ASSERT_NE(model, nullptr);
    QQuickItem* view = listView();
    ASSERT_NE(view, nullptr);
    const QList<QQuickItem*> letters = screen->items(QStringLiteral("artistsIndexLetter"));
    ASSERT_EQ(letters.size(), 26);
    QMetaObject::invokeMethod(screen->root(), "jumpToArtistIndex", Q_ARG(QVariant, 12), Q_ARG(QVariant, 200.0));
    screen->grab();
    EXPECT_EQ(rowAtOffset(view, 61), model->letterPosition(12));
    EXPECT_EQ(rowAtOffset(view, 59), model->letterPosition(12) - 1);
    EXPECT_EQ(screen->root()->property("bubbleLetter").toString(), QStringLiteral("M"));

    model->toggleGrid();
    screen->grab();
    QQuickItem* grid = screen->item(QStringLiteral("artistsGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    QMetaObject::invokeMethod(screen->root(), "jumpToArtistIndex", Q_ARG(QVariant, 10), Q_ARG(QVariant, 100.0));
    screen->grab();
    int row = -1;
    QMetaObject::invokeMethod(grid, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, 1),
                              Q_ARG(qreal, grid->property("contentY").toDouble() + 61));
    const int columns = model->gridMetrics(grid->width()).value(QStringLiteral("columns")).toInt();
    EXPECT_EQ(row, model->letterPosition(10) - model->letterPosition(10) % columns);
}

// Songs deleted elsewhere: the list is read again behind the rows shown,
// which keep their place.
TEST_F(ArtistListPageTest, DeletedSongsReloadWithoutMovingTheList)
{
    ArtistListModel* model = show();
    ASSERT_NE(model, nullptr);
    QQuickItem* view = listView();
    ASSERT_NE(view, nullptr);
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, 40), Q_ARG(int, 0));
    screen->grab();
    const double contentY = view->property("contentY").toDouble();
    const int topRow = rowAtOffset(view, 1);
    ASSERT_GT(topRow, 30);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    const int readsBefore = model->pageReads();

    // The last artist goes with its songs.
    test::awaitTask(ArtistQueries(database).deleteArtistById(model->artistAt(79)->rowId));
    bus.publishEvent(SongsDeletedEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return model->pageReads() > readsBefore && !model->loading(); }));
    screen->grab();
    test::drainEvents();
    EXPECT_EQ(model->count(), 79);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_DOUBLE_EQ(view->property("contentY").toDouble(), contentY);
    EXPECT_EQ(rowAtOffset(view, 1), topRow);
}

// Only the newest load lands: an older one answering later is dropped.
TEST_F(ArtistListPageTest, AnOlderLoadAnsweringLaterIsDropped)
{
    test::ScopedFakeClock clock;
    ArtistListModel* model = show();
    ASSERT_NE(model, nullptr);
    // In direct mode the list asks the server, which takes its time and then
    // fails; the answer would be the whole local list.
    setDirectMode(true);
    test::FakeReply slow = test::FakeReply::statusOnly(500);
    slow.delayMs = 2000;
    server.interceptNext(QStringLiteral("/rest/getArtists"), slow, 3);
    model->reload();
    setDirectMode(false);
    model->setSearchText(QStringLiteral("artist 0"));
    clock->advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(test::waitUntil([&] { return !model->loading() && model->count() == 1; }));
    // The server's refusal arrives; the older load reads the whole list instead.
    const int reads = model->pageReads();
    ASSERT_TRUE(test::runClockUntil(clock.clock, [&] { return model->pageReads() > reads; }, std::chrono::seconds(3)));
    test::drainEvents();
    EXPECT_FALSE(server.requestsTo(QStringLiteral("/rest/getArtists")).isEmpty());
    EXPECT_EQ(model->count(), 1);
    EXPECT_EQ(model->artistAt(0)->name, QStringLiteral("Artist 00"));
}

// A failed load leaves the rows and offers Retry, which loads them again.
TEST_F(ArtistListPageTest, AFailedLoadKeepsTheRowsUntilRetried)
{
    ArtistListModel* model = show();
    ASSERT_NE(model, nullptr);
    auto rename = [&](const char* from, const char* to) {
        test::awaitTask(database.run([from, to](QSqlDatabase& db) {
            QSqlQuery(db).exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(from), QLatin1String(to)));
        }));
    };
    rename("artist", "artist_away");
    model->setSearchText(QStringLiteral("Z"));
    ASSERT_TRUE(test::waitUntil([&] { return model->loadFailed(); }));
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(model->count(), 80);
    screen->grab();
    QQuickItem* retry = screen->item(QStringLiteral("artistsRetry"));
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->isVisible());

    rename("artist_away", "artist");
    ASSERT_TRUE(screen->click(retry));
    ASSERT_TRUE(test::waitUntil([&] { return !model->loadFailed() && !model->loading(); }));
    EXPECT_EQ(model->count(), 3);
}

// A rating entry acts once the menu closed and filters the rows; a tap on a
// row opens the artist's page with the artist in its query.
TEST_F(ArtistListPageTest, RatingMenuFiltersAndARowOpensItsArtist)
{
    test::awaitTask(database.run([](QSqlDatabase& db) {
        QSqlQuery(db).exec(QStringLiteral("UPDATE artist SET rating = 0 WHERE item_id IN ('ar-1', 'ar-2')"));
        QSqlQuery(db).exec(QStringLiteral("UPDATE artist SET rating = NULL WHERE item_id NOT IN ('ar-1', 'ar-2')"));
    }));
    test::ScopedFakeClock clock;
    ArtistListModel* model = show();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->filterControl(), ArtistListModel::RatingMenu);
    model->chooseFilterEntry(2);  // "Unrated"
    EXPECT_FALSE(model->currentFilter().has_value());
    clock->advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(test::waitUntil([&] { return !model->loading() && model->count() == 2; }));
    EXPECT_EQ(model->filterIcon(), QStringLiteral("star_border"));
    screen->grab();
    test::drainEvents();

    ASSERT_TRUE(test::waitUntil([&] { return model->artistAt(0).has_value(); }));
    QQuickItem* first = shownRow(QStringLiteral("artistRow"), 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(screen->click(first));
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("artistInfo"));
    // The page is handed the record itself: the artist page reads nothing else.
    const QVariant extra = screen->router().pages().last().toMap().value(QStringLiteral("extra"));
    const QVariant artist = extra.toMap().value(QStringLiteral("artist"));
    ASSERT_EQ(artist.metaType(), QMetaType::fromType<ArtistEntity>());
    EXPECT_EQ(artist.value<ArtistEntity>().itemId, model->artistAt(0)->itemId);
    EXPECT_EQ(artist.value<ArtistEntity>().rowId, model->artistAt(0)->rowId);
}

// The layout is one setting for both pages, kept in "personalization".
TEST_F(ArtistListPageTest, GridChoiceIsKeptForBothPages)
{
    ArtistListModel* model = show();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->gridToggleText(), QStringLiteral("GridView"));
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("artistsLayoutToggle"))));
    EXPECT_TRUE(settings.sections.other.get().artistGrid);
    EXPECT_EQ(model->gridToggleText(), QStringLiteral("ListView"));
    screen->grab();
    EXPECT_FALSE(screen->items(QStringLiteral("artistTile")).isEmpty());
    EXPECT_TRUE(screen->items(QStringLiteral("artistRow")).isEmpty());

    ArtistListModel albumArtists;
    albumArtists.setAlbumArtist(true);
    albumArtists.setServices(&services);
    EXPECT_TRUE(albumArtists.grid());
}

// Grids of every width keep at least one column.
TEST(ArtistGridMetrics, ColumnsFollowTheWidth)
{
    ArtistListModel model;
    struct Case {
        double width;
        bool compact;
        int columns;
    };
    const Case cases[] = {{1000, false, 8}, {500, false, 4}, {100, false, 1}, {1000, true, 8}, {151, true, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(model.gridMetrics(c.width, c.compact).value(QStringLiteral("columns")).toInt(), c.columns)
            << c.width << (c.compact ? " compact" : "");
}

// The compact grid lists every artist; a changed artist replaces its tile's
// row, and a tile opens its artist.
TEST_F(ArtistListPageTest, CompactGridShowsEveryArtistAndFollowsChanges)
{
    ASSERT_TRUE(screen->load(QStringLiteral("ui/artists/CompactArtistGrid.qml"),
                             {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)}}))
        << screen->errors().toStdString();
    auto* model = qobject_cast<ArtistListModel*>(screen->root()->property("artists").value<QObject*>());
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return !model->loading() && model->count() == 80; }));
    screen->grab();
    ASSERT_TRUE(test::waitUntil([&] { return model->artistAt(0).has_value(); }));

    Artist renamed = *model->artistAt(0);
    renamed.name = QStringLiteral("Renamed");
    bus.publishEvent(LibraryItemsUpdatedEvent{std::nullopt, renamed, std::nullopt});
    EXPECT_TRUE(test::waitUntil(
        [&] { return model->index(0).data(ArtistListModel::NameRole).toString() == QStringLiteral("Renamed"); }));
    screen->grab();

    QQuickItem* first = shownRow(QStringLiteral("compactArtistTile"), 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(screen->click(first));
    EXPECT_EQ(screen->router().currentName(), QStringLiteral("artistInfo"));
}
