#include "tests/ui/songs/SongsRoutePageFixture.h"
#include "FakeClock.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

using namespace vantelo;

namespace {

// The "songs" page over a real database of `songCount` songs ("Song 00001"
// onwards), driven by the keyboard, with a player that records its queues.
class SongListKeysTest : public test::SongsRoutePageFixture {
protected:
    void storeSongs(int count)
    {
        QList<SongEntity> songs;
        for (int n = 1; n <= count; ++n)
            songs.append(storedSong(QStringLiteral("s%1").arg(n), QStringLiteral("Song %1").arg(n, 5, 10, QChar('0'))));
        store(songs);
    }
    SongListPageBase* show()
    {
        SongListPageBase* list = SongsRoutePageFixture::show(SongListPageInfo{QStringLiteral("all_music")});
        screen->grab();
        return list;
    }
    QQuickItem* view() const { return screen->item(QStringLiteral("songsList")); }
    // Gives the list the keyboard as a click on its first row would.
    void focusList()
    {
        view()->forceActiveFocus();
        screen->grab();
    }
    // The drawn row of `index` once it shows its song, else null.
    QQuickItem* shownRow(int index) const
    {
        for (QQuickItem* row : screen->items(QStringLiteral("songsRow")))
            if (row->isVisible() && row->property("index").toInt() == index && !row->property("title").toString().isEmpty())
                return row;
        return nullptr;
    }
    // The index of the row at the top of the view.
    int topRow() const
    {
        int top = -1;
        QMetaObject::invokeMethod(view(), "indexAt", Q_RETURN_ARG(int, top), Q_ARG(qreal, view()->width() / 2),
                                  Q_ARG(qreal, view()->property("contentY").toReal() + 1));
        return top;
    }
};

TEST_F(SongListKeysTest, PageKeysMoveByAScreenfulAndHomeEndToTheEnds)
{
    storeSongs(300);
    ASSERT_NE(show(), nullptr);
    focusList();
    QQuickItem* list = view();
    const int perPage = int(list->height() / 64);
    ASSERT_GT(perPage, 1);
    struct Step {
        Qt::Key key;
        int current;
    };
    for (const Step& step : {Step{Qt::Key_PageDown, perPage}, Step{Qt::Key_PageDown, 2 * perPage},
                             Step{Qt::Key_PageUp, perPage}, Step{Qt::Key_End, 299}, Step{Qt::Key_Home, 0}}) {
        screen->pressKey(step.key);
        screen->grab();
        EXPECT_EQ(list->property("currentIndex").toInt(), step.current) << step.key;
        // The view moved with it, at once: the current row is drawn in view.
        QQuickItem* current = list->property("currentItem").value<QQuickItem*>();
        ASSERT_NE(current, nullptr);
        const qreal top = current->y() - list->property("contentY").toReal();
        EXPECT_GE(top, -1) << step.key;
        EXPECT_LE(top + current->height(), list->height() + 1) << step.key;
        // Page Down turns a whole page: the row a page on comes to the top
        // (merely keeping it in view scrolled a few pixels, if at all).
        if (step.key == Qt::Key_PageDown)
            EXPECT_NEAR(top, 0, 1) << "after Page Down to " << step.current;
    }
}

// The list of known total has every row from the start: End lands on the
// last one, which arrives without the pages between being read.
TEST_F(SongListKeysTest, EndOnALongListReachesTheLastRowWithoutThePagesBetween)
{
    storeSongs(10000);
    SongListPageBase* list = show();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount(), 10000);
    const int readsBefore = list->pageReads();
    focusList();
    screen->pressKey(Qt::Key_End);
    ASSERT_TRUE(test::waitUntil([&] {
        screen->grab();
        return shownRow(9999) != nullptr;
    }));
    EXPECT_EQ(shownRow(9999)->property("title").toString(), QStringLiteral("Song 10000"));
    EXPECT_LE(list->pageReads() - readsBefore, 2);
    EXPECT_FALSE(list->songAt(5000).has_value());
    // The scroll bar spans the whole list.
    EXPECT_GT(view()->property("contentHeight").toReal(), 9000 * 60.0);

    // Enter on the far row plays from it.
    screen->pressKey(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return played.size() == 1; }));
    ASSERT_NE(played.first().currentSong(), nullptr);
    EXPECT_EQ(played.first().currentSong()->title, QStringLiteral("Song 10000"));
}

