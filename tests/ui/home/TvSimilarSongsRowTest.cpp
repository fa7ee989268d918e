/*
 * Tests the row of similar songs for the TV: that it takes no room or focus without songs, how the
 * arrow keys move its current index, and what becomes of that index when another list arrives.
 * feed puts a list into the suggestion holder, and the row's properties are then read back. show
 * has to come first in each test, because it finds the row and connects it to the holder.
 */
#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/SharedUiState.h"
#include "library/home/SuggestionBloc.h"
#include "playback/player/PlayerController.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQmlProperty>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The row over a suggestion holder without a server or a song playing, its
// similar songs fed as a load would feed them.
class TvSimilarSongsRowTest : public ::testing::Test {
protected:
    bool show()
    {
        const bool loaded = screen.loadData(
            "import QtQuick\nimport Vantelo\nItem { TvSimilarSongsRow { width: 600; focus: true } }");
        if (!loaded)
            return false;
        // Looked up only after a successful load. Until then row is null, so current must not be
        // called before show has returned true.
        row = screen.item(QStringLiteral("tvSimilarSongsRow"));
        QQmlProperty::write(row, QStringLiteral("suggestions"), QVariant::fromValue<QObject*>(&suggestions));
        test::drainEvents();
        return true;
    }
    void feed(const QStringList& ids)
    {
        QList<SongEntity> songs;
        for (const QString& id : ids) {
            Song song;
            song.serverType = QStringLiteral("navidrome");
            song.id = id;
            song.title = id.toUpper();
            songs.append(buildSongModel(song));
        }
        suggestions.add(UpdateSuggestionEvent{{}, songs});
        test::drainEvents();
    }
    int current() const { return row->property("currentIndex").toInt(); }
    void press(Qt::Key key, int times = 1)
    {
        // The keys are sent one by one and the loop is drained once at the end, so callers see the
        // index after the last press.
        for (int i = 0; i < times; ++i)
            screen.pressKey(key);
        test::drainEvents();
    }

    // Members are built in this order, and several take references to those above them, so the
    // order matters. The screen comes after the holder and is therefore destroyed before it.
    AppEventBus bus;
    ConnectivityState connectivity{bus};
    ServerRegistry servers;
    LibraryDatabase database;
    PlayerEventStream playerEvents;
    SharedUiState shared;
    SettingsSections settings;
    PlayerController player{playerEvents, database, bus, connectivity, shared, settings};
    SuggestionBloc suggestions{servers, database, player, playerEvents, bus};
    test::QmlScreen screen{bus, QSize(600, 300)};
    QQuickItem* row = nullptr;
};

TEST_F(TvSimilarSongsRowTest, NoSuggestionsShowNothingAndTakeNoFocus)
{
    ASSERT_TRUE(show()) << screen.errors().toStdString();
    // An empty row has no height and is skipped by the Tab key, so focus cannot get lost on
    // something that is not visible.
    EXPECT_EQ(row->height(), 0);
    EXPECT_FALSE(row->activeFocusOnTab());
    EXPECT_TRUE(screen.items(QStringLiteral("tvSimilarSong")).isEmpty());
}

TEST_F(TvSimilarSongsRowTest, ArrowsStopAtBothEndsAndANewListStartsOver)
{
    ASSERT_TRUE(show()) << screen.errors().toStdString();
    feed({"a", "b", "c"});
    row->forceActiveFocus();
    press(Qt::Key_Right, 5);
    EXPECT_EQ(current(), 2);
    press(Qt::Key_Left, 5);
    EXPECT_EQ(current(), 0);

    // Moves to index 1 before the new list arrives, since a return to 0 could not be seen from 0.
    press(Qt::Key_Right);
    feed({"b", "c", "d"});
    EXPECT_EQ(current(), 0) << "another first song";
    press(Qt::Key_Right);
    // Both lists begin with "b", so index 1 is kept, although the song there changes from "c" to
    // "x" and the list is shorter.
    feed({"b", "x"});
    EXPECT_EQ(current(), 1) << "the same first song keeps the place";
}

} // namespace
