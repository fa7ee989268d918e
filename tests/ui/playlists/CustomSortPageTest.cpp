/*
 * Tests the page where playlists are put into the user's own order, from the rows on screen down
 * to the stored order and back up to the home data. The home data bloc loads the playlists from a
 * fake server, and the page lists them. A finished drag or key move writes places into the local
 * database, which the home data then follows. The order is read at these separate points, since
 * any one of them could be right while another lags behind. The home data must be loaded before
 * the page opens.
 */
#include "ui/playlists/CustomSortModel.h"

#include "library/home/HomeDataBloc.h"
#include "library/playlists/PlaylistSongs.h"
#include "store/db/PlaylistQueries.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "QmlScreen.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QTest>

using namespace vantelo;

namespace {

const QByteArray kSortWindow = R"(
    import Vantelo
    CustomSortPage {})";

// Four playlists, created a day apart: "A" (p1) the oldest, "D" (p4) the newest.
test::FakeSubsonicLibrary fourPlaylists()
{
    test::FakeSubsonicLibrary library;
    for (const char* name : {"A", "B", "C", "D"})
        library.addPlaylist(QStringLiteral("p%1").arg(library.playlists.size() + 1), QString::fromLatin1(name), {});
    return library;
}

// The order page on screen over the home data holder, the loopback Subsonic
// fake and a real database.
class CustomSortPageTest : public test::LibraryOpsFixture {
protected:
    CustomSortPageTest() : LibraryOpsFixture(fourPlaylists()) {}
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        screen.services().setSongsPageServices(&services);
        load(home);
    }
    // Takes the holder as a parameter so that a second one, standing for a restarted app, can be
    // loaded the same way.
    void load(HomeDataBloc& holder)
    {
        holder.add(kLoadPlaylists);
        ASSERT_TRUE(test::waitUntil([&] { return holder.state().playlists.size() == 4; }));
    }
    void open()
    {
        ASSERT_TRUE(screen.loadData(kSortWindow, {{QStringLiteral("homeData"), QVariant::fromValue<QObject*>(&home)}}))
            << screen.errors().toStdString();
        ASSERT_TRUE(test::waitUntil([&] { return rowNames().size() == 4; }));
        // Qt's model tester watches the model from here on and reports inconsistent row signals
        // during the moves that follow.
        tester = std::make_unique<QAbstractItemModelTester>(&model());
    }
    CustomSortModel& model() const { return *screen.root()->findChild<CustomSortModel*>(QStringLiteral("customSortModel")); }
    // Reads rows by their numbered names until one is missing, so the result is in display order
    // and its size is the number of rows found without a gap.
    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; QQuickItem* item = screen.item(QStringLiteral("customSortRow_%1").arg(row)); ++row)
            names << item->property("name").toString();
        return names;
    }
    static QStringList namesOf(const QList<PlaylistEntity>& playlists)
    {
        QStringList names;
        for (const PlaylistEntity& playlist : playlists)
            names << playlist.name;
        return names;
    }
    // Local rows are keyed by server and playlist together, so a bare id such as "p1" has to be
    // turned into a key before it is looked up or moved.
    QString keyOf(const QString& itemId) const { return playlistKeyOf(*records.config->api(), itemId); }
    // The stored order of each playlist p1..p4, 0 where it has no row.
    QList<qint64> storedOrders()
    {
        QList<qint64> orders;
        for (int n = 1; n <= 4; ++n) {
            const auto order =
                test::awaitTask(PlaylistQueries(database).queryLocalPlaylistById(keyOf(QStringLiteral("p%1").arg(n))));
            orders << (order ? order->orderIndex : 0);
        }
        return orders;
    }
    // A drag has two halves: moving the row onto its target, and ending the drag, which stores the
    // order. Waiting for the second half lets the caller read the database straight away.
    void drag(const QString& from, const QString& to)
    {
        ASSERT_TRUE(model().onReorder(keyOf(from), keyOf(to)));
        test::awaitTask(model().onReorderDoneTask(keyOf(from)));
    }

    test::TestSettings settings;
    SongsPageServices services{registry, database, settings.sections, bus, [] { return nullptr; }, SongListPlayer{}};
    HomeDataBloc home{registry, database, settings.sections, bus};
    test::QmlScreen screen{bus};
    // Declared after the screen and so destroyed before it, while the page's model still exists.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(CustomSortPageTest, ListsTheHomePlaylistsNewestFirstBeforeAnyOrder)
{
    open();
    EXPECT_EQ(rowNames(), (QStringList{"D", "C", "B", "A"}));
    // Showing the page stores nothing: the order on screen comes from the creation dates while no
    // playlist has a place.
    EXPECT_EQ(storedOrders(), (QList<qint64>{0, 0, 0, 0}));
}

