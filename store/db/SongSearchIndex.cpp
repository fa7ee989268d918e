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

QString indexRow(const QString& row)
{
    return QStringLiteral("INSERT INTO song_search(rowid, ") + columnList({}) + QStringLiteral(") VALUES (") + row
           + QStringLiteral(".rowid, ") + columnList(row + QLatin1Char('.')) + QStringLiteral("); ");
}

QString unindexRow(const QString& row)
{
    return QStringLiteral("INSERT INTO song_search(song_search, rowid, ") + columnList({})
           + QStringLiteral(") VALUES ('delete', ") + row + QStringLiteral(".rowid, ") + columnList(row + QLatin1Char('.'))
           + QStringLiteral("); ");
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
        QStringLiteral("CREATE TRIGGER song_search_insert AFTER INSERT ON song") + coveredWhen(QStringLiteral("new"))
            + QStringLiteral(" BEGIN ") + indexRow(QStringLiteral("new")) + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER song_search_delete AFTER DELETE ON song") + coveredWhen(QStringLiteral("old"))
            + QStringLiteral(" BEGIN ") + unindexRow(QStringLiteral("old")) + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER song_search_update AFTER UPDATE OF ") + columnList({}) + QStringLiteral(" ON song")
            + coveredWhen(QStringLiteral("old")) + QStringLiteral(" BEGIN ") + unindexRow(QStringLiteral("old"))
            + indexRow(QStringLiteral("new")) + QStringLiteral("END"),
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
