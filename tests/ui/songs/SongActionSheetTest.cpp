/*
 * Tests the model behind the song action sheet against a fake Subsonic server: which cells it
 * offers for a song's state, how it follows library events, and how favorites, ratings and cell
 * taps reach the server, the router or the opener's signals. The fixture owns the player, the
 * window and the actions, and each test opens a sheet over one song. Most tests run the model's
 * tasks to their end and then compare the sheet with the server; the last one loads the QML sheet
 * and clicks a cell.
 */
#include "ui/songs/SongActionSheetModel.h"
#include "core/settings/SettingsSections.h"

#include "core/bus/AppEventBus.h"
#include "core/shell/SharedUiState.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"
#include "ui/widgets/songlist/SongActions.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "QmlScreen.h"

#include <QSignalSpy>

using namespace vantelo;

namespace {

// Both songs share one album and artist. The ids "s1" and "s2" are the ones the tests pass to
// storedSong, so a rating or star sent from a sheet lands on a song the server knows.
test::FakeSubsonicLibrary twoSongs()
{
    test::FakeSubsonicLibrary library;
    library.addArtist(QStringLiteral("ar1"), QStringLiteral("Artist"));
    library.addAlbum(QStringLiteral("al1"), QStringLiteral("Album"), QStringLiteral("ar1"));
    library.addSong(QStringLiteral("s1"), QStringLiteral("Song 1"), QStringLiteral("al1"));
    library.addSong(QStringLiteral("s2"), QStringLiteral("Song 2"), QStringLiteral("al1"));
    return library;
}

// Reduces the cell maps to their keys in list order, so one comparison checks which cells exist
// and how they are arranged. A cell without a key would show up as an empty string.
QStringList keysOf(const QVariantList& cells)
{
    QStringList keys;
    for (const QVariant& cell : cells)
        keys << cell.toMap().value(QStringLiteral("key")).toString();
    return keys;
}

// The sheet over the loopback Subsonic fake, acting through the window's dialogs.
class SongActionSheetTest : public test::LibraryOpsFixture {
protected:
    SongActionSheetTest() : LibraryOpsFixture(twoSongs()) {}
    // Takes its own copy of the song, so later edits to the test's copy can't reach the sheet;
    // changes have to come through the bus or the sheet's own actions.
    std::unique_ptr<SongActionSheetModel> open(SongEntity song, bool showRemove = false)
    {
        return std::make_unique<SongActionSheetModel>(actions, std::move(song), showRemove);
    }

    // Declaration order matters from here on: the player takes the event stream and shared state,
    // and the actions take the player plus the screen's dialogs and router. C++ builds members top
    // down and destroys them bottom up, so each one outlives its users.
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, sections};
    test::QmlScreen screen{bus};
    SongActions actions{{registry, database, player, *screen.pageShell().songListDialogs(), screen.router()}};
};

} // namespace

TEST(SleepTimerRemainingText, HoursAndMinutesTwoDigitsEach)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(10, 0));
    // Seconds are cut off, not rounded: 7 min 59 s still reads "00:07". 65 minutes carry over into
    // the hour as "01:05", and a missing stop time gives an empty text.
    const struct {
        std::optional<QDateTime> stopAt;
        QString text;
    } cases[] = {
        {std::nullopt, QString()},
        {now.addSecs(7 * 60), QStringLiteral("00:07")},
        {now.addSecs(7 * 60 + 59), QStringLiteral("00:07")},
        {now.addSecs(65 * 60), QStringLiteral("01:05")},
        {now.addSecs(12 * 3600), QStringLiteral("12:00")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sleepTimerRemainingText(c.stopAt, now), c.text) << c.text.toStdString();
}

