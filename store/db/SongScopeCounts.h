#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo::SongScopeCounts {

// The number of songs of every server section, kept in "song_scope_count" by
// triggers on the song table (added, removed, replaced, moved to another
// section) inside the writing transaction, so it always equals counting the
// rows. Lists of a whole section or server read it instead of counting the
// table, which reads a million index entries from disk after each write.
// Triggers see a replaced row's removal only with recursive triggers on, as
// the library's connection has them.

// The table, its triggers and its rows counted from the songs present (none
// in a new file), for the schema step that adds them.
QStringList createStatements();

// The kept number of songs of the whole table, of one server, or of one
// section of it.
qint64 songs(QSqlDatabase& db, const std::optional<QString>& serverId = std::nullopt,
             const std::optional<QString>& sectionId = std::nullopt);

// The statement reading that number, and its arguments, for the callers that
// cache counts by statement.
std::pair<QString, QVariantList> statement(const std::optional<QString>& serverId,
                                           const std::optional<QString>& sectionId);

} // namespace vantelo::SongScopeCounts
