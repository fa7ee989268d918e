#pragma once

#include "core/async/WeakRef.h"
#include "core/bloc/Bloc.h"
#include "model/records/Song.h"
#include "playback/queue/QueueSong.h"
#include "store/db/LibraryDatabase.h"

#include <QList>
#include <functional>
#include <optional>
#include <variant>

namespace vantelo {

class AppEventBus;
class PlayerController;
class PlayerEventStream;
class ServerRegistry;

struct LoadSuggestionEvent {
    bool tryRoaming = false;
    QString toString() const;
};

struct UpdateSuggestionEvent {
    QList<SongEntity> hotSongs;
    QList<SongEntity> similarSongs;
    QString toString() const;
};

using SuggestionEvent = std::variant<LoadSuggestionEvent, UpdateSuggestionEvent>;

enum class SuggestionPhase { initial, loading, loaded };

// The suggestions for the song playing: the best rated songs of its artist
// and the songs the server finds similar.
struct SuggestionState {
    SuggestionPhase phase = SuggestionPhase::initial;
    QList<SongEntity> hotSongs;
    QList<SongEntity> similarSongs;

    bool loading() const { return phase == SuggestionPhase::loading; }
    bool operator==(const SuggestionState&) const = default;
};

// Follows the song playing and loads its suggestions; a load whose song is no
// longer playing when an answer comes keeps that answer out of the state.
// Also roams: while the favourites ("starred_music") play shuffled and the
// user skips, a similar song not yet queued is now and then put right after
// the current one, more likely each time the chance was not taken.
// Every collaborator outlives the holder.
class SuggestionBloc : public Bloc<SuggestionEvent, SuggestionState> {
    Q_OBJECT
public:
    // Draws a number in [0, 1).
    using Roll = std::function<double()>;

    SuggestionBloc(const ServerRegistry& servers, LibraryDatabase& database, PlayerController& player,
                   const PlayerEventStream& playerEvents, AppEventBus& bus, Roll roll = {},
                   QObject* parent = nullptr);

    // playSongNow with the holder's player.
    void playNow(const SongEntity& song);
    // insertLocalFileIntoQueue with the holder's player: the song plays next.
    void queueNext(const SongEntity& song);

    // The chance the next roaming step takes, 0.0 to 1.0.
    double roamingChance() const { return m_roamingSteps * kRoamingStep; }

private:
    static constexpr double kRoamingStep = 0.2;
    static constexpr int kRoamingMaxSteps = 5;

    QCoro::Task<> onLoad(LoadSuggestionEvent event);
    QCoro::Task<QList<SongEntity>> loadSimilarSongs(QueueSong track);
    QCoro::Task<QList<SongEntity>> loadHotSongs(QueueSong track);
    QCoro::Task<> roam(QList<SongEntity> similarSongs);
    bool roamingWanted(const LoadSuggestionEvent& event) const;
    bool stillPlaying(const RowKey& rowId) const;
    void replaceUpdatedSongs(const QList<Song>& updated);

    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    PlayerController& m_player;
    Roll m_roll;
    std::optional<QueueSong> m_currentTrack;
    bool m_roamOnNextLoad = false;
    // Whole steps of kRoamingStep, so the chance reaches exactly 1.0.
    int m_roamingSteps = 0;
};

// Puts `song` right after the current entry of the queue, giving it a stored
// local state first when it has none.
QCoro::Task<> insertLocalFileIntoQueue(PlayerController& player, WeakRef<LibraryDatabase> database, SongEntity song,
                                       bool suggested = false);

// Plays `song` at once: queued after the current entry unless the queue has it.
QCoro::Task<> playSongNow(PlayerController& player, WeakRef<LibraryDatabase> database, SongEntity song);

} // namespace vantelo