TEST_F(CustomSortPageTest, EndingADragStoresEveryPlaceAndTheSidebarFollows)
{
    // The cases build on each other. The start is D, C, B, A. Dropping A on D gives A, D, C, B, so
    // p1 to p4 hold places 1, 4, 3, 2. Dropping C on itself keeps that. Dropping A on B, now the
    // last, gives D, C, B, A and the places 4, 3, 2, 1.
    const struct {
        const char* name;
        const char* dragged;
        const char* target;
        QStringList shown;
        QList<qint64> orders; // of p1..p4
    } cases[] = {
        {"last to first", "p1", "p4", {"A", "D", "C", "B"}, {1, 4, 3, 2}},
        {"a drag that ends where it began", "p3", "p3", {"A", "D", "C", "B"}, {1, 4, 3, 2}},
        {"first to last", "p1", "p2", {"D", "C", "B", "A"}, {4, 3, 2, 1}},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drag(QString::fromLatin1(c.dragged), QString::fromLatin1(c.target));
        EXPECT_EQ(rowNames(), c.shown);
        EXPECT_EQ(storedOrders(), c.orders);
        // The home data hears of the new order through the event loop, later than the page and the
        // database.
        test::drainEvents();
        EXPECT_EQ(namesOf(home.state().playlists), c.shown);
    }
    EXPECT_EQ(server.library().playlists.first().name, QStringLiteral("A")) << "the server's order stays";
}

TEST_F(CustomSortPageTest, TheOrderSurvivesARestart)
{
    open();
    drag(QStringLiteral("p2"), QStringLiteral("p4"));
    // A second holder on the same database has nothing in memory from the drag, so B in front can
    // only come from the stored places.
    HomeDataBloc restarted{registry, database, settings.sections, bus};
    load(restarted);
    EXPECT_EQ(namesOf(restarted.state().playlists), (QStringList{"B", "D", "C", "A"}));
}

TEST_F(CustomSortPageTest, PlaylistsWithoutAPlaceComeFirstNewestFirst)
{
    // B and C have places; A and D, never dragged, count as 0.
    test::awaitTask(PlaylistQueries(database).saveLocalPlaylistOrder(
        {{keyOf(QStringLiteral("p3")), 1}, {keyOf(QStringLiteral("p2")), 2}}));
    HomeDataBloc restarted{registry, database, settings.sections, bus};
    load(restarted);
    EXPECT_EQ(namesOf(restarted.state().playlists), (QStringList{"D", "A", "C", "B"}));
}

TEST_F(CustomSortPageTest, AltArrowsMoveTheCurrentRow)
{
    open();
    QQuickItem* list = screen.item(QStringLiteral("customSortList"));
    list->forceActiveFocus();
    // Row 3 is A, the oldest. Two moves up turn D, C, B, A into D, C, A, B and then D, A, C, B.
    list->setProperty("currentIndex", 3);
    screen.pressKey(Qt::Key_Up, Qt::AltModifier);
    screen.pressKey(Qt::Key_Up, Qt::AltModifier);
    ASSERT_TRUE(test::waitUntil([&] { return storedOrders() == QList<qint64>{2, 4, 3, 1}; }))
        << rowNames().join(u',').toStdString();
    EXPECT_EQ(rowNames(), (QStringList{"D", "A", "C", "B"}));
    // The current index went along with the moved row from 3 to 1. If it stayed behind, the second
    // key press would have moved another playlist.
    EXPECT_EQ(list->property("currentIndex").toInt(), 1);
    // The first row goes no higher.
    list->setProperty("currentIndex", 0);
    screen.pressKey(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(rowNames(), (QStringList{"D", "A", "C", "B"}));
}

TEST_F(CustomSortPageTest, DraggingAHandleMovesItsRow)
{
    open();
    QQuickItem* lastRow = screen.item(QStringLiteral("customSortRow_3"));
    QQuickItem* handle = lastRow->findChild<QQuickItem*>(QStringLiteral("reorderHandle"));
    ASSERT_NE(handle, nullptr);
    const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    const QQuickItem* firstRow = screen.item(QStringLiteral("customSortRow_0"));
    // Four pixels below the top edge of the first row, so that the drop falls inside that row and
    // near its start.
    const QPoint end = firstRow->mapToScene(QPointF(firstRow->width() / 2, 4)).toPoint();
    QTest::mousePress(&screen.window(), Qt::LeftButton, {}, start);
    // The pointer travels in eight even steps, as a hand would move it, and the last one lands
    // exactly on the end point.
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(&screen.window(), start + (end - start) * step / 8);
    QTest::mouseRelease(&screen.window(), Qt::LeftButton, {}, end);
    // Storing goes on after the button is released, so the test waits for the database before it
    // reads the rows.
    ASSERT_TRUE(test::waitUntil([&] { return storedOrders() == QList<qint64>{1, 4, 3, 2}; }))
        << rowNames().join(u',').toStdString();
    EXPECT_EQ(rowNames(), (QStringList{"A", "D", "C", "B"}));
}

TEST_F(CustomSortPageTest, TipsSaysTheOrderIsLocal)
{
    open();
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("customSortTipsButton"))));
    EXPECT_EQ(toasts(), (QList<std::pair<ToastKind, QString>>{
                            {ToastKind::info, QStringLiteral("This operation only takes effect locally")}}));
}
