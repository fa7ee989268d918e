/*
 * Gives tests a direct Qt SQL connection to SQLite files and builds files as older schema versions
 * had them. SQL text goes through run(), which throws on failure; rows() copies a whole result,
 * and the other readers are built on it, up to schema(), which turns a file's structure into text
 * that can be compared. writeLibraryFileAtVersion() combines such a connection with the upgrade
 * steps.
 */
#include "LibraryFiles.h"

#include "store/db/SchemaUpgrade.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <stdexcept>

namespace vantelo::test {

namespace {

// Binds by position: value 0 goes to the first "?". A failed prepare or execute throws with the
// SQL and the driver's message, so a broken set-up statement stops the test instead of letting it
// go on with a wrong file.
QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    return query;
}

// The tables of the first schema version, before any upgrade step.
const char* const kVersion1Tables[] = {
    "CREATE TABLE song (_id text primary key, title text not null, album text not null, artist text not null, "
    "track integer, year integer, cover_art_id text, size integer default 0, content_type text, suffix text, "
    "starred text, duration integer default 0, bit_rate integer default 0, path text, play_count integer default 0, "
    "create_time text, album_id text not null, artist_id text not null, type text not null, last_play_time text, "
    "lyric text, rating integer default 0)",
    "CREATE TABLE local_song (_id text primary key, cached_file_path text, recommend_date text)",
    "CREATE TABLE song_list (_id text primary key, name text not null, songCount integer default 0, "
    "duration integer default 0, public integer default 1, owner text not null, create_time text not null, "
    "update_time text not null)",
    "CREATE TABLE song_list_relation (song_list_id text not null, song_list_name text not null, "
    "song_id text not null, song_title text not null)",
    "CREATE TABLE album (_id text primary key, title text not null, artist text not null, year integer, "
    "cover_art_id text not null, duration integer not null, create_time text not null, artist_id text not null, "
    "song_count integer not null, cached_cover_art_path text, cached_cover_art_md5 text)",
    "CREATE TABLE artist (_id text primary key, name text not null, biography text, album_count integer not null, "
    "song_count integer, play_count integer, rating integer, size real, artist_image_url text, "
    "index_type text not null, play_date text, starred text)",
};

} // namespace

// Qt keeps connections by name for the whole process, and adding a name again replaces the earlier
// connection. A random name lets several of these objects be open side by side.
RawSqlite::RawSqlite(const QString& path) : m_name(QUuid::createUuid().toString())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    if (!m_db.open())
        throw std::runtime_error(m_db.lastError().text().toStdString());
}

RawSqlite::~RawSqlite()
{
    // The order matters: Qt warns that a connection is still in use when removeDatabase() is
    // called while a QSqlDatabase handle to it is left, so the member is emptied first.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void RawSqlite::exec(const QString& sql, const QVariantList& values) { run(m_db, sql, values); }

// Copies everything before returning, so no statement stays open on the file and the result may
// outlive this object.
QList<QVariantList> RawSqlite::rows(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = run(m_db, sql, values);
    QList<QVariantList> result;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        result << row;
    }
    return result;
}

QStringList RawSqlite::lines(const QString& sql, const QVariantList& values)
{
    QStringList result;
    for (const auto& row : rows(sql, values)) {
        QStringList texts;
        for (const QVariant& value : row)
            texts << (value.isNull() ? QStringLiteral("NULL") : value.toString());
        result << texts.join(QLatin1Char('|'));
    }
    return result;
}

// No row gives an invalid QVariant, which toInt() turns into 0 just as it does NULL.
QVariant RawSqlite::scalar(const QString& sql, const QVariantList& values)
{
    const auto all = rows(sql, values);
    return all.isEmpty() ? QVariant() : all.first().value(0);
}

int RawSqlite::userVersion() { return scalar(QStringLiteral("PRAGMA user_version")).toInt(); }

QStringList RawSqlite::tables()
{
    QStringList names;
    for (const auto& row : rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
        names << row.value(0).toString();
    return names;
}

// SQLite itself names the indexes behind primary keys and unique constraints
// "sqlite_autoindex..."; those are left out.
QStringList RawSqlite::indexes()
{
    QStringList names;
    for (const auto& row : rows(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_autoindex%' ORDER BY name")))
        names << row.value(0).toString();
    return names;
}

QStringList RawSqlite::columns(const QString& table)
{
    QStringList names;
    for (const auto& row : rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        names << row.value(1).toString();
    return names;
}

// Describes structure, not the CREATE text. Column position is left out and the lines are sorted,
// so a column added late by an upgrade equals one declared in place. "pk" is the column's place in
// the primary key, 0 when it has none.
QStringList RawSqlite::schema()
{
    QStringList lines;
    for (const QString& table : tables()) {
        for (const auto& row : rows(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
            lines << QStringLiteral("%1.%2 %3 notnull=%4 default=%5 pk=%6")
                         .arg(table, row.value(1).toString(), row.value(2).toString().toLower(), row.value(3).toString(),
                              row.value(4).toString(), row.value(5).toString());
        }
    }
    for (const QString& index : indexes()) {
        QStringList indexColumns;
        // index_info lists the columns in index order, and the line keeps that order, since (a,b)
        // and (b,a) serve different searches.
        for (const auto& row : rows(QStringLiteral("PRAGMA index_info(%1)").arg(index)))
            indexColumns << row.value(2).toString();
        const QString table =
            scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE name = ?"), {index}).toString();
        lines << QStringLiteral("index %1 on %2 (%3)").arg(index, table, indexColumns.join(QLatin1Char(',')));
    }
    lines.sort();
    return lines;
}

// Expects a file without these tables, as they are created unconditionally. Everything is
// committed together, with the version number written last; version 1 needs no upgrade step.
void writeLibraryFileAtVersion(const QString& path, int version)
{
    RawSqlite file(path);
    file.db().transaction();
    for (const char* table : kVersion1Tables)
        file.exec(QString::fromLatin1(table));
    if (version > 1)
        SchemaUpgrade::upgradeSchema(file.db(), 1, version, MusicServerType::subsonic);
    file.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    file.db().commit();
}

} // namespace vantelo::test
