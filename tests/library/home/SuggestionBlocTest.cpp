/*
 * Drives a SuggestionBloc with a scripted player, a fake server and a fake clock, and checks the
 * song lists it shows for the current song. The bloc tests fill the queue first and create the
 * bloc afterwards, so its load at start already finds a song playing. Loads finish asynchronously,
 * so a test waits for a state before it compares values. Skips feed the roaming chance, which is
 * decided by a roll the test can supply. The last two tests need no bloc: one runs playSongNow on
 * the queue, the other compares printed event text.
 */
#include "library/home/SuggestionBloc.h"
#include "core/settings/SettingsSections.h"
#include "library/lists/ListRequests.h"

#include "core/bus/AppEventBus.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/SharedUiState.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"

#include "FakeClock.h"
#include "PlaybackSettings.h"
#include "ScriptedPlayerBackend.h"
#include "tests/library/support/SuggestionFixture.h"

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class SuggestionBlocTest : public test::SuggestionFixture {
protected:
    // A supplied roll replaces chance with a fixed number, so the roaming tests know beforehand
    // which attempts fail. The caller owns the bloc, which lets a loop end one and start the next
    // with a fresh roaming chance.
    std::unique_ptr<SuggestionBloc> makeBloc(SuggestionBloc::Roll roll = {})
    {
        return std::make_unique<SuggestionBloc>(registry, database, player, playerEvents, bus,
                                                std::move(roll));
    }
    // The loaded phase alone does not tell which song was loaded, since the state may still belong
    // to the song before. Asking for a similar song that the expected answer contains ties the
    // state to that answer.
    static bool loadedWith(const SuggestionBloc& bloc, const QString& similarId)
    {
        return bloc.state().phase == SuggestionPhase::loaded && idsOf(bloc.state().similarSongs).contains(similarId);
    }
};

TEST_F(SuggestionBlocTest, TheSongPlayingGetsItsArtistsBestAndTheServersSimilarSongs)
{
    play({QStringLiteral("s1")});
    auto bloc = makeBloc();
    ASSERT_TRUE(test::waitUntil([&] { return loadedWith(*bloc, QStringLiteral("s11")); }));
    const SuggestionState& state = bloc->state();
    EXPECT_EQ(state.similarSongs.size(), 10);
    EXPECT_EQ(state.hotSongs.size(), 10);
    EXPECT_EQ(state.hotSongs.first().id, QStringLiteral("s3"));
    for (const SongEntity& song : state.hotSongs)
        EXPECT_EQ(song.artistIds, QStringList{QStringLiteral("ar1")});
    // The request asks for 20 songs although the state shows 10, so the list is cut down after the
    // answer arrives.
    EXPECT_EQ(server.callsOf(QStringLiteral("getSimilarSongs")).first().params().queryItemValue(QStringLiteral("count")),
              QStringLiteral("20"));
}

TEST_F(SuggestionBlocTest, AnAnswerForASongNoLongerPlayingNeverShows)
{
    play({QStringLiteral("s1"), QStringLiteral("s11")});
    // Holding the replies back for 1000 ms of fake time keeps the request for s1 open while the
    // player moves on to s11. Without the delay the first answer could arrive before the skip and
    // be shown rightly.
    server.quirks().replyDelayMs.insert(QStringLiteral("getSimilarSongs"), 1000);
    auto bloc = makeBloc();
    bool earlierShown = false;
    QObject context;
    // The listener looks at each state it is given, so even a brief appearance of s11, a song
    // similar to s1, is remembered. A check of the final state alone would miss it.
    bloc->listen(&context, [&](const SuggestionState& s) {
        earlierShown |= idsOf(s.similarSongs).contains(QStringLiteral("s11"));
    });
    // The skip must come after the first request has reached the server, and the clock may move
    // once the second has too. Then both answers are under way and the outdated one has a real
    // chance to get in.
    ASSERT_TRUE(test::waitUntil([&] { return server.callsOf(QStringLiteral("getSimilarSongs")).size() == 1; }));
    test::awaitTask(player.skipToIndex(1));
    ASSERT_TRUE(test::waitUntil([&] { return server.callsOf(QStringLiteral("getSimilarSongs")).size() == 2; }));
    clock->advance(1000ms);
    ASSERT_TRUE(test::waitUntil([&] { return loadedWith(*bloc, QStringLiteral("s21")); }));
    // Events still waiting are handled before the check, so a late answer for s1 would be noticed
    // as well.
    test::drainEvents();
    EXPECT_FALSE(earlierShown);
    for (const SongEntity& song : bloc->state().hotSongs)
        EXPECT_EQ(song.artistIds, QStringList{QStringLiteral("ar2")});
}

