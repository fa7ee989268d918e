/*
 * Keeps a running number of songs per server and section, and reads it back. createStatements()
 * returns the SQL that makes the table, fills it from the songs present and installs the triggers
 * that adjust it from then on. Reading sums the kept rows, with statement() building the query and
 * songs() running it.
 */
#include "store/db/SongScopeCounts.h"

#include "store/db/SqlStatement.h"

#include <QVariantList>

namespace vantelo::SongScopeCounts {

namespace {

// `row` is "new" or "old", the trigger's name for the song row. The first song of a section
// inserts a count of 1, later ones raise it. The closing semicolon is needed inside a trigger
// body.
QString added(const QString& row)
{
    return QStringLiteral("INSERT INTO song_scope_count(server_id, section_id, songs) VALUES (") + row
           + QStringLiteral(".server_id, ") + row
           + QStringLiteral(".section_id, 1) ON CONFLICT DO UPDATE SET songs = songs + 1; ");
}

// A section that loses its last song keeps its row with a count of 0, which adds nothing to a sum.
QString removed(const QString& row)
{
    return QStringLiteral("UPDATE song_scope_count SET songs = songs - 1 WHERE server_id = ") + row
           + QStringLiteral(".server_id AND section_id = ") + row + QStringLiteral(".section_id; ");
}

} // namespace

// The order matters: old triggers go first, then the rows are cleared and counted anew, and the
// triggers come last. Running the list again gives the same result.
QStringList createStatements()
{
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS song_scope_count (server_id TEXT NOT NULL, section_id TEXT NOT NULL, "
                       "songs INTEGER NOT NULL, PRIMARY KEY (server_id, section_id)) WITHOUT ROWID"),
        QStringLiteral("DROP TRIGGER IF EXISTS song_count_insert"),
        QStringLiteral("DROP TRIGGER IF EXISTS song_count_delete"),
        QStringLiteral("DROP TRIGGER IF EXISTS song_count_move"),
        QStringLiteral("DELETE FROM song_scope_count"),
        QStringLiteral("INSERT INTO song_scope_count(server_id, section_id, songs) "
                       "SELECT server_id, section_id, count(*) FROM song GROUP BY server_id, section_id"),
        QStringLiteral("CREATE TRIGGER song_count_insert AFTER INSERT ON song BEGIN ") + added(QStringLiteral("new"))
            + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER song_count_delete AFTER DELETE ON song BEGIN ") + removed(QStringLiteral("old"))
            + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER song_count_move AFTER UPDATE OF server_id, section_id ON song "
                       "WHEN old.server_id IS NOT new.server_id OR old.section_id IS NOT new.section_id BEGIN ")
            + removed(QStringLiteral("old")) + added(QStringLiteral("new")) + QStringLiteral("END"),
    };
}

// A section is only looked at together with a server; given alone it is ignored and the whole
// table is summed. Arguments are added in the order of their placeholders.
std::pair<QString, QVariantList> statement(const std::optional<QString>& serverId,
                                           const std::optional<QString>& sectionId)
{
    // sum() over no rows is NULL, so coalesce makes an unknown server or section read as 0.
    QString sql = QStringLiteral("SELECT coalesce(sum(songs), 0) FROM song_scope_count");
    QVariantList arguments;
    if (serverId) {
        sql += QStringLiteral(" WHERE server_id = ?");
        arguments << *serverId;
        if (sectionId) {
            sql += QStringLiteral(" AND section_id = ?");
            arguments << *sectionId;
        }
    }
    return {sql, arguments};
}

qint64 songs(QSqlDatabase& db, const std::optional<QString>& serverId, const std::optional<QString>& sectionId)
{
    const auto [sql, arguments] = statement(serverId, sectionId);
    return SqlStatement(db, sql).exec(arguments).singleInt();
}

} // namespace vantelo::SongScopeCounts
