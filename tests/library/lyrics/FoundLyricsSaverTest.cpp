/*
 * Publishes found lyrics on the app bus and checks that they reach the song's local state and that
 * the player reads its current song again. The saver, a member of the fixture, reacts to the event
 * and writes to the database. A test therefore stores its song first, publishes, lets the database
 * settle, and only then reads the lyrics back.
 */
#include "library/lyrics/FoundLyricsSaver.h"

#include "model/events/AppEvents.h"
#include "tests/playback/player/ScriptedPlayback.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

class FoundLyricsSaverTest : public ScriptedPlaybackFixture {
protected:
    // Gives an empty result both for a row without saved lyrics and for a row that does not exist.
    std::optional<QString> savedLyricsOf(const QString& rowId)
    {
        const std::optional<LocalSong> local = awaitTask(SongQueries(database).queryLocalSongById(rowId));
        return local ? local->savedLyrics : std::nullopt;
    }
    // The saver is built from the base fixture's bus, database and controller, which are made
    // before it and destroyed after it.
    FoundLyricsSaver saver{appBus, database, controller};
};

} // namespace

TEST_F(FoundLyricsSaverTest, FoundLyricsAreKeptUnlessTimedOnesWouldBeLost)
{
    const QString timed = QStringLiteral("[00:01.00]la");
    struct Case {
        const char* name;
        std::optional<QString> held; // the song's saved lyrics before
        bool overwrite;
        std::optional<QString> after;
    };
    // The found text has no time stamps, so without the overwrite flag it may replace plain words
    // but not timed lyrics.
    const Case cases[] = {
        {"none held: kept", std::nullopt, false, QStringLiteral("found")},
        {"plain text held: replaced", QStringLiteral("words"), false, QStringLiteral("found")},
        {"timed lyrics held: they stay", timed, false, timed},
        {"timed lyrics held, overwrite: replaced", timed, true, QStringLiteral("found")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new id for each case keeps lyrics saved by one case out of the next.
        SongEntity s = song(QStringLiteral("s%1").arg(++n), QStringLiteral("Song"));
        s.localSong->savedLyrics = c.held;
        awaitTask(SongQueries(database).saveSongsWithLocalState({s}));
        appBus.publishEvent(SongLyricsFoundEvent{RowKey(s.rowId), c.overwrite, QStringLiteral("found")});
        settleDatabase();
        EXPECT_EQ(savedLyricsOf(s.rowId), c.after);
    }
}

TEST_F(FoundLyricsSaverTest, OnlyTheCurrentSongIsReloadedAndAnUnknownSongIsLeftAlone)
{
    init();
    const QList<QueueSong> songs = storeSongs({"a", "b"});
    play(songs);
    // Work started by playing has to finish before the listener is added, or its own announcements
    // would be counted.
    settleDatabase();
    drainEvents();
    int announced = 0;
    // Declared after the counter, so it is destroyed first and the listener ends while the counter
    // still exists.
    QObject listening;
    audioInfoEventsOf(controller.events()).listen(&listening, [&announced](const std::optional<QueueSong>&) {
        ++announced;
    });

    appBus.publishEvent(SongLyricsFoundEvent{RowKey(songs[1].rowId), false, QStringLiteral("other")});
    settleDatabase();
    drainEvents();
    EXPECT_EQ(savedLyricsOf(songs[1].rowId.text()), QStringLiteral("other"));
    EXPECT_EQ(announced, 0) << "not the current song";

    appBus.publishEvent(SongLyricsFoundEvent{RowKey(songs[0].rowId), false, QStringLiteral("mine")});
    settleDatabase();
    drainEvents();
    // The reload may arrive after the database has settled, so the test waits for it and asks for
    // at least one announcement, not an exact number.
    EXPECT_TRUE(waitUntil([&announced] { return announced > 0; })) << "the current song is read again";
    EXPECT_EQ(savedLyricsOf(songs[0].rowId.text()), QStringLiteral("mine"));

    // Even with overwrite set, lyrics for an unknown row do not create one.
    appBus.publishEvent(SongLyricsFoundEvent{RowKey(QStringLiteral("no-such-row")), true, QStringLiteral("x")});
    settleDatabase();
    EXPECT_FALSE(savedLyricsOf(QStringLiteral("no-such-row")));
}
