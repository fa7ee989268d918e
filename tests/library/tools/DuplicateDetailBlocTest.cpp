/*
 * Runs the detail page of one duplicate group, and the deletion of all its copies but one, against
 * a fake Jellyfin server, a database file and real files in a temporary folder. SetUp puts the
 * same three copies in all of these places, and `copies` ties them together. A deletion is handed
 * the event bus and the player; the blocs listen on that same bus, so they must be loaded before
 * the deletion and the events drained after it before their state is checked. The parameterised
 * suite repeats the deletion while one copy is playing.
 */
#include "library/tools/DuplicateDetailBloc.h"

#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/SharedUiState.h"
#include "core/text/ToastCenter.h"
#include "library/tools/DuplicateBloc.h"
#include "library/tools/DuplicateDeletion.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"
#include "server/clients/MusicServerApi.h"
#include "server/http/ServerHttpChain.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerKinds.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/SongQueries.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "PlaybackSettings.h"
#include "ScriptedPlayerBackend.h"
#include "TempAppDirs.h"
#include "fakes/FakeMediaBrowserServer.h"
#include "fakes/TestServerRecords.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Three copies of one song on a Jellyfin server that may delete items, stored
// in the library with their files in the download folder and the song cache.
class DuplicateDetailBlocTest : public ::testing::Test {
protected:
    // The order matters: copy() takes the wire id from `server` and the server id from `records`,
    // so both have to exist before `copies` is filled, and the folders must be on disk before
    // touch() can create files in them.
    void SetUp() override
    {
        ToastCenter::instance().clear();
        test::FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar1"), QStringLiteral("Band"));
        library.addAlbum(QStringLiteral("al1"), QStringLiteral("First"), QStringLiteral("ar1"));
        for (const char* id : {"s1", "s2", "s3"})
            library.addSong(QString::fromLatin1(id), QStringLiteral("Song"), QStringLiteral("al1"));
        server = std::make_unique<test::FakeJellyfinServer>(library);
        test::awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        installServerApis(registry.apiFactories());
        const ServerCredentials user = test::aliceCredentials();
        server->addUser(user.username, user.password);
        records = test::makeTestServer(MusicServerType::jellyfin, QUrl(server->hostUrl()), user);
        test::attachTestServer(registry, records);
        ASSERT_TRUE(test::awaitTask(records.config->api()->login()));

        const QDir root(dirs.root());
        root.mkpath(QStringLiteral("music"));
        root.mkpath(QStringLiteral("cache"));
        folders = SongFileFolders{root.filePath(QStringLiteral("music")), root.filePath(QStringLiteral("cache"))};
        // Newest first: s3, s2, s1. s1 has the best bitrate and is starred.
        copies = {copy("s1", 1, 999, true), copy("s2", 2, 320, false), copy("s3", 3, 128, false)};
        // Two recorded download paths, both relative to the music folder. "s3.flac" lies inside it
        // and may be deleted; "../outside.flac" climbs out to the temporary root, where a real
        // file waits to show that a deletion leaves it alone.
        copies[2].localSong->cachedFilePath = QStringLiteral("s3.flac");
        copies[1].localSong->cachedFilePath = QStringLiteral("../outside.flac");
        test::awaitTask(SongQueries(database).saveSongsWithLocalState(copies));
        // Both playlists refer to s2, and they do so by its library row key, not by the item id
        // the server uses.
        test::awaitTask(PlaylistQueries(database).saveSongListRelations(
            {SongListRelation{QStringLiteral("pl1"), QStringLiteral("Mix"), RowKey(copies[1].rowId), QStringLiteral("Song"), 0,
                              QStringLiteral("e1")},
             SongListRelation{QStringLiteral("pl2"), QStringLiteral("Mix 2"), RowKey(copies[1].rowId), QStringLiteral("Song"),
                              0, QStringLiteral("e2")}}));
        // Each copy gets a file at the path derived by cachedAudioPath. The files behind the two
        // recorded download paths are created separately below.
        for (const SongEntity& song : copies)
            touch(cachedAudioPath(song, folders));
        touch(QDir(folders.musicFolder).filePath(QStringLiteral("s3.flac")));
        touch(root.filePath(QStringLiteral("outside.flac")));
    }
    void TearDown() override
    {
        // The client goes first, then the jobs still in the thread pool finish, then the results
        // they posted are delivered. All of this happens while the database, the bus and the other
        // members are still alive, because they are destroyed after TearDown.
        registry.detachClientDevice();
        QThreadPool::globalInstance()->waitForDone();
        test::drainEvents();
        // The toast centre is shared by the whole process, so it is emptied here and in SetUp to
        // keep one test's toasts out of the next.
        ToastCenter::instance().clear();
    }

