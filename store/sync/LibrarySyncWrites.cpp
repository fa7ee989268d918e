#include "store/sync/LibrarySyncWrites.h"

#include "store/db/FolderQueries.h"
#include "store/db/MissingIndexes.h"
#include "store/db/RowWrites.h"
#include "store/db/SongRows.h"
#include "store/db/SongScopeCounts.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SqliteBatchStatement.h"
#include "store/db/SqlStatement.h"

namespace vantelo {

namespace {

// The statement of `statements` that makes trigger `name`.
QString triggerStatement(const QStringList& statements, const QString& name)
{
    const QString start = QStringLiteral("CREATE TRIGGER ") + name + QLatin1Char(' ');
    for (const QString& statement : statements) {
        if (statement.startsWith(start))
            return statement;
    }
    return {};
}

// The song table's insert triggers, dropped for one page write inside its
// transaction and made again from their stored text before it commits. While
// the table has a row trigger, SQLite copies every row of a multi-row insert
// into a temporary table first and runs a trigger program for each; without
// one the rows go straight in. Only while the two triggers would do nothing
// the write cannot do itself: the search index notes none of the new rows
// (every one lies past its mark: it is set aside or being built in steps,
// and new rows get row ids past the largest), and the per-section counts
// grow by the rows written, whichever of them replace others (the delete
// triggers stay and take the replaced ones off). A failure before the commit
// takes the drop back with the rows.
class InsertTriggersAside {
public:
    // Drops the triggers; none dropped when the table has other insert
    // triggers, these ones differ from the schema's or the search index
    // would note some new row.
    static std::optional<InsertTriggersAside> drop(QSqlDatabase& db)
    {
        static const QString count =
            triggerStatement(SongScopeCounts::createStatements(), QStringLiteral("song_count_insert"));
        static const QString search =
            triggerStatement(SongSearchIndex::createStatements(), QStringLiteral("song_search_insert"));
        SqlStatement triggers(db, QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'song'"));
        triggers.exec();
        QStringList definitions;
        while (triggers.next()) {
            const QString definition = triggers.query().value(1).toString();
            const qsizetype body = definition.indexOf(QStringLiteral(" BEGIN "), 0, Qt::CaseInsensitive);
            if (!definition.left(body).contains(QStringLiteral(" INSERT "), Qt::CaseInsensitive))
                continue;
            if (definition != count && definition != search)
                return std::nullopt;
            definitions << definition;
        }
        if (definitions.size() != 2)
            return std::nullopt;
        const bool searchNotesNone =
            SqlStatement(db, QStringLiteral("SELECT built_through <= coalesce((SELECT max(rowid) FROM song), 0) "
                                            "FROM song_search_state"))
                .exec()
                .singleInt()
            == 1;
        if (!searchNotesNone)
            return std::nullopt;
        execSql(db, QStringLiteral("DROP TRIGGER song_count_insert"));
        execSql(db, QStringLiteral("DROP TRIGGER song_search_insert"));
        return InsertTriggersAside(std::move(definitions));
    }

    // Adds the rows about to be written to their sections' counts. First:
    // a row that replaces one written before it in the same page takes that
    // one off its section's count, which must hold it by then.
    void count(QSqlDatabase& db, const QList<SectionRows>& sections)
    {
        SqlStatement add(db, QStringLiteral("INSERT INTO song_scope_count(server_id, section_id, songs) VALUES (?, ?, ?) "
                                            "ON CONFLICT DO UPDATE SET songs = songs + excluded.songs"));
        for (const SectionRows& section : sections)
            add.exec({section.serverId, section.sectionId, section.rows});
    }

    // Makes the triggers again.
    void restore(QSqlDatabase& db)
    {
        for (const QString& definition : std::as_const(m_definitions))
            execSql(db, definition);
    }

private:
    explicit InsertTriggersAside(QStringList definitions) : m_definitions(std::move(definitions)) {}

    QStringList m_definitions;
};

void addSectionRows(QList<SectionRows>& sections, const QString& serverId, const QString& sectionId, qint64 rows)
{
    for (SectionRows& section : sections) {
        if (section.serverId == serverId && section.sectionId == sectionId) {
            section.rows += rows;
            return;
        }
    }
    sections.append({serverId, sectionId, rows});
}

// Writes the batches in order in one transaction, each table's rows batch
// after batch, as if they were one batch.
void writeSyncedRows(QSqlDatabase& db, const std::vector<SyncedSongRows>& batches)
{
    if (std::all_of(batches.begin(), batches.end(), [](const SyncedSongRows& rows) { return rows.songs.isEmpty(); }))
        return;
    const MemoryTempStore journals(db);
    SqlTransaction transaction(db);
    for (const SyncedSongRows& rows : batches)
        insertEncoded(db, QStringLiteral("folder"), rows.folders, ConflictRule::ignore);
    std::optional<InsertTriggersAside> triggersAside = InsertTriggersAside::drop(db);
    if (triggersAside) {
        for (const SyncedSongRows& rows : batches)
            triggersAside->count(db, rows.sections);
    }
    for (const SyncedSongRows& rows : batches)
        insertEncoded(db, QStringLiteral("song"), rows.songs, ConflictRule::replace);
    if (triggersAside)
        triggersAside->restore(db);
    for (const SyncedSongRows& rows : batches)
        insertEncoded(db, QStringLiteral("local_song"), rows.rowIds, ConflictRule::ignore);
    SongSearchIndex::catchUp(db);
    transaction.commit();
}

} // namespace

SyncedSongRows syncedSongRows(QList<SongEntity> songs)
{
    SyncedSongRows rows;
    const QList<RowValues> folders = folderRowsOfSongs(songs);
    if (!folders.isEmpty()) {
        rows.folders = EncodedRows(folders.first().columns);
        for (const RowValues& folder : folders)
            rows.folders.append(folder.values);
    }
    static const QStringList localColumns{QStringLiteral("_id")};
    rows.rowIds = EncodedRows(localColumns);
    for (const SongEntity& song : std::as_const(songs)) {
        const RowValues row = songToRow(song);
        if (rows.songs.columns().isEmpty())
            rows.songs = EncodedRows(row.columns);
        rows.songs.append(row.values);
        rows.rowIds.append({song.rowId});
        addSectionRows(rows.sections, song.serverId, song.sectionId, 1);
    }
    return rows;
}

QCoro::Task<> LibrarySyncWrites::saveSyncedSongs(const QList<SongEntity>& songs)
{
    return database().run([songs](QSqlDatabase& db) { writeSyncedRows(db, {syncedSongRows(songs)}); });
}

QCoro::Task<> LibrarySyncWrites::saveSyncedRows(std::vector<SyncedSongRows> batches)
{
    return database().run([batches = std::move(batches)](QSqlDatabase& db) mutable {
        // Freed here rather than by the main loop, which may await several
        // queued writes at once.
        const std::vector<SyncedSongRows> written = std::move(batches);
        writeSyncedRows(db, written);
    });
}

QCoro::Task<bool> LibrarySyncWrites::setSongIndexesAsideWhileEmpty()
{
    LibraryDatabase& library = database();
    // The open's index build runs on a connection of its own: it must be
    // over first, or it would build the indexes again while pages are written.
    QCoro::Task<> opened = library.buildMissingIndexes();
    co_await std::move(opened);
    QCoro::Task<bool> settingAside = library.run([](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        if (SqlStatement(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM song)")).exec().singleInt())
            return false;
        const bool dropped = !MissingIndexes::dropPlain(db, QStringLiteral("song")).isEmpty();
        transaction.commit();
        return dropped;
    });
    co_return co_await std::move(settingAside);
}

QCoro::Task<bool> LibrarySyncWrites::setSearchIndexAsideWhileEmpty()
{
    return database().run([](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        const bool aside = SongSearchIndex::setAsideWhileEmpty(db);
        transaction.commit();
        return aside;
    });
}

} // namespace vantelo
