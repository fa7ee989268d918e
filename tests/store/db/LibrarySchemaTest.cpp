/*
 * Checks that a library file ends up with the right schema, contents and access modes, whether it
 * is new or written by an older version. The upgrade tests follow one path: write a file at some
 * version, add rows over a raw connection, open it with LibraryDatabase so the remaining steps
 * run, then read the result back over another raw connection. Where the song table's plain indexes
 * matter, buildMissingIndexes() has to run after the open and before the comparison. Other tests
 * cover the step statements themselves, the log lines of an open and a step that fails.
 */
#include "store/db/LibraryDatabase.h"
#include "store/db/LibrarySchema.h"
#include "store/db/SchemaUpgrade.h"
#include "store/db/SongQueries.h"
#include "store/db/SyncRunState.h"
#include "store/db/WhereClause.h"

#include "core/logging/Log.h"
#include "EventLoop.h"
#include "FileModes.h"
#include "LibraryFiles.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vantelo;
using test::RawSqlite;

namespace {

QString filePath(const test::TempAppDirs& dirs, const QString& name) { return QDir(dirs.root()).filePath(name); }

// Opens the file and waits for it; a failed open comes out of here as an exception. The kind is
// captured by value, so the function handed to the database does not depend on this call's
// parameter.
void openAt(LibraryDatabase& database, const QString& path,
            MusicServerType kind = MusicServerType::subsonic)
{
    test::awaitTask(database.open(path, {[kind] { return kind; }}));
}

// The schema a new file gets, for comparing upgraded files with.
QStringList freshSchema(const test::TempAppDirs& dirs)
{
    const QString path = filePath(dirs, QStringLiteral("fresh.db"));
    {
        // The inner scope destroys the database before the file is read back. A new file needs no
        // call of buildMissingIndexes(): it is compared with upgraded files for which that call
        // was made.
        LibraryDatabase database;
        openAt(database, path);
    }
    return RawSqlite(path).schema();
}

} // namespace

TEST(LibrarySchema, VersionTwentyFiveHasEveryTableAndUniqueIndex)
{
    test::TempAppDirs dirs;
    RawSqlite file(filePath(dirs, QStringLiteral("v25.db")));
    // Run over a raw connection on an empty file, so the statements are tested by themselves,
    // without what opening a LibraryDatabase adds.
    for (const QString& statement : LibrarySchema::createStatements())
        file.exec(statement);

    EXPECT_EQ(file.tables(), (QStringList{"album", "artist", "download_task", "folder", "local_playlist", "local_song",
                                          "song", "song_list", "song_list_relation"}));
    EXPECT_EQ(file.columns(QStringLiteral("song")).size(), 42);
    EXPECT_EQ(file.columns(QStringLiteral("local_song")),
              (QStringList{"_id", "cached_file_path", "recommend_date", "last_queue_order", "lyric_offset",
                           "saved_lyrics", "last_play_progress"}));
    const QStringList schema = file.schema();
    // Whole lines of schema() are compared, so the column order counts too: an index on
    // (item_id,server_id) would not match.
    for (const QString& index : {QStringLiteral("index song_unique_index on song (server_id,item_id)"),
                                 QStringLiteral("index song_list_unique_index on song_list (server_id,item_id)"),
                                 QStringLiteral("index index_album_server_id_item_id on album (server_id,item_id)"),
                                 QStringLiteral("index index_artist_server_id_item_id on artist (server_id,item_id)")})
        EXPECT_TRUE(schema.contains(index)) << index.toStdString();
    // In these lines "default=" with nothing after it means the column has no default, "pk=0" that
    // it is not in the primary key, and "pk=2" that remove_id is the second column of the key.
    EXPECT_TRUE(schema.contains(QStringLiteral("download_task.quality integer notnull=1 default=2 pk=0")));
    EXPECT_TRUE(schema.contains(QStringLiteral("song_list_relation.remove_id text notnull=1 default= pk=2")));
}

