/*
 * Brings a library database from one schema version to another, one numbered step at a time, and
 * builds a new one by the same route. createSchema and upgradeSchema both end in runSteps, which
 * fetches each step's statements from stepStatements and passes them to runStatements; step 26 has
 * its own function because it also computes values in code. The lists returned hold the statements
 * that were run, without the skipped ones. These functions open no transaction themselves, so
 * undoing a half-finished upgrade is up to the caller.
 */
#include "store/db/SchemaUpgrade.h"

#include "store/db/LibrarySchema.h"
#include "store/db/SearchKey.h"
#include "store/db/SongArtistIndexes.h"
#include "store/db/AlbumListIndexes.h"
#include "store/db/SongListIndexes.h"
#include "store/db/SongScopeCounts.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SqlStatement.h"
#include "store/db/SyncRunState.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace vantelo::SchemaUpgrade {

using namespace LibrarySchema;

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

// The album table's definition under another name (the rebuild of step 22).
QString albumTableNamed(const QString& name)
{
    QString definition = albumTable();
    // Replaces just the first "album", which must therefore be the table name in the definition.
    // Later matches, such as a column album_artist, keep their names. The search is
    // case-sensitive.
    const qsizetype at = definition.indexOf(QStringLiteral("album"));
    return definition.replace(at, 5, name);
}

QSet<QString> columnsOf(QSqlDatabase& db, const QString& table)
{
    QSet<QString> columns;
    // Field 1 of each table_info row is the column name. A table that does not exist gives no rows
    // and so an empty set.
    SqlStatement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    info.exec();
    while (info.next())
        columns.insert(info.query().value(1).toString());
    return columns;
}

// True for "ALTER TABLE t ADD c ..." when t already has column c.
bool addsExistingColumn(QSqlDatabase& db, const QString& statement)
{
    // "ALTER TABLE song ADD sync_id text" captures song and sync_id; the word "column" before the
    // name is optional. "ALTER TABLE x RENAME TO y" does not match and is run as it stands.
    static const QRegularExpression addColumn(QStringLiteral(R"(^\s*alter\s+table\s+(\w+)\s+add\s+(?:column\s+)?(\w+))"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = addColumn.match(statement);
    if (!match.hasMatch())
        return false;
    return columnsOf(db, match.captured(1)).contains(match.captured(2));
}

void runStatements(QSqlDatabase& db, const QStringList& statements, QStringList& ran)
{
    for (const QString& statement : statements) {
        // A step may create a table from a definition function that a later step also extends:
        // step 3 creates download_task and step 9 adds quality to it. Skipping the add lets both
        // work whether or not the definition has the column already, where SQLite would fail on a
        // duplicate. The check is made just before each statement, so it sees columns added
        // earlier in the same list.
        if (addsExistingColumn(db, statement))
            continue;
        execSql(db, statement);
        ran << statement;
    }
}

// Writes the folded copy of each searched column for every existing row.
void fillFoldColumns(QSqlDatabase& db, const QString& table, const QStringList& columns)
{
    QStringList assignments;
    for (const QString& column : columns)
        assignments << foldColumn(column) + QStringLiteral(" = ?");
    // _id is field 0 and the searched columns start at field 1, hence the i + 1 below. The update
    // sets the fold columns while this select is still open on the same table, but the select does
    // not read them, so each folded text comes from the original column.
    SqlStatement read(db, QStringLiteral("SELECT _id, %1 FROM %2").arg(columns.join(QLatin1Char(',')), table));
    SqlStatement write(db, QStringLiteral("UPDATE %1 SET %2 WHERE _id = ?").arg(table, assignments.join(QStringLiteral(", "))));
    read.exec();
    while (read.next()) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = read.query().value(i + 1);
            // NULL stays NULL instead of turning into an empty text.
            values << (value.isNull() ? QVariant() : QVariant(foldForSearch(value.toString())));
        }
        // Bound last, for the "WHERE _id = ?" behind the assignments.
        values << read.query().value(0);
        write.exec(values);
    }
}

QStringList addFoldColumns(const QString& table, const QStringList& columns)
{
    QStringList statements;
    // The columns allow NULL and have no default, so they can be added to a table with rows;
    // existing rows hold NULL until fillFoldColumns has run.
    for (const QString& column : columns)
        statements << QStringLiteral("ALTER TABLE %1 ADD %2 text").arg(table, foldColumn(column));
    return statements;
}

} // namespace

