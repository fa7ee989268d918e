#pragma once

#include "model/records/RowId.h"

#include <QString>
#include <chrono>

namespace vantelo {

// How far a song was heard: the payload of the player's trackCompleted event
// (at the end of a song) and of its songLeft event (a skip to the next or the
// previous song); the play-status reporter counts it.
struct PlayReportEvent {
    QString serverId;
    ItemId itemId;                         // the song's id on that server
    std::chrono::microseconds position{0}; // zero when unknown
    std::chrono::microseconds duration{0}; // zero when unknown
    bool completed = false;
};

} // namespace vantelo