TEST(LibrarySchema, OpenCreatesTheFileInTheSupportFolderAndLogs)
{
    test::TempAppDirs dirs;
    // Logging has to be started before the open, or the lines looked for below would not be in the
    // file.
    initLogger(false);
    const QString path = libraryDatabasePath();
    {
        LibraryDatabase database;
        test::awaitTask(openLibraryDatabase(database));
        EXPECT_TRUE(path.endsWith(QStringLiteral("/vantelo.db")));
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(test::awaitTask(database.userVersion()), LibrarySchema::kCurrentVersion);
    }
    // Pushes the lines out before the log file is read from disk.
    flushLog();

    QFile log(QDir(logFolderPath()).filePath(logFileName(QDate::currentDate())));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const qsizetype location = text.indexOf(QStringLiteral("数据库位置：") + path);
    const qsizetype creating =
        text.indexOf(QStringLiteral("正在创建数据库, 版本：%1").arg(LibrarySchema::kCurrentVersion));
    const qsizetype version = text.indexOf(QStringLiteral("数据库版本：%1").arg(LibrarySchema::kCurrentVersion));
    // indexOf() gives -1 for a missing line. The first check rules that out for the location, and
    // each later line must come after the one before it, so a missing one fails as well.
    EXPECT_GE(location, 0);
    EXPECT_GT(creating, location);
    EXPECT_GT(version, creating);
    shutdownLogger();

    // A database that was never opened reports that as its own error and does not give a version
    // of 0.
    LibraryDatabase closed;
    EXPECT_THROW(test::awaitTask(closed.userVersion()), DatabaseNotOpenError);
}

