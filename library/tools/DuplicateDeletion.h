#pragma once

#include "core/async/WeakRef.h"
#include "library/songs/DeleteSongFiles.h"
#include "model/outcome/Outcome.h"
#include "model/records/Song.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>

namespace vantelo {

class AppEventBus;
class PlayerController;
class ServerRegistry;

// The question before deleting, on the server, every copy of a group but the
// one at `keep`, naming the group by that copy's title, in the interface
// language.
struct DuplicateDeletionQuestion {
    QString title;    // "Warning"
    QString content;  // "Are you sure you want to delete the duplicate songs of "…" from the server?"
    QString confirmText;
    QString cancelText;
};
DuplicateDeletionQuestion confirmDeleteDuplicates(const QList<SongEntity>& songs, qsizetype keep);

// Deletes every song but the one at `keep`: their local files (`player`
// reads its current song again when it was one of them), then on the
// current server, then (when it agrees) their library rows, announcing the
// deleted item ids. Answers the outcome to show ("Delete Success", "Delete
// failed", or "Not connected to the music service" without a server, when
// nothing was deleted on a server).
QCoro::Task<Outcome> deleteOtherDuplicates(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                           QList<SongEntity> songs, qsizetype keep, SongFileFolders folders,
                                           AppEventBus& bus, PlayerController* player);

} // namespace vantelo
