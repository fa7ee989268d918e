/*
 * Keeps two lists of suggestions in step with the song the player is on, and plays or queues a
 * suggestion on request. A change of track adds a load event; the load asks the server for similar
 * songs, then for songs of the same artist, and passes both on in an update event, which becomes
 * the loaded state. Afterwards the load may roam, putting one similar song into the queue. The
 * track can change during each await, so the loaders check their own copy of it against the player
 * before they return songs.
 */
#include "library/home/SuggestionBloc.h"

#include "core/async/StartLogged.h"
#include "core/bus/AppEventBus.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "library/lists/ListRequests.h"
#include "model/events/AppEvents.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/PlayerController.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"

#include <QRandomGenerator>
#include <algorithm>

namespace vantelo {

namespace {

constexpr int kSimilarSongCount = 20;
constexpr int kHotSongCount = 30;
// Compared with the queue's id in roamingWanted, so a queue with another id never roams.
const QString kStarredQueueId = QStringLiteral("starred_music");

std::optional<RowKey> idOf(const std::optional<QueueSong>& song)
{
    return song ? std::optional<RowKey>(song->rowId) : std::nullopt;
}

// The first song of a shuffled copy of `songs` that the queue does not hold.
std::optional<SongEntity> firstSongNotInQueue(QList<SongEntity> songs, const QList<QueueSong>& queued)
{
    std::shuffle(songs.begin(), songs.end(), *QRandomGenerator::global());
    for (const SongEntity& song : songs)
        if (queuedPosition(queued, RowKey(song.rowId)) < 0)
            return song;
    // Reached for an empty list as well as when the queue holds every song; roam counts both as a
    // step not taken.
    return std::nullopt;
}

} // namespace

QString LoadSuggestionEvent::toString() const
{
    return QStringLiteral("LoadSuggestionEvent (tryRoaming: ") + printed(tryRoaming) + QLatin1Char(')');
}

QString UpdateSuggestionEvent::toString() const
{
    // The counts only: the songs themselves would fill the log.
    return QStringLiteral("UpdateSuggestionEvent(hotSongs: ") + QString::number(hotSongs.size())
        + QStringLiteral(", similarSongs: ") + QString::number(similarSongs.size()) + QLatin1Char(')');
}

// An empty `roll` is replaced by Qt's global generator, whose doubles also lie in [0, 1). Passing
// a fixed roll makes roaming predictable.
SuggestionBloc::SuggestionBloc(const ServerRegistry& servers, LibraryDatabase& database, PlayerController& player,
                               const PlayerEventStream& playerEvents, AppEventBus& bus, Roll roll, QObject* parent)
    : Bloc(QStringLiteral("SuggestionBloc: "), SuggestionState{}, parent), m_servers(servers), m_database(database),
      m_player(player), m_roll(roll ? std::move(roll) : Roll([] { return QRandomGenerator::global()->generateDouble(); }))
{
    on<LoadSuggestionEvent>([this](const LoadSuggestionEvent& event) { return onLoad(event); });
    on<UpdateSuggestionEvent>([this](const UpdateSuggestionEvent& event) {
        emitState(SuggestionState{SuggestionPhase::loaded, event.hotSongs, event.similarSongs});
    });

    audioInfoEvents(playerEvents).listen(this, [this](const std::optional<QueueSong>& song) {
        // Repeated events for the same row start no second load; two empty songs count as equal
        // too.
        if (idOf(song) == idOf(m_currentTrack))
            return;
        m_currentTrack = song;
        // The event takes the flag's value before the reset below, so one skip allows roaming for
        // one change of track.
        add(LoadSuggestionEvent{m_roamOnNextLoad});
        m_roamOnNextLoad = false;
    });
    // Only remembers the skip. It has to arrive before the change of track it belongs to, or that
    // change loads without roaming.
    skipNextEventsOf(m_player.events()).listen(this, [this](bool) { m_roamOnNextLoad = true; });
    bus.eventsOfType<LibraryItemsUpdatedEvent>().listen(this, [this](const LibraryItemsUpdatedEvent& event) {
        if (event.songs)
            replaceUpdatedSongs(*event.songs);
    });

    // A song already current at construction gets its load here, with roaming allowed. Storing it
    // first makes a later event for the same row a repeat.
    if (const QueueSong* current = m_player.currentSong()) {
        m_currentTrack = *current;
        add(LoadSuggestionEvent{true});
    }
}

void SuggestionBloc::playNow(const SongEntity& song)
{
    startLogged(guarded(playSongNow(m_player, m_database, song)), "playSongNow");
}

void SuggestionBloc::queueNext(const SongEntity& song)
{
    startLogged(guarded(insertLocalFileIntoQueue(m_player, m_database, song)), "insertLocalFileIntoQueue");
}

// Asks the player itself rather than m_currentTrack, so the answer is right even before the event
// for a new track has come in.
bool SuggestionBloc::stillPlaying(const RowKey& rowId) const
{
    const QueueSong* now = m_player.currentSong();
    return now && now->rowId == rowId;
}

QCoro::Task<> SuggestionBloc::onLoad(LoadSuggestionEvent event)
{
    if (!m_currentTrack) {
        emitState(SuggestionState{});
        co_return;
    }
    // Starting from a copy of the state keeps the previous lists in place while the new ones load.
    SuggestionState loading = state();
    loading.phase = SuggestionPhase::loading;
    emitState(std::move(loading));

    // A copy, because m_currentTrack may be replaced while the loaders below are suspended.
    const QueueSong track = *m_currentTrack;
    QList<SongEntity> similar = co_await loadSimilarSongs(track);
    QList<SongEntity> hot = co_await loadHotSongs(track);
    // Nothing found for the song still playing ends the load too, or its
    // screens would wait for suggestions forever.
    if (!similar.isEmpty() || !hot.isEmpty() || stillPlaying(track.rowId))
        add(UpdateSuggestionEvent{hot, similar});
    // Roaming comes after the update is queued, so the lists don't wait for the insertion. The
    // update holds its own copy of `similar`, which may therefore be moved.
    if (roamingWanted(event))
        co_await roam(std::move(similar));
}

QCoro::Task<QList<SongEntity>> SuggestionBloc::loadSimilarSongs(QueueSong track)
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return QList<SongEntity>{};
    QList<Song> answer;
    try {
        answer = co_await guarded(client->getSimilarSongs(track.itemId.text(), kSimilarSongCount));
    } catch (const OwnerGone&) {
        // Passed on ahead of the catch-all, which would log it as a server error and let the
        // coroutine go on using members.
        throw;
    } catch (...) {
        // A failed request leaves `answer` empty, so it ends below like a server that found
        // nothing.
        logError(QStringLiteral("getSimilarSongs error: ") + errorText(std::current_exception()));
    }
    // An answer for a song no longer playing is dropped.
    if (answer.isEmpty() || !stillPlaying(track.rowId))
        co_return QList<SongEntity>{};
    QList<SongEntity> songs;
    songs.reserve(answer.size());
    for (const Song& song : answer)
        songs.append(buildSongFromRecord(song));
    // The songs are saved first and the stored rows returned, so the suggestions carry what the
    // database made of them.
    SongQueries queries(m_database);
    QList<SongEntity> stored = co_await guarded(queries.saveSongs(songs));
    co_return stored;
}