TEST_F(SongActionSheetTest, CellsFollowTheSongAndTheOpener)
{
    SongEntity fresh = storedSong(QStringLiteral("s1"), QStringLiteral("Song 1"));
    SongEntity played = fresh;
    played.playCount = 1;
    SongEntity downloaded = fresh;
    downloaded.localSong = LocalSong();
    downloaded.localSong->rowId = fresh.rowId;
    downloaded.localSong->cachedFilePath = QStringLiteral("/cache/s1.mp3");
    // One property changes the list at a time. A play count of 1 drops "played", a cached file
    // path drops "download", and showRemove puts "remove" right after "add". "deleteFile" stays in
    // every case, with or without a local file, and the info cells don't change.
    const struct {
        const char* name;
        SongEntity song;
        bool showRemove;
        QStringList keys;
    } cases[] = {
        {"fresh", fresh, false, {"playNext", "played", "add", "download", "deleteFile", "timer", "speed"}},
        {"played once", played, false, {"playNext", "add", "download", "deleteFile", "timer", "speed"}},
        {"downloaded", downloaded, false, {"playNext", "played", "add", "deleteFile", "timer", "speed"}},
        {"removable", played, true, {"playNext", "add", "remove", "download", "deleteFile", "timer", "speed"}},
    };
    for (const auto& c : cases) {
        auto sheet = open(c.song, c.showRemove);
        EXPECT_EQ(keysOf(sheet->actionCells()), c.keys) << c.name;
        EXPECT_EQ(keysOf(sheet->infoCells()), (QStringList{"artist", "album", "info"})) << c.name;
    }
    auto sheet = open(fresh);
    EXPECT_TRUE(sheet->showStars());
    EXPECT_FALSE(sheet->halfStars());
    // Position 5 follows from the fresh list above: playNext 0, played 1, add 2, download 3,
    // deleteFile 4, timer 5.
    EXPECT_EQ(sheet->actionCells().at(5).toMap().value("label").toString(), QStringLiteral("Timer"));
}

TEST_F(SongActionSheetTest, FollowsLibraryUpdatesOfItsSongOnly)
{
    SongEntity song = storedSong(QStringLiteral("s1"), QStringLiteral("Song 1"));
    auto sheet = open(song);
    Song other = storedSong(QStringLiteral("s2"), QStringLiteral("Song 2"));
    other.playCount = 3;
    Song same = song;
    same.playCount = 2;
    same.title = QStringLiteral("Song 1 (live)");
    // This event names just "s2", so the sheet for "s1" must keep its title. The next one lists
    // "s1" second, so the sheet has to search the whole list instead of taking its first song.
    bus.publishEvent(LibraryItemsUpdatedEvent{QList<Song>{other}, std::nullopt, std::nullopt});
    test::drainEvents();
    EXPECT_EQ(sheet->title(), QStringLiteral("Song 1"));
    bus.publishEvent(LibraryItemsUpdatedEvent{QList<Song>{other, same}, std::nullopt, std::nullopt});
    test::drainEvents();
    EXPECT_EQ(sheet->title(), QStringLiteral("Song 1 (live)"));
    // The update also raised the play count to 2, so the cells must be worked out again from the
    // new song and not just the title.
    EXPECT_FALSE(keysOf(sheet->actionCells()).contains(QStringLiteral("played")));
}

TEST_F(SongActionSheetTest, TheHeartTurnsRedOnceTheServerStarsTheSong)
{
    const SongEntity song = storedSong(QStringLiteral("s2"), QStringLiteral("Song 2"));
    store({song});
    auto sheet = open(song);
    ASSERT_FALSE(sheet->starred());
    sheet->toggleFavorite();
    // toggleFavorite hands back no task to await, so the test polls until the star shows.
    ASSERT_TRUE(test::waitUntil([&] { return sheet->starred(); }));
    EXPECT_TRUE(server.library().song(QStringLiteral("s2"))->starred.has_value());
}

