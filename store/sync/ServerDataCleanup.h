#pragma once

#include "core/async/WeakRef.h"

#include <QCoroTask>
#include <QString>

namespace vantelo {

class LibraryDatabase;

// Deletes everything the library stores for one server, table by table, each
// step awaited on the database thread: artists, albums, the playlists' song
// relations, playlists, download tasks, folders, songs. After each step it
// logs "清理" + the number of rows + the table's suffix. A failing step
// throws and leaves the later tables as they were: running it again finishes
// the job (each step only deletes what is still there).
QCoro::Task<> deleteServerData(WeakRef<LibraryDatabase> database, QString serverId);

} // namespace vantelo