QCoro::Task<QList<SongEntity>> SuggestionBloc::loadHotSongs(QueueSong track)
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return QList<SongEntity>{};
    SongsRequest request;
    request.count = kHotSongCount;
    request.filters = {ListFilter{FilterType::artist, track.artistIds}};
    request.sorts = {SortType::ratingDesc};
    PagedResult<SongEntity> found = co_await guarded(songsExt(*client, m_database, std::move(request)));
    if (!stillPlaying(track.rowId))
        co_return QList<SongEntity>{};
    co_return std::move(found.items);
}

bool SuggestionBloc::roamingWanted(const LoadSuggestionEvent& event) const
{
    // Read after the loads, so the queue and its play mode count as they are now, not as they were
    // at the skip.
    const PlayQueue* queue = m_player.queue();
    return event.tryRoaming && m_player.settings().other.get().musicRoamingMode && queue
        && queue->playMode == PlayMode::shuffle
        && queue->id == kStarredQueueId;
}

QCoro::Task<> SuggestionBloc::roam(QList<SongEntity> similarSongs)
{
    // The chance is 0.2 per missed step: the first try has 0.0 and can't succeed, the second has
    // 0.2, and after five misses it is 1.0, which each roll below 1 meets.
    const bool taken = m_roll() < std::clamp(roamingChance(), 0.0, 1.0);
    const std::optional<SongEntity> candidate = firstSongNotInQueue(std::move(similarSongs), m_player.playQueueSongs());
    if (!taken || !candidate) {
        m_roamingSteps = std::min(m_roamingSteps + 1, kRoamingMaxSteps);
        co_return;
    }
    // Reset before the await, so a step that runs during the insertion already starts from 0.0.
    m_roamingSteps = 0;
    co_await guarded(insertLocalFileIntoQueue(m_player, m_database, *candidate, true));
    logDebug(QStringLiteral("SuggestionBloc: 音乐漫游: ") + candidate->title);
}