const std::map<int, QStringList>& albumMigrations()
{
    // Step 18 empties the table before adding its NOT NULL columns, since SQLite refuses such a
    // column without a default while rows exist. Step 20 drops the index of step 18 by name, so
    // the two names must agree. Step 22 builds a new table beside the old one, drops the old and
    // renames the new. No rows are copied, so album is empty afterwards, and the unique index is
    // created again because dropping a table drops its indexes.
    static const std::map<int, QStringList> steps = {
        {5, {s("ALTER TABLE album ADD title_alpha TEXT"), s("ALTER TABLE album ADD artist_alpha TEXT")}},
        {7, {s("ALTER TABLE album ADD sync_id TEXT")}},
        {12, {s("ALTER TABLE album ADD album_artist TEXT"), s("ALTER TABLE album ADD album_artist_id TEXT")}},
        {14, {s("ALTER TABLE album ADD rating REAL"), s("ALTER TABLE album ADD starred TEXT"), s("DELETE FROM album")}},
        {18,
         {s("DELETE FROM album"), s("ALTER TABLE album ADD server_type TEXT NOT NULL"),
          s("ALTER TABLE album ADD server_id TEXT NOT NULL"), s("ALTER TABLE album ADD section_id TEXT NOT NULL"),
          s("ALTER TABLE album ADD item_id TEXT NOT NULL"),
          s("CREATE UNIQUE INDEX index_album_server_id_item_id ON album (server_id, section_id, item_id)")}},
        {20, {s("DROP INDEX index_album_server_id_item_id"), s("DELETE FROM album"), albumUniqueIndex()}},
        {22,
         {albumTableNamed(QStringLiteral("temp_table")), s("DROP TABLE album"),
          s("ALTER TABLE temp_table RENAME TO album"), albumUniqueIndex()}},
    };
    return steps;
}

const std::map<int, QStringList>& downloadTaskMigrations()
{
    // Existing tasks take the default 2; a NOT NULL column needs one to be added to a table that
    // has rows.
    static const std::map<int, QStringList> steps = {
        {9, {s("ALTER TABLE download_task ADD quality INTEGER NOT NULL DEFAULT 2")}},
    };
    return steps;
}

QStringList migrationsFor(const std::map<int, QStringList>& migrations, int version)
{
    const auto found = migrations.find(version);
    // An empty list for a version without changes lets stepStatements join the result without
    // testing it.
    return found == migrations.end() ? QStringList() : found->second;
}