TEST_F(SongActionSheetTest, ARatingIsKeptOrRolledBack)
{
    auto sheet = open(storedSong(QStringLiteral("s1"), QStringLiteral("Song 1")));
    // An accepted rating of 4 sets the value that the refused one below has to fall back to.
    test::awaitTask(sheet->rateSongFromSheetTask(4));
    EXPECT_EQ(server.library().song(QStringLiteral("s1"))->userRating, 4);
    EXPECT_EQ(sheet->stars(), 4);
    EXPECT_FALSE(sheet->busy());

    // Replaced only now, so the first rating still reached the real fake. The reply is well-formed
    // JSON with a failed status, which means the refusal has to be read from the body.
    server.overrideMethod(QStringLiteral("setRating"), [](const test::RecordedRequest&) {
        return test::FakeReply::json(R"({"subsonic-response":{"status":"failed","error":{"code":0,"message":"no"}}})");
    });
    // Created after the first rating, so it counts the changes of the refused one alone.
    QSignalSpy busy(sheet.get(), &SongActionSheetModel::busyChanged);
    test::awaitTask(sheet->rateSongFromSheetTask(2));
    EXPECT_EQ(sheet->stars(), 4);
    EXPECT_EQ(busy.count(), 2);  // on while the server is asked, off after
    EXPECT_EQ(server.library().song(QStringLiteral("s1"))->userRating, 4);
}

TEST_F(SongActionSheetTest, CellsActOrAskTheOpener)
{
    auto sheet = open(storedSong(QStringLiteral("s1"), QStringLiteral("Song 1")), true);
    QSignalSpy closed(sheet.get(), &SongActionSheetModel::closeWanted);
    QSignalSpy timer(sheet.get(), &SongActionSheetModel::timerWanted);
    QSignalSpy artist(sheet.get(), &SongActionSheetModel::artistWanted);
    test::awaitTask(sheet->activateTask(QStringLiteral("remove")));
    ASSERT_EQ(closed.count(), 1);
    // The sheet doesn't remove the song itself: it closes with the name of the action, and the
    // opener is left to carry it out.
    EXPECT_EQ(closed.first().value(0).toString(), QStringLiteral("removeFromSongList"));
    test::awaitTask(sheet->activateTask(QStringLiteral("timer")));
    EXPECT_EQ(timer.count(), 1);
    test::awaitTask(sheet->activateTask(QStringLiteral("artist")));
    ASSERT_EQ(artist.count(), 1);
    EXPECT_EQ(artist.first().value(0).toString(), QStringLiteral("s1"));
    // "remove" gave the first close, so "timer" and "artist" together add just one: asking for the
    // timer leaves the sheet open.
    EXPECT_EQ(closed.count(), 2);  // the sheet closes before the artist opens
    // Unlike "artist", which goes out as a signal with the song id, "info" navigates through the
    // router directly.
    test::awaitTask(sheet->activateTask(QStringLiteral("info")));
    EXPECT_EQ(screen.router().currentLocation(), QStringLiteral("/song_info?id=s1"));
}

TEST_F(SongActionSheetTest, ShowsOnScreen)
{
    auto sheet = open(storedSong(QStringLiteral("s1"), QStringLiteral("Song 1")), true);
    // QML gets a plain pointer; the sheet stays owned by the test.
    ASSERT_TRUE(screen.load(QStringLiteral("ui/songs/SongActionSheet.qml"),
                            {{QStringLiteral("model"), QVariant::fromValue<QObject*>(sheet.get())}}))
        << screen.errors().toStdString();
    screen.grab();
    EXPECT_EQ(screen.texts(QStringLiteral("songSheetTitle")), QStringList{"Song 1"});
    QStringList labels;
    for (QQuickItem* cell : screen.items(QStringLiteral("songSheetCell")))
        labels << cell->property("text").toString();
    // The screen shows the action cells first and the info cells after them: eight actions for an
    // unplayed, removable song without a local file, then the three info cells.
    EXPECT_EQ(labels, (QStringList{"Play Next", "Played", "Add", "Remove", "Download", "Delete File", "Timer", "Speed",
                                   "Artist", "Album", "Info"}));
    // Attached just before the click, so the single close counted below comes from the "Remove"
    // cell.
    QSignalSpy closed(sheet.get(), &SongActionSheetModel::closeWanted);
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("songSheetCell"), QStringLiteral("Remove"))));
    test::drainEvents();
    EXPECT_EQ(closed.count(), 1);
}
