#pragma once

#include "core/settings/SettingsSections.h"
#include "core/shell/SharedUiState.h"
#include "library/lists/ListRequests.h"
#include "playback/player/PlayerController.h"
#include "store/db/SongQueries.h"

#include "FakeClock.h"
#include "PlaybackSettings.h"
#include "ScriptedPlayerBackend.h"
#include "tests/library/support/LibraryOpsFixture.h"

namespace vantelo::test {

// What the suggestions are gathered from: three artists of ten songs each
// (s1-s10, s11-s20, s21-s30) stored from the Subsonic fake, s3 rated best;
// the server finds artist 2 similar to artist 1 and artist 3 similar to
// artist 2. The player plays through a scripted back end on the fake clock.
class SuggestionFixture : public LibraryOpsFixture {
protected:
    SuggestionFixture() : LibraryOpsFixture(FakeSubsonicLibrary::generated(3, 2, 5))
    {
        server.library().artist(QStringLiteral("ar1"))->similarArtistIds = {QStringLiteral("ar2")};
        server.library().artist(QStringLiteral("ar2"))->similarArtistIds = {QStringLiteral("ar3")};
        server.library().song(QStringLiteral("s3"))->userRating = 5;
    }
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        usePlaybackTestSettings(sections);
        setDirectMode(true);
        SongsRequest all;
        awaitTask(songsExt(client(), database, all));
        setDirectMode(false);
        player.registerBackend(&backend);
        awaitTask(player.initPlayers());
    }
    void TearDown() override
    {
        for (int round = 0; round < 3; ++round) {
            awaitTask(database.run([](QSqlDatabase&) {}));
            drainEvents();
        }
        LibraryOpsFixture::TearDown();
    }

    SongEntity stored(const QString& itemId)
    {
        return *awaitTask(SongQueries(database).querySongByServerItemId(serverId(), itemId));
    }
    void play(const QStringList& itemIds, const QString& queueId = QStringLiteral("q"), PlayMode mode = PlayMode::all)
    {
        using namespace std::chrono_literals;
        QList<QueueSong> songs;
        for (const QString& id : itemIds)
            songs << toQueueSong(stored(id));
        awaitTask(player.playQueue(PlayQueue(songs, 0, {}, queueId, mode)));
        clock->advance(600ms); // past the play throttle
    }
    QStringList queuedIds() const
    {
        QStringList ids;
        for (const QueueSong& song : player.playQueueSongs())
            ids << song.itemId.text();
        return ids;
    }

    ScopedFakeClock clock;
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, sections};
    ScriptedPlayerBackend backend{PlayerType::local};
};

} // namespace vantelo::test
