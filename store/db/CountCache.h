#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace vantelo {

// The first column of a count statement's result, remembered per connection
// until the database changes (a write through the connection, or a commit of
// another one): the pages of a long list share one count instead of scanning
// the table for every page. Runs on the database thread only.
qint64 cachedCount(QSqlDatabase& db, const QString& sql, const QVariantList& arguments);

} // namespace vantelo