void SuggestionBloc::replaceUpdatedSongs(const QList<Song>& updated)
{
    bool replaced = false;
    // Works on a copy of the list and returns it, since the published state changes only through
    // an event.
    auto replaceIn = [&](QList<SongEntity> songs) {
        for (SongEntity& song : songs) {
            for (const Song& fresh : updated) {
                SongEntity entity = buildSongModel(fresh);
                if (entity.rowId != song.rowId)
                    continue;
                // The fresh entity is built from the server's record, so the local file already
                // known for the row is carried over.
                entity.localSong = song.localSong;
                song = std::move(entity);
                replaced = true;
                break;
            }
        }
        return songs;
    };
    UpdateSuggestionEvent next{replaceIn(state().hotSongs), replaceIn(state().similarSongs)};
    // Without a match no event is added, and the screens get no needless new state.
    if (replaced)
        add(std::move(next));
}

QCoro::Task<> insertLocalFileIntoQueue(PlayerController& player, WeakRef<LibraryDatabase> database, SongEntity song,
                                       bool suggested)
{
    const PlayQueue* queue = player.queue();
    // With the current entry at 4 the song goes in at 5; without a current entry the position
    // counts as 0 and the song goes in at 1.
    const int position = queue && queue->currentIndex() ? *queue->currentIndex() : 0;
    if (!song.localSong) {
        SongQueries queries(database);
        const QList<SongEntity> single{song};
        const QList<SongEntity> withState = co_await queries.attachLocalStates(single);
        song = withState.first();
    }
    QueueSong queued = toQueueSong(song);
    queued.suggested = suggested;
    co_await player.insertSongIntoQueue(position + 1, std::move(queued));
}

QCoro::Task<> playSongNow(PlayerController& player, WeakRef<LibraryDatabase> database, SongEntity song)
{
    const bool inQueue = queuedPosition(player.playQueueSongs(), RowKey(song.rowId)) >= 0;
    // Taken before `song` is moved away below, as the id is still needed to start playback.
    const RowKey rowId(song.rowId);
    if (!inQueue)
        co_await insertLocalFileIntoQueue(player, database, std::move(song));
    co_await player.playSongInQueue(rowId);
    // Looked up only after the switch to the song; without a backend the song is current but play
    // is not called.
    if (PlayerBackend* backend = player.playerForType())
        co_await backend->play();
}

} // namespace vantelo