    // `day` sets both the creation date and the file name: day 3 gives 3 January and
    // "/music/Band/Song3.flac". A higher day therefore means a newer copy.
    SongEntity copy(const char* libraryId, int day, qint64 bitRate, bool starred) const
    {
        Song song;
        song.serverType = QStringLiteral("jellyfin");
        song.serverId = records.config->id();
        song.sectionId = QStringLiteral("default");
        song.id = server->wireId(QString::fromLatin1(libraryId));
        song.title = QStringLiteral("Song");
        song.album = QStringLiteral("First");
        song.albumId = QStringLiteral("al1");
        song.artistIds = {QStringLiteral("ar1")};
        song.type = QStringLiteral("music");
        song.suffix = QStringLiteral("flac");
        song.bitRate = bitRate;
        song.canDelete = true;
        song.path = QStringLiteral("/music/Band/Song") + QString::number(day) + QStringLiteral(".flac");
        song.createTime = QDateTime(QDate(2024, 1, day), QTime(12, 0), Qt::UTC);
        if (starred)
            song.starred = QDateTime(QDate(2024, 2, 1), QTime(12, 0), Qt::UTC);
        SongEntity entity = buildSongModel(song);
        // SetUp writes through `localSong` without checking it, so the record has to exist here,
        // tied to the song by the same row id.
        entity.localSong = LocalSong();
        entity.localSong->rowId = entity.rowId;
        return entity;
    }
    static void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    // Taken from `copies`, which no deletion changes, so these remain the three original ids and
    // can be used afterwards to ask which rows are left.
    QStringList itemIds() const
    {
        QStringList ids;
        for (const SongEntity& song : copies)
            ids << song.id;
        return ids;
    }
    // These are the fake library's own ids such as "s1", not the wire ids held in `copies`, so the
    // two must not be compared with each other.
    QStringList serverSongs()
    {
        QStringList ids;
        for (const test::FakeSubsonicSong& song : server->library().songs)
            ids << song.id;
        return ids;
    }
    QStringList storedItemIds()
    {
        QStringList ids;
        for (const SongEntity& song :
             test::awaitTask(SongQueries(database).querySongsByServerItemIds(records.config->id(), itemIds())))
            ids << song.id;
        return ids;
    }
    static QStringList detailIds(const DuplicateDetailBloc& bloc)
    {
        QStringList ids;
        for (const DuplicateDetail& detail : bloc.state().details)
            ids << detail.itemId;
        return ids;
    }
    void load(DuplicateDetailBloc& bloc)
    {
        bloc.add(LoadDuplicateDetailEvent{itemIds()});
        ASSERT_TRUE(test::waitUntil([&] { return bloc.state().updated; }));
    }