TEST_F(SuggestionBlocTest, RoamingGrowsItsChanceBySkipsAndInsertsASimilarSongAtFull)
{
    sections.other.get().musicRoamingMode = true;
    QStringList favourites;
    for (int n = 1; n <= 10; ++n)
        favourites << QStringLiteral("s%1").arg(n);
    play(favourites, QStringLiteral("starred_music"), PlayMode::shuffle);
    // A roll of 0.99 fails against every chance up to 0.8 and succeeds at 1.0, which makes the
    // moment of insertion certain.
    auto bloc = makeBloc([] { return 0.99; });
    // The first load (at start) and every skip: 0.0 fails, then 0.2 ... 0.8;
    // at 1.0 a similar song goes in after the current one and the chance starts over.
    const double chances[] = {0.2, 0.4, 0.6, 0.8, 1.0, 0.0};
    for (double expected : chances) {
        // The first value results from the load at start, so it needs no skip. The other five
        // values take one skip each, and the fifth skip is the one that rolls at 1.0.
        if (expected != chances[0])
            test::awaitTask(player.skipNext());
        // Adding 1.0 to both sides is needed because qFuzzyCompare does not work when one value is
        // 0.0, as the last expected chance is.
        ASSERT_TRUE(test::waitUntil([&] { return qFuzzyCompare(1.0 + bloc->roamingChance(), 1.0 + expected); }))
            << expected << " got " << bloc->roamingChance();
    }
    ASSERT_TRUE(test::waitUntil([&] { return player.playQueueSongs().size() == 11; }));
    const PlayQueue& queue = *player.queue();
    // The queue is shuffled, so the next song to play is found by stepping one place in the play
    // order and mapping that place to an index in songs. The index after the current song's own
    // would give another song.
    const QueueSong& inserted = queue.songs().at(queue.effectiveIndices().at(*queue.currentIndex() + 1));
    EXPECT_TRUE(inserted.suggested);
    EXPECT_EQ(inserted.artistIds, QStringLiteral("ar2")) << "a similar song";
    // The inserted song must also have a local row in the database, not just a place in the queue.
    EXPECT_TRUE(test::awaitTask(SongQueries(database).queryLocalSongById(inserted.rowId.text())).has_value());
}

TEST_F(SuggestionBlocTest, RoamingNeedsShuffledFavouritesASkipAndTheSetting)
{
    struct Case {
        const char* name;
        const char* queueId;
        PlayMode mode;
        bool roamingOn;
        bool skip;
        double chanceAfter;
    };
    // The load at start lifts the chance from 0.0 to 0.2 when the queue qualifies, and a skip
    // lifts it again to 0.4. A jump to an index changes the song without counting as a skip, so it
    // stays at 0.2. The three remaining rows each break one condition and stay at 0.0.
    const Case cases[] = {
        {"shuffled favourites, skipped", "starred_music", PlayMode::shuffle, true, true, 0.4},
        {"own progress, no skip", "starred_music", PlayMode::shuffle, true, false, 0.2},
        {"favourites in order", "starred_music", PlayMode::all, true, true, 0.0},
        {"another list", "q", PlayMode::shuffle, true, true, 0.0},
        {"roaming off", "starred_music", PlayMode::shuffle, false, true, 0.0},
    };
    for (const Case& c : cases) {
        sections.other.get().musicRoamingMode = c.roamingOn;
        play({QStringLiteral("s1"), QStringLiteral("s2")}, QString::fromLatin1(c.queueId), c.mode);
        auto bloc = makeBloc([] { return 0.99; });
        ASSERT_TRUE(test::waitUntil([&] { return loadedWith(*bloc, QStringLiteral("s11")); })) << c.name;
        test::drainEvents();
        // The count is taken once the first load has settled, so a larger number later proves that
        // the song change caused a new request. Waiting for the end of loading alone could succeed
        // before the new load began.
        const int before = server.callsOf(QStringLiteral("getSimilarSongs")).size();
        if (c.skip)
            test::awaitTask(player.skipNext());
        else
            test::awaitTask(player.skipToIndex(1));
        ASSERT_TRUE(test::waitUntil([&] {
            return server.callsOf(QStringLiteral("getSimilarSongs")).size() > before && !bloc->state().loading();
        })) << c.name;
        test::drainEvents();
        EXPECT_DOUBLE_EQ(bloc->roamingChance(), c.chanceAfter) << c.name;
        // With a roll of 0.99 no attempt at 0.0 or 0.2 succeeds, so the queue keeps its two songs
        // in all rows.
        EXPECT_EQ(player.playQueueSongs().size(), 2) << c.name;
        clock->advance(600ms);
    }
}

