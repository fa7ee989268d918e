#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace vantelo {

// What a connection has seen of the database's content: its own writes
// (total_changes) and the commits of other connections (data_version). Two
// equal values mean nothing changed in between, so results read before can
// still be used. Runs on the database thread only.
struct DataVersion {
    qint64 changes = -1;
    qint64 dataVersion = -1;

    bool operator==(const DataVersion&) const = default;
};

DataVersion currentDataVersion(QSqlDatabase& db);

// Names one statement with its values on one connection, for remembering
// what it read while the data version holds.
QString statementKey(const QSqlDatabase& db, const QString& sql, const QVariantList& arguments);

} // namespace vantelo
