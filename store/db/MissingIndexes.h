#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace vantelo {

// The plain (not unique) indexes of the library schema that a file may lack
// for a while: an upgrade or a first sync into an empty library leaves them
// out and they are built after, each in one sorted pass, while lists and
// searches read the tables without them.
namespace MissingIndexes {

// The definitions ("CREATE INDEX ...") of the schema's plain indexes that the
// file on `db` does not hold, in name order. The schema's own set is read
// once from a new in-memory file of the current version.
QStringList definitions(QSqlDatabase& db);

// Whether the file holds the index `name`.
bool present(QSqlDatabase& db, const QString& name);

// Drops the plain indexes of `table` (unique ones stay: they decide which
// row replaces which) and returns their definitions. Inside the caller's
// transaction when there is one.
QStringList dropPlain(QSqlDatabase& db, const QString& table);

} // namespace MissingIndexes

} // namespace vantelo