    // The declaration order is also the construction order: `connectivity` needs the bus, and
    // `player` needs the members passed to it. Being declared last, the player is destroyed first,
    // while the back end registered with it by pointer still exists.
    AppEventBus bus;
    test::TempAppDirs dirs;
    test::ScopedFakeClock clock;
    std::unique_ptr<test::FakeJellyfinServer> server;
    LibraryDatabase database;
    ServerRegistry registry;
    test::TestServerRecords records;
    SongFileFolders folders;
    QList<SongEntity> copies;
    SettingsSections sections;
    ConnectivityState connectivity{bus};
    SharedUiState shared;
    PlayerEventStream playerEvents;
    test::ScriptedPlayerBackend backend{PlayerType::local};
    PlayerController player{playerEvents, database, bus, connectivity, shared, sections};
};

} // namespace

TEST_F(DuplicateDetailBlocTest, TheCopiesComeRatedWithTheirPlaylistsCountedByRowKey)
{
    // The item ids are passed oldest first, as s1, s2, s3, which here is also the rated order: s1
    // scores 4, s2 scores 1 and s3 has no reason at all.
    DuplicateDetailBloc bloc(registry, database, bus);
    EXPECT_EQ(printed(bloc.state()), QStringLiteral("DuplicateDetailInitial"));
    load(bloc);

    const QList<DuplicateDetail>& details = bloc.state().details;
    ASSERT_EQ(details.size(), 3);
    EXPECT_EQ(details[0].itemId, copies[0].id) << "starred with the best bitrate: 4";
    EXPECT_EQ(details[0].reasons, (QList<RateReason>{RateReason::maxBitrate, RateReason::loved}));
    EXPECT_EQ(details[1].itemId, copies[1].id) << "in two playlists: 1";
    // The bloc was asked by item id while the playlist rows hold row keys, so a count of 2 shows
    // that the ids were translated before counting.
    EXPECT_EQ(details[1].playlistCount, 2);
    EXPECT_EQ(details[1].reasons, QList<RateReason>{RateReason::inPlaylist});
    EXPECT_EQ(details[2].itemId, copies[2].id);
    EXPECT_EQ(details[2].path, QStringLiteral("/music/Band/Song3.flac"));
    EXPECT_TRUE(details[2].canDelete);
    EXPECT_TRUE(printed(bloc.state()).startsWith(QStringLiteral("DuplicateDetailUpdated{details: [DuplicateDetail{")));
    EXPECT_EQ(printed(DuplicateDetailEvent{LoadDuplicateDetailEvent{{QStringLiteral("a"), QStringLiteral("b")}}}),
              QStringLiteral("LoadDuplicateDetailEvent{songIds: [a, b]}"));

    // Marks the copy as having had its command copied; the ids are collected in a set.
    bloc.add(CopyDuplicateDeleteCommandEvent{copies[2].id});
    test::drainEvents();
    EXPECT_EQ(bloc.state().copiedItemIds, QSet<QString>{copies[2].id});
    EXPECT_EQ(printed(DuplicateDetailEvent{CopyDuplicateDeleteCommandEvent{QStringLiteral("x")}}),
              QStringLiteral("CopyDuplicateDeleteCommandEvent{itemId: x}"));
}

