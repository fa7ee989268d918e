#pragma once

#include "core/bloc/Bloc.h"
#include "core/platform/NetworkInformation.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/TransformSettings.h"
#include "model/outcome/Outcome.h"
#include "model/records/Song.h"
#include "playback/events/PlaybackEnums.h"
#include "playback/queue/SongListPageInfo.h"

#include <QCoroTask>
#include <functional>

namespace vantelo {

class LibraryDatabase;
class PlayerController;

struct PlayServicePlayEvent {
    QList<SongEntity> songs;
    SongListPageInfo pageInfo;
    PlayMode playMode = PlayMode::all;
    int index = 0; // the chosen song's position in `songs`
    // "PlayServicePlayEvent { playMode: PlayMode.all, index: 3 }"
    QString toString() const;
};
struct PlayServiceQueueChangeEvent {
    PlayMode playMode = PlayMode::all;
    QString toString() const;
};
using PlayServiceEvent = std::variant<PlayServicePlayEvent, PlayServiceQueueChangeEvent>;

struct PlayServiceInitial {
    bool playing = false;
    PlayMode playMode = PlayMode::all;
    QString toString() const;
    bool operator==(const PlayServiceInitial&) const = default;
};
struct PlayServiceQueueChanged {
    bool playing = false;
    PlayMode playMode = PlayMode::all;
    QString toString() const;
    bool operator==(const PlayServiceQueueChanged&) const = default;
};
using PlayServiceState = std::variant<PlayServiceInitial, PlayServiceQueueChanged>;

// Turns a request to play a list from a chosen song into a new play queue in
// the player, and mirrors the play mode of the current queue. The queue is
// built under `busy` (the application's loading overlay); what the play ends
// with is published as an OutcomeEvent.
class PlayServiceBloc : public Bloc<PlayServiceEvent, PlayServiceState> {
    Q_OBJECT
public:
    // Asked before streaming on a mobile network while "allowMobileStream"
    // is off; true to go on.
    using MobileNetworkPrompt = std::function<QCoro::Task<bool>()>;

    PlayServiceBloc(PlayerController& controller, LibraryDatabase& database, MobileNetworkPrompt confirmMobileNetwork,
                    BusyScope busy, QObject* parent = nullptr);

private:
    QCoro::Task<> onPlay(PlayServicePlayEvent event);

    PlayerController& m_controller;
    LibraryDatabase& m_database;
    MobileNetworkPrompt m_confirmMobileNetwork;
    BusyScope m_busy;
};

// Whether playback may stream now over `network`: asks `confirm` on a mobile
// network while "allowMobileStream" is off.
QCoro::Task<bool> mobileStreamingAllowed(SectionHolder<TransformSettings>& transform, ConnectivityResult network,
                                         const std::function<QCoro::Task<bool>()>& confirm);

} // namespace vantelo