QStringList stepStatements(int version, MusicServerType currentServerType)
{
    // Looked up here, but run only where a case below puts them into its result. A new entry in
    // either map therefore also needs its case to return it, at the right place among the other
    // statements.
    const QStringList album = migrationsFor(albumMigrations(), version);
    const QStringList download = migrationsFor(downloadTaskMigrations(), version);
    switch (version) {
    case 2:
        return {s("ALTER TABLE song ADD disc_number integer"), s("ALTER TABLE song ADD disc_subtitle text"),
                s("ALTER TABLE local_song ADD last_queue_order integer")};
    case 3:
        return {downloadTaskTable()};
    case 4:
        // Existing entries all get position 0.
        return {s("ALTER TABLE song_list_relation ADD list_index integer not null DEFAULT 0")};
    case 5:
        return album + QStringList{s("ALTER TABLE song ADD title_alpha text"), s("ALTER TABLE song ADD artist_alpha text"),
                                   s("ALTER TABLE song ADD album_alpha text"),
                                   s("ALTER TABLE local_song ADD lyric_offset integer")};
    case 6:
        return {s("ALTER TABLE song_list_relation ADD remove_id text not null DEFAULT ''")};
    case 7:
        return QStringList{s("alter table song_list add sync_id text"), s("alter table artist add sync_id text")} + album
               + QStringList{s("ALTER TABLE song ADD sync_id text")};
    case 8:
        return {s("ALTER TABLE song ADD album_peak real default 0.0"), s("ALTER TABLE song ADD track_peak real default 0.0"),
                s("ALTER TABLE song ADD album_gain real default 0.0"), s("ALTER TABLE song ADD track_gain real default 0.0")};
    case 9:
        return download;
    case 10:
        return {folderTable(), s("ALTER TABLE song ADD folder_id text")};
    case 11:
        return {s("ALTER TABLE local_song ADD saved_lyrics TEXT")};
    case 12:
        // Songs and folders are emptied here, while the album table only gains columns; its rows
        // stay until step 14 deletes them.
        return QStringList{s("ALTER TABLE local_song ADD last_play_progress integer"), s("ALTER TABLE song ADD album_artist text"),
                           s("ALTER TABLE song ADD album_artist_id text"), s("DELETE FROM song")}
               + album + QStringList{s("DELETE FROM folder")};
    case 13:
        return {s("ALTER TABLE song ADD media_source_id text")};
    case 14:
        return QStringList{s("DELETE FROM song")} + album;
    case 15:
        // The one step that depends on the server type; for other types it does nothing.
        if (currentServerType == MusicServerType::audioStation)
            return {s("DELETE FROM song")};
        return {};
    case 16:
        // The old table is moved aside, created anew, filled and dropped. "SELECT *" copies by
        // position, so the new definition must have the same number of columns in the same order
        // as the old table, where steps 4 and 6 had put list_index and remove_id at the end. OR
        // REPLACE keeps the copy going when two old rows collide on a unique key of the new table;
        // the later one wins.
        return {s("ALTER TABLE song_list_relation RENAME TO song_list_relation_temp"), songListRelationTable(),
                s("INSERT OR REPLACE INTO song_list_relation SELECT * FROM song_list_relation_temp"),
                s("DROP TABLE song_list_relation_temp")};
    case 17:
        return {localPlaylistTable()};
    case 18:
        // Each table is emptied before its new columns are added, for the reason that holds for
        // album: SQLite does not add a NOT NULL column without a default to a table with rows. The
        // unique indexes come last because they use the new columns.
        return album
               + QStringList{
                   s("delete from artist"),
                   s("alter table artist add server_type text not null"),
                   s("alter table artist add server_id text not null"),
                   s("alter table artist add section_id text not null"),
                   s("alter table artist add item_id text not null"),
                   s("create unique index index_artist_server_id_item_id on artist (server_id, section_id, item_id)"),
                   s("delete from song_list"),
                   s("alter table song_list add server_type text not null"),
                   s("alter table song_list add server_id text not null"),
                   s("alter table song_list add section_id text not null"),
                   s("alter table song_list add item_id text not null"),
                   s("create unique index song_list_unique_index on song_list (server_id, section_id, item_id)"),
                   s("delete from song"),
                   s("alter table song add server_type text not null"),
                   s("alter table song add server_id text not null"),
                   s("alter table song add section_id text not null"),
                   s("alter table song add item_id text not null"),
                   s("create unique index song_unique_index on song (server_id, section_id, item_id)"),
                   s("DELETE FROM folder"),
                   s("ALTER TABLE folder ADD server_type TEXT NOT NULL"),
                   s("ALTER TABLE folder ADD server_id TEXT NOT NULL"),
                   s("ALTER TABLE folder ADD section_id TEXT NOT NULL"),
               };
    case 19:
        return {s("alter table song_list add rules text")};
    case 20:
        // In each group the old index goes first, then the rows, then the new unique index is
        // built on an empty table, where no duplicates can make it fail. local_song is emptied
        // along with song, but song_list_relation keeps its entries.
        return album
               + QStringList{s("drop index index_artist_server_id_item_id"), s("DELETE FROM artist"), artistUniqueIndex(),
                             s("drop index song_unique_index"),                s("DELETE FROM song"),
                             s("DELETE FROM local_song"),                      songUniqueIndex(),
                             s("drop index song_list_unique_index"),           s("DELETE FROM song_list"),
                             songListUniqueIndex()};
    case 21:
        return {};
    case 22:
        // The album rebuild leaves its table empty, and the songs are removed with it.
        return album + QStringList{s("DELETE FROM song")};
    case 23:
        return {s("alter table song_list add comment text")};
    case 24:
        return {s("alter table song add can_delete integer default 0"), s("alter table song add missing integer default 0")};
    case 25:
        return {s("alter table song_list add cover_art_id text")};
    case 27:
        // The artist page's songs: found by artist id instead of a pattern
        // test of every song.
        return songArtistIndexStatements();
    case 28:
        return SongSearchIndex::createStatements();
    case 29:
        return songListIndexStatements();
    case 30:
        return SongSearchIndex::createGramStatements();
    case 31:
        return SongSearchIndex::createCountStatements();
    case 32:
        return songServerTimeIndexStatements();
    case 33:
        return SongScopeCounts::createStatements();
    case 34:
        return SongSearchIndex::createUnsizedStatements();
    case 35:
        return songStarredIndexStatements();
    case 36:
        return SyncRunState::createStatements();
    case 37:
        // The album grid's orders, walked a page at a time.
        return albumListIndexStatements();
    case 38:
        return albumTieIndexStatements();
    default:
        return {};
    }
}