// Without a server nothing is found: the load still ends, with two empty lists.
TEST_F(SuggestionBlocTest, NothingFoundEndsTheLoad)
{
    play({QStringLiteral("s1")});
    ServerRegistry noServer;
    SuggestionBloc bloc(noServer, database, player, playerEvents, bus);
    ASSERT_TRUE(test::waitUntil([&] { return bloc.state().phase == SuggestionPhase::loaded; }));
    EXPECT_TRUE(bloc.state().similarSongs.isEmpty());
    EXPECT_TRUE(bloc.state().hotSongs.isEmpty());
}

TEST_F(SuggestionBlocTest, ALibraryUpdateReplacesTheListedSong)
{
    play({QStringLiteral("s1")});
    auto bloc = makeBloc();
    ASSERT_TRUE(test::waitUntil([&] { return loadedWith(*bloc, QStringLiteral("s11")); }));
    // The copy is a plain Song, while the list holds SongEntity values that also carry localSong.
    // The update must therefore bring in the new rating and keep the local part already listed.
    Song changed = bloc->state().hotSongs.at(2);
    changed.rating = 4;
    LibraryItemsUpdatedEvent update;
    update.songs = QList<Song>{changed};
    bus.publishEvent(update);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().hotSongs.at(2).rating == 4; }));
    EXPECT_TRUE(bloc->state().hotSongs.at(2).localSong.has_value()) << "its local state is kept";
}

TEST_F(SuggestionBlocTest, PlaySongNowQueuesOnlyWhatTheQueueLacks)
{
    play({QStringLiteral("s1"), QStringLiteral("s2")});
    // Calls made while the queue was set up are dropped, so a play found below comes from
    // playSongNow.
    backend.calls.clear();
    test::awaitTask(playSongNow(player, database, stored(QStringLiteral("s15"))));
    // s15 is not queued yet, so it goes in directly after the current s1 and becomes current,
    // ahead of s2.
    EXPECT_EQ(queuedIds(), (QStringList{QStringLiteral("s1"), QStringLiteral("s15"), QStringLiteral("s2")}));
    EXPECT_EQ(player.currentSong()->itemId.text(), QStringLiteral("s15"));
    EXPECT_TRUE(backend.calls.contains(QStringLiteral("play")));

    test::awaitTask(playSongNow(player, database, stored(QStringLiteral("s2"))));
    // s2 is already queued, so the player moves to it and the queue stays at three songs instead
    // of gaining a second s2.
    EXPECT_EQ(queuedIds().size(), 3);
    EXPECT_EQ(player.currentSong()->itemId.text(), QStringLiteral("s2"));
}

TEST(SuggestionPrintedForms, EventsPrintAsLogged)
{
    // The comparison is exact down to the blank before the bracket, which the first form has and
    // the second does not.
    EXPECT_EQ(LoadSuggestionEvent{true}.toString(), QStringLiteral("LoadSuggestionEvent (tryRoaming: true)"));
    EXPECT_EQ(UpdateSuggestionEvent{}.toString(), QStringLiteral("UpdateSuggestionEvent(hotSongs: 0, similarSongs: 0)"));
}

} // namespace
