#pragma once

#include "core/async/WeakRef.h"
#include "model/outcome/Outcome.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>

namespace vantelo {

class NativeHttpClientHolder;
class PlayerController;
class ServerRegistry;

// The lyric-offset panel's actions on the queue's current song. The panel
// clears its "offset changed" mark before calling; nothing happens without a
// current song.

// Copies the current song's lyrics (its saved lyrics, else the server's),
// every time tag shifted by `offsetMs`, to the clipboard (`copyToClipboard`).
// False, copying nothing, when the song has no lyrics.
QCoro::Task<bool> copyCurrentLyricsWithOffset(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                              const PlayerController& player, qint64 offsetMs);

// Keeps the user's offset for the current song. With a lyric-confirm address
// configured, the lyrics shifted by the offset are sent there first; when the
// service takes them they become the song's saved lyrics with offset 0 and are
// announced on `player`'s bus. A missing address or a refusal (outcome "Confirmation Failed") keeps
// the offset locally. Answers the offset the panel shows afterwards, with the outcome the panel shows.
QCoro::Task<WithOutcome<qint64>> confirmLyricsOffset(WeakRef<LibraryDatabase> database, NativeHttpClientHolder& http,
                                                     const PlayerController& player, qint64 offsetMs);

} // namespace vantelo
