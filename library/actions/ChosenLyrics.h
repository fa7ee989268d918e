#pragma once

#include "model/outcome/Outcome.h"
#include "model/records/LyricsInfo.h"

#include <QCoroTask>
#include <functional>

namespace vantelo {

class NativeHttpClientHolder;
class PlayerController;

// Loads the full lyrics text of a candidate.
using LyricsLoader = std::function<QCoro::Task<QString>(LyricsInfo candidate)>;

// Applies the lyrics candidate the user picked for the current song: loads
// its full text, announces it on `player`'s event bus as the user's
// choice and, when the custom API settings name a confirmation address,
// confirms it to the user's lyrics service (outcome "Confirmation Failed"
// when the service does not accept it; the lyrics stay applied; the caller
// shows it). Nothing without a current song in `player`'s queue.
QCoro::Task<Outcome> applyChosenLyrics(NativeHttpClientHolder& http, const PlayerController& player,
                                       LyricsLoader loadLyrics, LyricsInfo candidate);

} // namespace vantelo
