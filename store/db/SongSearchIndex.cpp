#include "store/db/SongSearchIndex.h"

#include "store/db/SearchKey.h"
#include "store/db/SqlStatement.h"

#include <limits>

namespace vantelo::SongSearchIndex {

namespace {

constexpr qint64 kEveryRow = std::numeric_limits<qint64>::max();

QString columnList(const QString& prefix)
{
    QStringList columns;
    for (const QString& column : kSongSearchColumns)
        columns << prefix + foldColumn(column);
    return columns.join(QStringLiteral(", "));
}

// Only rows the index already covers are mirrored: rows above the mark are
// still to be indexed by `buildStep`, and deleting rows the index never held
// would corrupt it.
QString coveredWhen(const QString& row)
{
    return QStringLiteral(" WHEN ") + row + QStringLiteral(".rowid <= (SELECT built_through FROM song_search_state)");
}

// The triggers note what the index must learn rather than writing it: each
// statement that writes to an FTS5 table makes it flush its pending terms to
// a new segment, so one index write per song row costs ten times the row. A
// batch applies the notes with a few statements at its end (`catchUp`).
//
// A row added since the last catch-up has a note without text (read from the
// row itself then); a row removed that the index holds leaves its old text,
// which the index's delete needs. A row added and removed again in between
// leaves nothing.
QString noteAdded(const QString& row)
{
    return QStringLiteral("INSERT INTO song_search_queue(row, removed) VALUES (") + row + QStringLiteral(".rowid, 0); ");
}

QString noteRemoved(const QString& row)
{
    return QStringLiteral("INSERT INTO song_search_queue(row, removed, ") + columnList({}) + QStringLiteral(") SELECT ")
           + row + QStringLiteral(".rowid, 1, ") + columnList(row + QLatin1Char('.'))
           + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM song_search_queue WHERE row = ") + row
           + QStringLiteral(".rowid AND removed = 0); DELETE FROM song_search_queue WHERE row = ") + row
           + QStringLiteral(".rowid AND removed = 0; ");
}

} // namespace

QStringList createStatements()
{
    // The index holds no copy of the text (content='song'); case_sensitive:
    // the columns and keywords are folded already, so the index compares
    // exactly what LIKE compares on them.
    return {
        QStringLiteral("CREATE VIRTUAL TABLE song_search USING fts5(") + columnList({})
            + QStringLiteral(", content='song', tokenize='trigram case_sensitive 1')"),
        QStringLiteral("CREATE TABLE song_search_state (built_through INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO song_search_state VALUES (0)"),
        QStringLiteral("CREATE TABLE song_search_queue (row INTEGER NOT NULL, removed INTEGER NOT NULL, ")
            + columnList({}) + QStringLiteral(", PRIMARY KEY (row, removed)) WITHOUT ROWID"),
        QStringLiteral("CREATE TRIGGER song_search_insert AFTER INSERT ON song") + coveredWhen(QStringLiteral("new"))
            + QStringLiteral(" BEGIN ") + noteAdded(QStringLiteral("new")) + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER song_search_delete AFTER DELETE ON song") + coveredWhen(QStringLiteral("old"))
            + QStringLiteral(" BEGIN ") + noteRemoved(QStringLiteral("old")) + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER song_search_update AFTER UPDATE OF ") + columnList({}) + QStringLiteral(" ON song")
            + coveredWhen(QStringLiteral("old")) + QStringLiteral(" BEGIN ") + noteRemoved(QStringLiteral("old"))
            + noteAdded(QStringLiteral("new")) + QStringLiteral("END"),
    };
}

bool buildStep(QSqlDatabase& db, int rowCount)
{
    SqlTransaction transaction(db);
    const qint64 builtThrough = SqlStatement(db, QStringLiteral("SELECT built_through FROM song_search_state")).exec().singleInt();
    if (builtThrough == kEveryRow)
        return true;
    SqlStatement last(db, QStringLiteral("SELECT max(rowid) FROM (SELECT rowid FROM song WHERE rowid > ? "
                                         "ORDER BY rowid LIMIT ?)"));
    last.exec({builtThrough, rowCount});
    last.next();
    const QVariant lastRow = last.query().value(0);
    const qint64 newMark = lastRow.isNull() ? kEveryRow : lastRow.toLongLong();
    if (!lastRow.isNull()) {
        execSql(db,
                QStringLiteral("INSERT INTO song_search(rowid, ") + columnList({}) + QStringLiteral(") SELECT rowid, ")
                    + columnList({}) + QStringLiteral(" FROM song WHERE rowid > ? AND rowid <= ?"),
                {builtThrough, newMark});
    }
    execSql(db, QStringLiteral("UPDATE song_search_state SET built_through = ?"), {newMark});
    transaction.commit();
    return newMark == kEveryRow;
}

void catchUp(QSqlDatabase& db)
{
    if (!SqlStatement(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM song_search_queue)")).exec().singleInt())
        return;
    // A savepoint: one unit inside the caller's transaction, or its own.
    execSql(db, QStringLiteral("SAVEPOINT song_search_catch_up"));
    try {
        execSql(db, QStringLiteral("INSERT INTO song_search(song_search, rowid, ") + columnList({})
                    + QStringLiteral(") SELECT 'delete', row, ") + columnList({})
                        + QStringLiteral(" FROM song_search_queue WHERE removed = 1"));
        execSql(db, QStringLiteral("INSERT INTO song_search(rowid, ") + columnList({})
                        + QStringLiteral(") SELECT s.rowid, ") + columnList(QStringLiteral("s."))
                        + QStringLiteral(" FROM song_search_queue q JOIN song s ON s.rowid = q.row WHERE q.removed = 0"));
        execSql(db, QStringLiteral("DELETE FROM song_search_queue"));
    } catch (...) {
        execSql(db, QStringLiteral("ROLLBACK TO song_search_catch_up"));
        execSql(db, QStringLiteral("RELEASE song_search_catch_up"));
        throw;
    }
    execSql(db, QStringLiteral("RELEASE song_search_catch_up"));
}

bool isReadyForSearch(QSqlDatabase& db)
{
    catchUp(db);
    return isReady(db);
}

bool isReady(QSqlDatabase& db)
{
    return SqlStatement(db, QStringLiteral("SELECT built_through FROM song_search_state")).exec().singleInt() == kEveryRow;
}

std::optional<QString> substringQuery(const QString& keyword, const QStringList& columns)
{
    const QString folded = foldForSearch(keyword);
    if (folded.toUcs4().size() < 3)
        return std::nullopt;
    QString phrase = QLatin1Char('"') + QString(folded).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    if (columns.isEmpty())
        return phrase;
    QStringList folds;
    for (const QString& column : columns)
        folds << foldColumn(column);
    return QStringLiteral("{") + folds.join(QLatin1Char(' ')) + QStringLiteral("} : ") + phrase;
}

} // namespace vantelo::SongSearchIndex
