#pragma once

#include "core/async/WeakRef.h"
#include "core/settings/PlayMode.h"
#include "model/outcome/Outcome.h"
#include "model/records/Song.h"
#include "playback/queue/SongListPageInfo.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <QList>
#include <functional>

namespace vantelo {

class PlayerController;

// A request to play songs, as a song list hands it over.
struct PlayRequest {
    QList<SongEntity> songs;
    int startIndex = 0;
    SongListPageInfo pageInfo;
    PlayMode playMode = PlayMode::all;
    // Whether the side that asked is already gone (a closed page); such a
    // request is dropped.
    std::function<bool()> isOriginClosed;
};

// The questions asked before playback starts: the mobile network
// confirmation, the audio and the notification permission; each yields true
// to go on.
struct PlayRequestPrompts {
    std::function<QCoro::Task<bool>()> confirmMobileNetworkPlayback;
    std::function<QCoro::Task<bool>()> requestAudioPermission;
    std::function<QCoro::Task<bool>()> requestNotificationPermission;
};

// The play request handler, in this order: drops a request whose origin is
// closed; on a mobile network without "allowMobileStream" asks the user;
// stops without the audio permission ("No Permission"); goes on without the
// notification permission; builds the queue with the play service's builder
// and hands a non-empty one to the player's `playQueue` (its one throttle,
// and "Connecting to the server" before the saved queue is restored).
// Answers the outcome ("No Permission", the player's) for the caller to show,
// which also shows the loading overlay while it waits.
QCoro::Task<Outcome> startPlayRequest(PlayerController& player, WeakRef<LibraryDatabase> database,
                                      PlayRequestPrompts prompts, PlayRequest request);

} // namespace vantelo
