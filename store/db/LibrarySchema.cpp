/*
 * Holds the version-25 layout of the library as SQL text; nothing here opens or touches a
 * database. createStatements() puts the pieces in an order that can be run from first to last,
 * with each unique index after its table. Tables point at one another by text keys such as
 * song_id, without foreign keys, so SQLite neither checks these links nor deletes dependent rows.
 */
#include "store/db/LibrarySchema.h"

namespace vantelo::LibrarySchema {

// The text primary key leaves SQLite's implicit rowid in place, which paged lists use to break
// ties. Defaults apply only to columns that an insert leaves out: an explicit NULL stays NULL in a
// nullable column such as duration.
QString songTable()
{
    return QStringLiteral(
        "CREATE TABLE song (_id text primary key, server_type text not null, server_id text not null, "
        "section_id text not null, item_id text not null, title text not null, album text not null, "
        "artist text not null, album_artist text, disc_number integer, disc_subtitle text, track integer, "
        "year integer, cover_art_id text, size integer default 0, content_type text, suffix text, "
        "starred text, duration integer default 0, bit_rate integer default 0, path text, "
        "play_count integer default 0, create_time text, album_id text not null, artist_id text not null, "
        "album_artist_id text, type text not null, last_play_time text, lyric text, rating integer default 0, "
        "title_alpha text, artist_alpha text, album_alpha text, sync_id text, album_peak real default 0.0, "
        "track_peak real default 0.0, album_gain real default 0.0, track_gain real default 0.0, "
        "folder_id text, can_delete integer default 0, missing integer default 0, media_source_id text)");
}

// A row can hold a queue position without a cached file, since the columns beside the key may be
// NULL. There are no server or section columns, so a LibraryScope condition cannot be applied to
// this table directly.
QString localSongTable()
{
    return QStringLiteral(
        "CREATE TABLE local_song (_id text primary key, cached_file_path text, recommend_date text, "
        "last_queue_order integer, lyric_offset integer, saved_lyrics text, last_play_progress integer)");
}

QString songListTable()
{
    return QStringLiteral(
        "CREATE TABLE song_list (_id text primary key, server_type text not null, server_id text not null, "
        "section_id text not null, item_id text not null, name text not null, cover_art_id text, "
        "songCount integer default 0, duration integer default 0, public integer default 1, comment text, "
        "rules text, owner text not null, create_time text not null, update_time text not null, sync_id text)");
}

// The key pairs the playlist with remove_id and not with song_id, so one playlist can hold a song
// twice: remove ids 1 and 2 make two rows, while a second row with remove id 1 conflicts.
QString songListRelationTable()
{
    return QStringLiteral(
        "CREATE TABLE song_list_relation (song_list_id text not null, song_list_name text not null, "
        "song_id text not null, song_title text not null, list_index integer not null, "
        "remove_id text not null, primary key (song_list_id, remove_id))");
}

QString albumTable()
{
    return QStringLiteral(
        "CREATE TABLE album (_id text primary key, server_type text not null, server_id text not null, "
        "section_id text not null, item_id text not null, title text not null, artist text not null, "
        "year integer, cover_art_id text not null, duration integer not null, create_time text not null, "
        "artist_id text not null, song_count integer not null, cached_cover_art_path text, "
        "cached_cover_art_md5 text, title_alpha text, artist_alpha text, sync_id text, album_artist text, "
        "album_artist_id text, rating real, starred text)");
}

QString artistTable()
{
    return QStringLiteral(
        "CREATE TABLE artist (_id text primary key, server_type text not null, server_id text not null, "
        "section_id text not null, item_id text not null, name text not null, biography text, "
        "album_count integer not null, song_count integer, play_count integer, rating integer, size real, "
        "artist_image_url text, index_type text not null, play_date text, starred text, sync_id text)");
}

// create_time is an integer here, while song, song_list and album keep theirs as text.
QString downloadTaskTable()
{
    return QStringLiteral(
        "CREATE TABLE download_task (_id text primary key, title text not null, "
        "quality integer not null default 2, download_url text not null, suffix text not null, "
        "create_time integer not null, downloaded_bytes integer not null, total_bytes integer not null, "
        "download_status integer not null)");
}

QString folderTable()
{
    return QStringLiteral(
        "CREATE TABLE folder (_id text primary key, server_id text not null, server_type text not null, "
        "section_id text not null, folder_name text not null, folder_name_alpha text, "
        "folder_path text not null, parent_id text)");
}

QString localPlaylistTable()
{
    return QStringLiteral("CREATE TABLE local_playlist (_id text primary key, order_index integer not null)");
}

// Leaves out section_id, so an item id can be stored only once per server, whatever its section.
// This is a second uniqueness rule beside _id: an insert that replaces can displace one row
// through the key and another through this index.
QString songUniqueIndex()
{
    return QStringLiteral("CREATE UNIQUE INDEX song_unique_index ON song (server_id, item_id)");
}

QString songListUniqueIndex()
{
    return QStringLiteral("CREATE UNIQUE INDEX song_list_unique_index ON song_list (server_id, item_id)");
}

QString albumUniqueIndex()
{
    return QStringLiteral("CREATE UNIQUE INDEX index_album_server_id_item_id ON album (server_id, item_id)");
}

QString artistUniqueIndex()
{
    return QStringLiteral("CREATE UNIQUE INDEX index_artist_server_id_item_id ON artist (server_id, item_id)");
}

// The statements have no IF NOT EXISTS, so the list fails on a file that already holds one of
// these tables.
QStringList createStatements()
{
    return {songTable(),           songUniqueIndex(),  localSongTable(),   songListTable(),
            songListUniqueIndex(), songListRelationTable(), albumTable(),  albumUniqueIndex(),
            artistTable(),         artistUniqueIndex(), downloadTaskTable(), folderTable(),
            localPlaylistTable()};
}

} // namespace vantelo::LibrarySchema
