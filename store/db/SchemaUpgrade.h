#pragma once

#include "model/server/MusicServerType.h"

#include <QSqlDatabase>
#include <QStringList>
#include <map>

namespace vantelo {

// Creation and step-by-step upgrade of the library schema. Both run inside one
// transaction that the caller opens; a failing statement throws and the caller
// rolls everything back, so the file keeps its old version and content.
namespace SchemaUpgrade {

// Statements of the album table's upgrade steps (5, 7, 12, 14, 18, 20, 22)
// and of the download_task table's (9), keyed by version.
const std::map<int, QStringList>& albumMigrations();
const std::map<int, QStringList>& downloadTaskMigrations();
// The table's list for `version`, empty when it has none.
QStringList migrationsFor(const std::map<int, QStringList>& migrations, int version);

// The statements of step `version` (2 to 25, 27 onward) in their order. Step 15 empties
// the song table only when the current server is an Audio Station.
QStringList stepStatements(int version, MusicServerType currentServerType);

// Creates a new file's schema: the version-25 tables and indexes, then every
// later step. Returns the statements run.
QStringList createSchema(QSqlDatabase& db);

// Runs every step N with oldVersion < N <= newVersion in ascending order.
// "ALTER TABLE t ADD c" is skipped when t already has c (very old files got
// tables created in a newer form by an earlier step). Returns the statements
// run (skipped ones are left out). The plain indexes of the song table that
// the steps add are left out too: on a full library each takes seconds, so
// the file gets them after the open (LibraryDatabase), where lists and
// searches need not wait.
QStringList upgradeSchema(QSqlDatabase& db, int oldVersion, int newVersion, MusicServerType currentServerType);

// Step 26: albums and playlists keyed by server type, server id and item id
// (two servers with equal item ids no longer overwrite each other's rows), the
// playlist entries re-pointed at the new keys, the case-folded search columns
// added and filled, and the indexes of the list queries.
QStringList upgradeToRowKeys(QSqlDatabase& db);

} // namespace SchemaUpgrade

} // namespace vantelo