TEST_F(SongListKeysTest, TabReachesTheListAndEnterPlaysTheCurrentRow)
{
    storeSongs(30);
    ASSERT_NE(show(), nullptr);
    QQuickItem* field = screen->item(QStringLiteral("songsSearchField"));
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    bool reached = false;
    for (int press = 0; press < 12 && !reached; ++press) {
        screen->pressKey(Qt::Key_Tab);
        reached = view()->hasActiveFocus();
    }
    ASSERT_TRUE(reached);
    screen->pressKey(Qt::Key_Down);
    screen->pressKey(Qt::Key_Down);
    screen->pressKey(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return played.size() == 1; }));
    ASSERT_NE(played.first().currentSong(), nullptr);
    EXPECT_EQ(played.first().currentSong()->title, QStringLiteral("Song 00003"));
}

TEST_F(SongListKeysTest, TheMenuKeyOpensTheCurrentRowsMenu)
{
    storeSongs(30);
    ASSERT_NE(show(), nullptr);
    focusList();
    screen->pressKey(Qt::Key_Down);
    screen->pressKey(Qt::Key_Menu);
    screen->grab();
    EXPECT_NE(screen->item(QStringLiteral("songMenuEntry"), QStringLiteral("Play Next")), nullptr);
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(SongListKeysTest, ANewFilterAfterScrollingShowsTheFirstResultsAtTheTop)
{
    test::ScopedFakeClock clock;
    storeSongs(300);
    SongListPageBase* list = show();
    ASSERT_NE(list, nullptr);
    QMetaObject::invokeMethod(view(), "positionViewAtIndex", Q_ARG(int, 250), Q_ARG(int, 0));
    ASSERT_TRUE(test::waitUntil([&] {
        screen->grab();
        return shownRow(250) != nullptr;
    }));
    ASSERT_GT(topRow(), 200);

    QQuickItem* field = screen->item(QStringLiteral("songsSearchField"));
    field->forceActiveFocus();
    screen->type(QStringLiteral("Song 001"));
    // Past the field's quiet time.
    clock->advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(test::waitUntil([&] {
        screen->grab();
        return list->rowCount() == 100 && !list->listLoading();
    })) << list->rowCount() << " " << field->property("text").toString().toStdString() << " "
         << list->source().keyword.toStdString();
    screen->grab();
    EXPECT_EQ(topRow(), 0);
    ASSERT_NE(shownRow(0), nullptr);
    EXPECT_EQ(shownRow(0)->property("title").toString(), QStringLiteral("Song 00100"));
}

// What a screen reader finds among the rows after paging, jumping to the end
// and filtering: only rows of the results, though rows of the earlier list
// were current or drawn on the way.
TEST_F(SongListKeysTest, AFilterLeavesNoRowOfTheEarlierListForAScreenReader)
{
    test::ScopedFakeClock clock;
    storeSongs(3000);
    SongListPageBase* list = show();
    ASSERT_NE(list, nullptr);
    focusList();
    screen->pressKey(Qt::Key_PageDown);
    screen->grab();
    screen->pressKey(Qt::Key_End);
    ASSERT_TRUE(test::waitUntil([&] {
        screen->grab();
        return shownRow(2999) != nullptr;
    }));
    QQuickItem* field = screen->item(QStringLiteral("songsSearchField"));
    field->forceActiveFocus();
    const QString query = QStringLiteral("Song 01");
    screen->type(query);
    clock->advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(test::waitUntil([&] {
        screen->grab();
        return list->rowCount() == 1000 && !list->listLoading() && shownRow(0) != nullptr;
    }));
    screen->grab();

    QAccessibleInterface* listIface = QAccessible::queryAccessibleInterface(view());
    ASSERT_NE(listIface, nullptr);
    const QRect shown = listIface->rect();
    QStringList readable;
    for (int i = 0; i < listIface->childCount(); ++i) {
        QAccessibleInterface* row = listIface->child(i);
        if (row && row->role() == QAccessible::ListItem && !row->state().invisible && row->rect().intersects(shown))
            readable << row->text(QAccessible::Name);
    }
    ASSERT_FALSE(readable.isEmpty());
    for (const QString& name : readable)
        EXPECT_TRUE(name.startsWith(query)) << readable.join(u',').toStdString();
}

} // namespace