// SQLite makes the write-ahead log and the shared memory with the mode of the
// database file; a file of an older version, and the journals a crash left
// behind, were made with the usual 0644.
TEST(LibrarySchema, TheFileAndItsJournalsAreTheUsersAlone)
{
    // With mask 022 new files get 0644 and new folders 0755 unless the code narrows them. A
    // stricter mask in the environment could give 0600 by itself, and the test would then prove
    // nothing.
    const test::ScopedCreationMask usualMask(022);
    struct Case {
        const char* profile;
        bool olderFiles;
    };
    for (const Case& c : {Case{"new", false}, Case{"older", true}}) {
        SCOPED_TRACE(c.profile);
        test::TempAppDirs dirs;
        const QString path = libraryDatabasePath();
        const QStringList files = {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
        if (c.olderFiles) {
            {
                // Makes a real database first and closes it again. SQLite normally removes both
                // journals when the last connection closes, so they have to be put back by hand
                // below.
                LibraryDatabase database;
                test::awaitTask(openLibraryDatabase(database));
            }
            for (const QString& file : files) {
                QFile left(file); // the journals a crash leaves behind
                // Append creates a missing journal as an empty file and leaves the content of the
                // database file as it is; a mode that truncates would wipe it.
                ASSERT_TRUE(left.open(QIODevice::Append));
                test::setModeOf(file, 0644);
            }
            test::setModeOf(QFileInfo(path).absolutePath(), 0755);
        }
        LibraryDatabase database;
        test::awaitTask(openLibraryDatabase(database));
        // Checked while the database is open, because the write-ahead log and the shared memory
        // normally exist only then.
        for (const QString& file : files)
            EXPECT_EQ(test::modeOf(file), "0600") << file.toStdString();
        // The walk starts at the database's folder and goes up to the data home, which is not
        // checked itself. The test for the root ends the loop if the data home is not among the
        // parents.
        if (!c.olderFiles) {
            // The folders it made; an existing folder is start-up's to narrow.
            for (QDir up(QFileInfo(path).absolutePath()); up.absolutePath() != dirs.dataHome() && !up.isRoot(); up.cdUp())
                EXPECT_EQ(test::modeOf(up.absolutePath()), "0700") << up.absolutePath().toStdString();
        }
    }
}

TEST(LibrarySchema, EveryOldVersionUpgradesToTheFreshSchema)
{
    test::TempAppDirs dirs;
    const QStringList fresh = freshSchema(dirs);
    // Each number splits the steps at another place: for 9, the helper runs those up to 9 on a raw
    // connection and the open runs the rest. Both halves together must give the same schema as a
    // new file.
    for (int version : {1, 2, 3, 9, 10, 15, 17, 18, 20, 21, 22, 24, 25, 26, 27, 28, 31, 35}) {
        SCOPED_TRACE(version);
        const QString path = filePath(dirs, QStringLiteral("v%1.db").arg(version));
        test::writeLibraryFileAtVersion(path, version);
        LibraryDatabase database;
        openAt(database, path);
        EXPECT_EQ(test::awaitTask(database.userVersion()), LibrarySchema::kCurrentVersion);
        // The song table's plain indexes come after the open.
        test::awaitTask(database.buildMissingIndexes());
        EXPECT_EQ(RawSqlite(path).schema(), fresh);
    }
}

TEST(LibrarySchema, StepStatementsFollowTheirVersion)
{
    test::TempAppDirs dirs;
    const QString path = filePath(dirs, QStringLiteral("v24.db"));
    test::writeLibraryFileAtVersion(path, 24);
    RawSqlite file(path);
    // The call returns the statements it ran, so this also shows that going from 24 to 25 takes
    // exactly one.
    EXPECT_EQ(SchemaUpgrade::upgradeSchema(file.db(), 24, 25, MusicServerType::subsonic),
              QStringList{"alter table song_list add cover_art_id text"});

    // The statements of a version can depend on the server kind: only audioStation, of the kinds
    // tried here, has its songs deleted at 15. A version with no statements gives an empty list,
    // not an error.
    EXPECT_EQ(SchemaUpgrade::stepStatements(15, MusicServerType::audioStation), QStringList{"DELETE FROM song"});
    for (MusicServerType kind : {MusicServerType::subsonic, MusicServerType::plex, MusicServerType::emby})
        EXPECT_TRUE(SchemaUpgrade::stepStatements(15, kind).isEmpty());
    EXPECT_TRUE(SchemaUpgrade::stepStatements(21, MusicServerType::subsonic).isEmpty());
    EXPECT_TRUE(SchemaUpgrade::stepStatements(22, MusicServerType::subsonic)
                    .first()
                    .startsWith(QStringLiteral("CREATE TABLE temp_table (_id text primary key")));
}

TEST(LibrarySchema, VersionFifteenKeepsPlaylistEntriesThroughTheRebuild)
{
    test::TempAppDirs dirs;
    const QString path = filePath(dirs, QStringLiteral("v15.db"));
    test::writeLibraryFileAtVersion(path, 15);
    {
        RawSqlite file(path);
        // The same song twice in one playlist: the two rows differ only in their last two values.
        // A rebuild that kept one row per playlist and song would lose the second.
        file.exec(QStringLiteral("INSERT INTO song_list_relation VALUES ('p1', 'Mix', 's1', 'One', 0, '10')"));
        file.exec(QStringLiteral("INSERT INTO song_list_relation VALUES ('p1', 'Mix', 's1', 'One', 1, '11')"));
        // The single step from 15 to 16 is checked by itself first, and the rows are checked again
        // after the open has brought the file to the current version.
        SchemaUpgrade::upgradeSchema(file.db(), 15, 16, MusicServerType::subsonic);
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT count(*) FROM song_list_relation")).toInt(), 2);
    }
    LibraryDatabase database;
    openAt(database, path);
    RawSqlite file(path);
    EXPECT_EQ(file.lines(QStringLiteral("SELECT song_list_id, remove_id FROM song_list_relation ORDER BY remove_id")),
              (QStringList{"p1|10", "p1|11"}));
}

TEST(LibrarySchema, VersionTwentyAndTwentyOneKeepLocalStateAndEmptyServerCopies)
{
    test::TempAppDirs dirs;
    for (int version : {20, 21}) {
        SCOPED_TRACE(version);
        const QString path = filePath(dirs, QStringLiteral("v%1.db").arg(version));
        test::writeLibraryFileAtVersion(path, version);
        {
            RawSqlite file(path);
            // The song shares its key, subsonic_A_1, with the local_song and download_task rows
            // below. The upgrade empties song and album, which hold copies of server data, while
            // the rows with the user's own state must stay although their song is gone.
            file.exec(QStringLiteral(
                "INSERT INTO song (_id, server_type, server_id, section_id, item_id, title, album, artist, "
                "album_id, artist_id, type) VALUES ('subsonic_A_1', 'subsonic', 'A', 'default', '1', 'T', 'Al', "
                "'/Ar/', '9', '/5/', 'music')"));
            file.exec(QStringLiteral("INSERT INTO album (_id, server_type, server_id, section_id, item_id, title, "
                                     "artist, cover_art_id, duration, create_time, artist_id, song_count) VALUES "
                                     "('9', 'subsonic', 'A', 'default', '9', 'Al', '/Ar/', 'c', 1, 'x', '/5/', 1)"));
            file.exec(QStringLiteral("INSERT INTO local_song (_id, cached_file_path, lyric_offset) VALUES "
                                     "('subsonic_A_1', '/music/a.mp3', 300)"));
            // Without column names an INSERT must give a value for every column, so this works
            // only while the table has exactly nine columns at both versions.
            file.exec(QStringLiteral("INSERT INTO download_task VALUES ('subsonic_A_1', 'a', 2, '', 'mp3', 1, 0, 0, 0)"));
            file.exec(QStringLiteral("INSERT INTO local_playlist VALUES ('subsonic_A_7', 3)"));
        }
        LibraryDatabase database;
        openAt(database, path);
        RawSqlite file(path);
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT count(*) FROM song")).toInt(), 0);
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT count(*) FROM album")).toInt(), 0);
        EXPECT_EQ(file.lines(QStringLiteral("SELECT _id, cached_file_path, lyric_offset FROM local_song")),
                  QStringList{"subsonic_A_1|/music/a.mp3|300"});
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT count(*) FROM download_task")).toInt(), 1);
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT order_index FROM local_playlist")).toInt(), 3);
    }
}

TEST(LibrarySchema, StepTwentySixKeysAlbumsAndPlaylistsByServer)
{
    test::TempAppDirs dirs;
    const QString path = filePath(dirs, QStringLiteral("v25.db"));
    test::writeLibraryFileAtVersion(path, 25);
    {
        RawSqlite file(path);
        // The album's key becomes server type, server id and item id joined by "_": "42" turns
        // into "subsonic_A_42", while item_id stays "42". The accented capitals check the folded
        // columns: "ÉTÉ" must become "été", which SQLite's built-in lower() does not do, as it
        // changes ASCII letters only.
        file.exec(QStringLiteral(
            "INSERT INTO album (_id, server_type, server_id, section_id, item_id, title, artist, cover_art_id, "
            "duration, create_time, artist_id, song_count, cached_cover_art_path, cached_cover_art_md5) VALUES "
            "('42', 'subsonic', 'A', 'default', '42', 'ÉTÉ', '/Zoë/', 'c', 1, 'x', '/5/', 1, '/covers/42.jpg', 'ab')"));
        // The prefix must come from the row's own server columns. The file is opened below with
        // kind subsonic, yet playlist "7" has to become "navidrome_B_7".
        file.exec(QStringLiteral(
            "INSERT INTO song_list (_id, server_type, server_id, section_id, item_id, name, owner, create_time, "
            "update_time) VALUES ('7', 'navidrome', 'B', 'default', '7', 'Mix', 'me', 'x', 'x')"));
        // This entry must follow its playlist to the new key. The next one names a playlist that
        // is not stored, so there is no server to build a key from, and it keeps "gone" without
        // being deleted.
        file.exec(QStringLiteral("INSERT INTO song_list_relation VALUES ('7', 'Mix', 'navidrome_B_1', 'One', 0, '0')"));
        file.exec(QStringLiteral("INSERT INTO song_list_relation VALUES ('gone', 'Old', 'x', 'x', 0, '0')"));
        // Already has the long form of key and must come through unchanged, so that it now equals
        // the _id of its playlist.
        file.exec(QStringLiteral("INSERT INTO local_playlist VALUES ('navidrome_B_7', 2)"));
        // No album artist is given, so the folded album artist is expected to stay NULL and not
        // become an empty text.
        file.exec(QStringLiteral(
            "INSERT INTO song (_id, server_type, server_id, section_id, item_id, title, album, artist, album_id, "
            "artist_id, type) VALUES ('subsonic_A_1', 'subsonic', 'A', 'default', '1', 'Ça Va', 'ÉTÉ', '/Zoë/', "
            "'42', '/5/', 'music')"));
        file.exec(QStringLiteral("INSERT INTO local_song (_id, saved_lyrics) VALUES ('subsonic_A_1', 'la la')"));
    }
    LibraryDatabase database;
    openAt(database, path);
    RawSqlite file(path);
    EXPECT_EQ(file.lines(QStringLiteral("SELECT _id, item_id, cached_cover_art_path, title_fold, artist_fold FROM album")),
              QStringList{"subsonic_A_42|42|/covers/42.jpg|été|/zoë/"});
    EXPECT_EQ(file.lines(QStringLiteral("SELECT _id, item_id FROM song_list")), QStringList{"navidrome_B_7|7"});
    EXPECT_EQ(file.lines(QStringLiteral("SELECT song_list_id FROM song_list_relation ORDER BY song_list_id")),
              (QStringList{"gone", "navidrome_B_7"}));
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT order_index FROM local_playlist WHERE _id = 'navidrome_B_7'")).toInt(), 2);
    EXPECT_EQ(file.lines(QStringLiteral("SELECT title_fold, album_fold, artist_fold, album_artist_fold FROM song")),
              QStringList{"ça va|été|/zoë/|NULL"});
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT saved_lyrics FROM local_song")).toString(), "la la");
}

TEST(LibrarySchema, StepTwentySevenFindsStoredSongsByArtistThroughItsIndexes)
{
    test::TempAppDirs dirs;
    const QString path = filePath(dirs, QStringLiteral("v26.db"));
    test::writeLibraryFileAtVersion(path, 26);
    {
        RawSqlite file(path);
        // Ids are stored between slashes, several in a row when a song has several artists. A
        // search for "ar-1" must find row 1 directly, row 2 as the second of its list and in other
        // case, and row 3 through the album artist. Row 4 holds "/ar-10/", which merely begins the
        // same way and must not match.
        for (const char* row : {"('s_A_1', '1', '/ar-1/', NULL)", "('s_A_2', '2', '/ar-2/AR-1/', NULL)",
                                "('s_A_3', '3', '/ar-3/', '/ar-1/')", "('s_A_4', '4', '/ar-10/', NULL)"})
            file.exec(QStringLiteral("INSERT INTO song (_id, item_id, artist_id, album_artist_id, server_type, "
                                     "server_id, section_id, title, album, artist, album_id, type) SELECT v.*, "
                                     "'subsonic', 'A', 'default', 't', 'al', 'ar', 'al', 'music' FROM (VALUES ")
                      + QString::fromLatin1(row) + QStringLiteral(") v"));
    }
    LibraryDatabase database;
    openAt(database, path);
    // The song table's plain indexes come after the open.
    test::awaitTask(database.buildMissingIndexes());
    const ListFilters filters{ListFilter{FilterType::artist, QStringLiteral("ar-1")},
                              ListFilter{FilterType::serverId, QStringLiteral("A")}};
    // The page size of 0 is expected to give all three matches, not an empty page.
    const auto songs = test::awaitTask(
        SongQueries(database).querySongsPage(filters, 1, 0, {SortType::idAsc}, MusicServerType::subsonic));
    QStringList ids;
    for (const SongEntity& song : songs.items)
        ids << song.id;
    EXPECT_EQ(ids, (QStringList{"1", "2", "3"}));

    // Found through the indexes, not by testing every song of the section.
    const std::optional<WhereClause> where = songWhereClause(filters, MusicServerType::subsonic);
    // Stops the test here if there is no condition, since it is dereferenced below.
    ASSERT_TRUE(where);
    QStringList steps;
    // EXPLAIN QUERY PLAN returns the steps SQLite would take without running the query; column 3
    // is the text of a step. The raw connection is a temporary, which is fine because rows()
    // returns copies that do not need it.
    for (const QVariantList& step : RawSqlite(path).rows(
             QStringLiteral("EXPLAIN QUERY PLAN SELECT a.rowid FROM song a NOT INDEXED WHERE ") + where->text,
             where->arguments))
        steps << step.value(3).toString();
    const QString text = steps.join(QLatin1Char('\n'));
    // NOT INDEXED bars the outer table from using its named indexes, but SQLite may still look
    // rows up by rowid. This step therefore shows that the rowids come from inside the condition,
    // where the index searches take place, and that the outer table is not read from end to end.
    EXPECT_TRUE(steps.contains(QStringLiteral("SEARCH a USING INTEGER PRIMARY KEY (rowid=?)"))) << text.toStdString();
    EXPECT_FALSE(steps.contains(QStringLiteral("SCAN a")) || steps.contains(QStringLiteral("SCAN song")))
        << text.toStdString();
    for (const char* index : {"song_artist_index", "song_album_artist_index", "song_artist_lists_index"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(index))) << index << "\n" << text.toStdString();
}

namespace {

// Adds songs of server "A" to a file: each row gives _id, item_id,
// title_alpha, rating and the value of `column`.
void insertSongs(RawSqlite& file, const QString& column, std::initializer_list<const char*> rows)
{
    // Each row is SQL text such as "('s_A_1', '1', 'b', 8, 200)", so texts in it need their own
    // quotes. Selecting v.* from it lets the constants for the remaining columns follow the five
    // values; the order of both must match the column list. arg() is applied before the row is
    // appended, so a "%" in a row is left alone.
    for (const char* row : rows)
        file.exec(QStringLiteral("INSERT INTO song (_id, item_id, title_alpha, rating, %1, server_type, "
                                 "server_id, section_id, title, album, artist, artist_id, album_id, type) SELECT v.*, "
                                 "'subsonic', 'A', 'default', 't', 'al', '/ar/', '/ar-1/', 'al', 'music' FROM (VALUES ")
                      .arg(column)
                  + QString::fromLatin1(row) + QStringLiteral(") v"));
}

// The ids of the first page of server "A"'s four-star songs in `sort`.
QStringList fourStarIds(LibraryDatabase& database, SortType sort, std::optional<qint64>& total)
{
    const ListFilters filters{{FilterType::serverId, QStringLiteral("A")},
                              {FilterType::sectionId, QStringLiteral("default")},
                              {FilterType::stars, qint64(4)}};
    // The kind jellyfin makes four stars match a stored rating of 8, whatever server type the rows
    // carry.
    const auto page = test::awaitTask(SongQueries(database).querySongsPage(filters, 1, 10, {sort}, MusicServerType::jellyfin));
    // The total is the query's own count of matches, handed out so that callers can check it
    // against the ids.
    total = page.total;
    QStringList ids;
    for (const SongEntity& song : page.items)
        ids << song.id;
    return ids;
}

} // namespace

TEST(LibrarySchema, StepTwentyNineListIndexesHoldTheFilteredColumnsAndKeepTheArtistIndexes)
{
    test::TempAppDirs dirs;
    const QString path = filePath(dirs, QStringLiteral("v28.db"));
    test::writeLibraryFileAtVersion(path, 28);
    {
        RawSqlite file(path);
        // Songs 1 and 2 have rating 8, which is four stars; song 3 has 6 and is filtered out. By
        // title_alpha "a" comes before "b", so the expected order is 2, 1, the reverse of the
        // order they were stored in.
        insertSongs(file, QStringLiteral("duration"),
                    {"('s_A_1', '1', 'b', 8, 200)", "('s_A_2', '2', 'a', 8, 100)", "('s_A_3', '3', 'c', 6, 100)"});
    }
    LibraryDatabase database;
    openAt(database, path);
    // The song table's plain indexes come after the open.
    test::awaitTask(database.buildMissingIndexes());
    RawSqlite file(path);
    // The server and section come first, then the sort column, then the columns that filters test.
    // With those in the index, SQLite can check a filter on the entry without fetching the song
    // row.
    EXPECT_EQ(file.lines(QStringLiteral("SELECT name FROM pragma_index_info('song_title_index')")),
              (QStringList{"server_id", "section_id", "title_alpha", "rating", "duration", "play_count", "year",
                           "suffix", "starred"}));
    // The sort by artist names has an index of its own name: the artist id
    // index of step 27 stays.
    EXPECT_EQ(file.lines(QStringLiteral("SELECT name FROM pragma_index_info('song_artist_index')")),
              QStringList{"artist_id"});
    std::optional<qint64> total;
    EXPECT_EQ(fourStarIds(database, SortType::nameAsc, total), (QStringList{"2", "1"}));
    EXPECT_EQ(total, 2);
}

TEST(LibrarySchema, StepThirtyFiveMakesTheStarDateIndexWithItsSortColumnOnce)
{
    test::TempAppDirs dirs;
    const QString path = filePath(dirs, QStringLiteral("v34.db"));
    test::writeLibraryFileAtVersion(path, 34);
    {
        // The index as version 34 files hold it.
        RawSqlite file(path);
        // Replaces whatever index of this name the written file has with the one under test, in
        // which starred stands twice: once as the sort column and once at the end among the filter
        // columns.
        file.exec(QStringLiteral("DROP INDEX IF EXISTS song_starred_index"));
        file.exec(QStringLiteral("CREATE INDEX song_starred_index ON song (server_id, section_id, starred, rating, "
                                 "duration, play_count, year, suffix, starred)"));
        // Songs 1 and 2 match four stars and sort newest star first, March before January, so 2
        // comes before 1. Song 3 has rating 6 and no star date, so it must not appear.
        insertSongs(file, QStringLiteral("starred"),
                    {"('s_A_1', '1', 'b', 8, '2024-01-02')", "('s_A_2', '2', 'a', 8, '2024-03-01')",
                     "('s_A_3', '3', 'c', 6, NULL)"});
    }
    LibraryDatabase database;
    openAt(database, path);
    test::awaitTask(database.buildMissingIndexes());
    RawSqlite file(path);
    // The index had the right name before the upgrade but the wrong columns, so making only
    // indexes that are missing by name would leave it as it was. Now starred is there once, in the
    // place of the sort column.
    EXPECT_EQ(file.lines(QStringLiteral("SELECT name FROM pragma_index_info('song_starred_index')")),
              (QStringList{"server_id", "section_id", "starred", "rating", "duration", "play_count", "year", "suffix"}));
    EXPECT_EQ(RawSqlite(path).schema(), freshSchema(dirs));
    std::optional<qint64> total;
    EXPECT_EQ(fourStarIds(database, SortType::starTimeDesc, total), (QStringList{"2", "1"}));
    EXPECT_EQ(total, 2);
}

TEST(LibrarySchema, StepThirtySixAddsTheSyncStateWithNoRunNotedForOlderCopies)
{
    test::TempAppDirs dirs;
    const QString path = filePath(dirs, QStringLiteral("v35.db"));
    test::writeLibraryFileAtVersion(path, 35);
    LibraryDatabase database;
    openAt(database, path);
    // The answer has more than two states: nullopt when no run was ever noted for this pair, and
    // false once a run has started without finishing. An upgraded file must give the first, or its
    // copies would look like the rest of a broken run.
    SyncRunState state(database);
    // Copies made by an older version: none of their runs is known unfinished.
    EXPECT_EQ(test::awaitTask(state.lastRunFinished(QStringLiteral("S"), QStringLiteral("A"))), std::nullopt);
    test::awaitTask(state.noteRunStarted(QStringLiteral("S"), QStringLiteral("A")));
    EXPECT_EQ(test::awaitTask(state.lastRunFinished(QStringLiteral("S"), QStringLiteral("A"))), false);
}

TEST(LibrarySchema, AFailingStepLeavesTheFileAtItsVersion)
{
    test::TempAppDirs dirs;
    const QString path = filePath(dirs, QStringLiteral("v22.db"));
    test::writeLibraryFileAtVersion(path, 22);
    {
        RawSqlite file(path);
        // A row that must still be there after the failed open.
        file.exec(QStringLiteral("INSERT INTO local_song (_id, cached_file_path) VALUES ('k', '/a.mp3')"));
        // Step 23 (song_list) would succeed, step 24 (song) then fails.
        file.exec(QStringLiteral("DROP TABLE song"));
    }
    LibraryDatabase database;
    // The steps run inside the open, so the error of the failing one comes out of it and the
    // database must not count as open afterwards.
    EXPECT_THROW(openAt(database, path), DatabaseError);
    EXPECT_FALSE(database.isOpen());
    // There is no awaitTask here: run() on a closed database has to throw from the call itself,
    // before there is a task to wait for.
    EXPECT_THROW(database.run([](QSqlDatabase&) { return 1; }), DatabaseNotOpenError);

    RawSqlite file(path);
    // The number alone would not prove enough. Step 23 had already rebuilt or changed song_list
    // when step 24 failed, so a missing "comment" column shows that the finished step was undone
    // too and the file can be opened again from 22.
    EXPECT_EQ(file.userVersion(), 22);
    EXPECT_FALSE(file.columns(QStringLiteral("song_list")).contains(QStringLiteral("comment")));
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT cached_file_path FROM local_song")).toString(), "/a.mp3");
}