TEST_F(DuplicateDetailBlocTest, KeepingOneDeletesTheOthersEverywhereAndBothPagesFollow)
{
    // Both pages are loaded before anything is deleted, so what they show at the end comes from
    // following the deletion and not from a fresh load.
    DuplicateDetailBloc detail(registry, database, bus);
    load(detail);
    DuplicateBloc groups(registry, database, bus);
    Artist band;
    band.itemId = QStringLiteral("ar1");
    groups.add(LoadDuplicateGroupsEvent{band});
    ASSERT_TRUE(test::waitUntil([&] { return groups.state().updated; }));
    ASSERT_EQ(groups.state().groups.size(), 1);

    // The result is newest first, s3, s2, s1, whatever the order of the ids passed in, so it runs
    // opposite to `copies`: index 2 here is copies[0].
    const QList<SongEntity> songs = test::awaitTask(duplicateCopies(registry, database, itemIds()));
    const qsizetype keep = 2;  // newest first: s1 is the last
    EXPECT_EQ(confirmDeleteDuplicates(songs, keep).content,
              QStringLiteral("Are you sure you want to delete the duplicate songs of \"Song\" from the server?"));
    const Outcome outcome =
        test::awaitTask(deleteOtherDuplicates(registry, database, songs, keep, folders, bus, &player));
    test::drainEvents();

    EXPECT_EQ(outcome, Outcome::success(QStringLiteral("Delete Success")));
    EXPECT_EQ(serverSongs(), QStringList{QStringLiteral("s1")});
    EXPECT_EQ(storedItemIds(), QStringList{copies[0].id});
    // s2 was the sole entry of pl1, so the playlist is empty once the rows of the deleted song are
    // gone.
    EXPECT_TRUE(test::awaitTask(PlaylistQueries(database).querySongListRelationRange(QStringLiteral("pl1"), 0, 10)).isEmpty());
    EXPECT_FALSE(QFile::exists(cachedAudioPath(copies[1], folders)));
    EXPECT_FALSE(QFile::exists(QDir(folders.musicFolder).filePath(QStringLiteral("s3.flac"))));
    EXPECT_TRUE(QFile::exists(cachedAudioPath(copies[0], folders))) << "the kept copy's file stays";
    EXPECT_TRUE(QFile::exists(QDir(dirs.root()).filePath(QStringLiteral("outside.flac"))))
        << "a file outside the song folders is never deleted";
    EXPECT_EQ(detailIds(detail), QStringList{copies[0].id});
    EXPECT_EQ(groups.state().groups.first().songs.size(), 1) << "the group stays, with one song";
}

TEST_F(DuplicateDetailBlocTest, ARefusedOrImpossibleDeletionKeepsTheRows)
{
    DuplicateDetailBloc detail(registry, database, bus);
    load(detail);
    // The same list serves both attempts, since the first one must leave the three rows as they
    // were. Index 0 keeps s3, so s2 and s1 are the copies to delete.
    const QList<SongEntity> songs = test::awaitTask(duplicateCopies(registry, database, itemIds()));

    server->setDeletionAllowed(false);
    const Outcome refused = test::awaitTask(deleteOtherDuplicates(registry, database, songs, 0, folders, bus, &player));
    test::drainEvents();
    EXPECT_EQ(refused, Outcome::error(QStringLiteral("Delete failed")));
    EXPECT_EQ(serverSongs().size(), 3);
    EXPECT_EQ(storedItemIds().size(), 3);
    EXPECT_EQ(detailIds(detail).size(), 3);

    // Detached after the refusal has been checked, so the second attempt has no server to ask and
    // must end in a warning instead of an error.
    registry.detachClientDevice();
    const Outcome offline = test::awaitTask(deleteOtherDuplicates(registry, database, songs, 0, folders, bus, &player));
    test::drainEvents();
    EXPECT_EQ(offline, Outcome::warning(QStringLiteral("Not connected to the music service")))
        << "nothing was deleted on a server, so no success is reported";
    EXPECT_EQ(storedItemIds().size(), 3);
    EXPECT_EQ(detailIds(detail).size(), 3);
}

namespace {

enum class DeletingServer { accepts, refuses, absent };

// The newest copy (s3) plays, its download in the song cache; the deletion
// keeps one copy, and the server accepts, refuses or is not there.
struct PlayingCopyCase {
    const char* name;
    qsizetype keep;  // in the newest-first order of the group: 0 keeps the playing copy
    DeletingServer server;
    Outcome outcome;
    bool playingCopyDeleted;

    // GoogleTest uses this to show a failing case by its name; without it the parameter would be
    // printed as raw bytes.
    friend void PrintTo(const PlayingCopyCase& c, std::ostream* out) { *out << c.name; }
};

class PlayingCopyDeletion : public DuplicateDetailBlocTest, public ::testing::WithParamInterface<PlayingCopyCase> {};

} // namespace

