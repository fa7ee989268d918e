#pragma once

#include "core/async/WeakRef.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SectionHolder.h"
#include "playback/queue/PlayQueue.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {


// Builds the queue that plays `songs` from the song at `index` (the caller
// shows the loading overlay meanwhile): shuffled for a shuffle mode, long audio left out around a short chosen song when
// "excludeLongAudio" is on, one entry per server item and no missing song,
// every song with its "local_song" row (read in one query, the missing rows
// written in one batch). The queue starts at the chosen song and its id is
// the page's key. Nothing for an empty list or when no song is left.
QCoro::Task<std::optional<PlayQueue>> buildPlayQueue(WeakRef<LibraryDatabase> database,
                                                     SectionHolder<PlayerSettings>& player,
                                                     QList<SongEntity> songs, SongListPageInfo pageInfo,
                                                     PlayMode playMode, int index);

} // namespace vantelo