QStringList upgradeToRowKeys(QSqlDatabase& db)
{
    QStringList ran;
    // The order matters: the entries copy l._id, so song_list must have its new keys first. Server
    // type a, server id b and item id 42 give a_b_42, and an entry pointing at 42 then points at
    // a_b_42. The last WHERE leaves entries without a stored playlist alone; otherwise the
    // subquery would set them to NULL. LIMIT 1 settles on a single playlist when several share an
    // item id.
    runStatements(
        db,
        {
            s("UPDATE album SET _id = server_type || '_' || server_id || '_' || item_id"),
            s("UPDATE song_list SET _id = server_type || '_' || server_id || '_' || item_id"),
            // Entries pointed at the playlist's bare item id, which was its only key.
            s("UPDATE song_list_relation SET song_list_id = (SELECT l._id FROM song_list l "
              "WHERE l.item_id = song_list_relation.song_list_id LIMIT 1) "
              "WHERE song_list_id IN (SELECT item_id FROM song_list)"),
        },
        ran);
    // Must come before the fillFoldColumns calls below, which write to these columns.
    runStatements(db,
                  addFoldColumns(QStringLiteral("song"), kSongSearchColumns)
                      + addFoldColumns(QStringLiteral("album"), kAlbumSearchColumns)
                      + addFoldColumns(QStringLiteral("artist"), kArtistSearchColumns)
                      + addFoldColumns(QStringLiteral("folder"), kFolderSearchColumns),
                  ran);
    // The list pages: a server section's songs by time, title or star date,
    // an album's songs, a folder's children.
    runStatements(db,
                  {
                      s("CREATE INDEX song_time_index ON song (server_id, section_id, create_time)"),
                      s("CREATE INDEX song_title_index ON song (server_id, section_id, title_alpha)"),
                      s("CREATE INDEX song_starred_index ON song (server_id, section_id, starred)"),
                      s("CREATE INDEX song_album_index ON song (album_id)"),
                      s("CREATE INDEX folder_parent_index ON folder (parent_id)"),
                  },
                  ran);
    // These updates use bound values, row by row, and do not appear in the returned list.
    fillFoldColumns(db, QStringLiteral("song"), kSongSearchColumns);
    fillFoldColumns(db, QStringLiteral("album"), kAlbumSearchColumns);
    fillFoldColumns(db, QStringLiteral("artist"), kArtistSearchColumns);
    fillFoldColumns(db, QStringLiteral("folder"), kFolderSearchColumns);
    return ran;
}

namespace {

// "CREATE INDEX name ON song (...)": a plain index of the song table.
bool createsPlainSongIndex(const QString& statement)
{
    // "create" must be followed directly by "index", so a unique index does not match, and "song"
    // by a bracket, so an index on song_list does not either. Unique indexes have to stay in their
    // step because they enforce a rule on the rows, while a plain one only speeds up reading.
    static const QRegularExpression plainSongIndex(QStringLiteral(R"(^\s*create\s+index\s+\w+\s+on\s+song\s*\()"),
                                                   QRegularExpression::CaseInsensitiveOption);
    return plainSongIndex.match(statement).hasMatch();
}

QStringList runSteps(QSqlDatabase& db, int oldVersion, int newVersion, MusicServerType currentServerType,
                     bool songIndexesAfter)
{
    QStringList ran;
    // The old version's own step is not repeated: from 24 to 27 the steps 25, 26 and 27 run. Equal
    // versions, or a newer old version, run nothing.
    for (int version = oldVersion + 1; version <= newVersion; ++version) {
        // Goes round the filter below, so the song indexes of this step are created at once in
        // either mode.
        if (version == 26) {
            ran << upgradeToRowKeys(db);
            continue;
        }
        QStringList statements = stepStatements(version, currentServerType);
        // The indexes taken out are neither created nor listed in the result.
        if (songIndexesAfter)
            statements.removeIf(createsPlainSongIndex);
        runStatements(db, statements, ran);
    }
    return ran;
}

} // namespace

QStringList createSchema(QSqlDatabase& db)
{
    QStringList ran;
    runStatements(db, createStatements(), ran);
    // Starts from the base tables and runs the later steps over them, so a new database takes the
    // same path as an upgraded one. The server type only matters to step 15, which has no songs to
    // delete here. The indexes are created within their steps, as the tables are still empty.
    ran << runSteps(db, kBaseVersion, kCurrentVersion, MusicServerType::subsonic, false);
    return ran;
}

QStringList upgradeSchema(QSqlDatabase& db, int oldVersion, int newVersion, MusicServerType currentServerType)
{
    // Passing true leaves out the plain song indexes of the ordinary steps, so inserts and deletes
    // in later steps need not maintain them. They do not exist yet when this returns.
    return runSteps(db, oldVersion, newVersion, currentServerType, true);
}

} // namespace vantelo::SchemaUpgrade