TEST_P(PlayingCopyDeletion, TheSongPlayingNowIsReadAgainWhenItsFilesWent)
{
    const PlayingCopyCase& c = GetParam();
    const QString download = QDir(folders.songCacheFolder).filePath(QStringLiteral("s3-download.flac"));
    touch(download);
    // A copy of the record, so copies[2] still carries "s3.flac" afterwards. The new path is
    // absolute and lies in the song cache folder, and it is saved before the song is read for
    // playing.
    LocalSong record = *copies[2].localSong;
    record.cachedFilePath = download;
    test::awaitTask(SongQueries(database).saveLocalSong(record));
    test::usePlaybackTestSettings(sections);
    player.registerBackend(&backend);
    test::awaitTask(player.initPlayers());
    // Read back from the database because the queue must carry the download path saved just above,
    // which copies[2] does not have.
    const std::optional<SongEntity> playing = test::awaitTask(SongQueries(database).querySongByKey(copies[2].rowId));
    ASSERT_TRUE(playing.has_value());
    test::awaitTask(player.playQueue(PlayQueue({toQueueSong(*playing)}, 0, {}, {}, PlayMode::all)));
    test::drainEvents();
    ASSERT_TRUE(player.currentSong());
    ASSERT_EQ(player.currentSong()->cachedFilePath, download);
    int announced = 0;
    QObject context;
    // Listening starts after playback has begun and its events are drained, so announcements made
    // by the start are not counted.
    audioInfoEventsOf(player.events()).listen(&context, [&](const std::optional<QueueSong>&) { ++announced; });

    const QList<SongEntity> songs = test::awaitTask(duplicateCopies(registry, database, itemIds()));
    // The cases rely on this: the playing copy is at index 0, so keep 0 spares it and keep 2
    // deletes it along with s2.
    ASSERT_EQ(songs.first().rowId, copies[2].rowId);
    server->setDeletionAllowed(c.server == DeletingServer::accepts);
    // The client is detached this late because starting the player and reading the group come
    // first, with the server still attached.
    if (c.server == DeletingServer::absent)
        registry.detachClientDevice();
    const Outcome outcome = test::awaitTask(deleteOtherDuplicates(registry, database, songs, c.keep, folders, bus, &player));
    test::drainEvents();

    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(QFile::exists(download), !c.playingCopyDeleted);
    ASSERT_TRUE(player.currentSong());
    // The song stays current even when its copy was deleted, and just its file path is cleared, so
    // playback state and queue survive the deletion.
    EXPECT_EQ(player.currentSong()->rowId, RowKey(copies[2].rowId));
    EXPECT_EQ(player.currentSong()->cachedFilePath.value_or(QString()), c.playingCopyDeleted ? QString() : download)
        << "the queue no longer points at a deleted file";
    EXPECT_EQ(announced > 0, c.playingCopyDeleted) << "a song left alone is not announced again";
}

// With keep 2 the playing copy loses its files whether the server accepts, refuses or is absent;
// the server's answer decides the outcome, not the fate of the local files. With keep 0 its
// download stays and nothing is announced. The names become part of the test names, so they must
// be unique and consist of plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    DuplicateDeletion, PlayingCopyDeletion,
    ::testing::Values(
        PlayingCopyCase{"deleted", 2, DeletingServer::accepts, Outcome::success(QStringLiteral("Delete Success")), true},
        PlayingCopyCase{"kept", 0, DeletingServer::accepts, Outcome::success(QStringLiteral("Delete Success")), false},
        PlayingCopyCase{"refusedButFilesGone", 2, DeletingServer::refuses, Outcome::error(QStringLiteral("Delete failed")),
                        true},
        PlayingCopyCase{"noServerButFilesGone", 2, DeletingServer::absent,
                        Outcome::warning(QStringLiteral("Not connected to the music service")), true}),
    [](const ::testing::TestParamInfo<PlayingCopyCase>& info) { return std::string(info.param.name); });
