#include "store/db/SqlStatement.h"

#include "FakeClock.h"
#include "fakes/FakeSubsonicLibraryServer.h"
#include "tests/store/sync/WireSyncFixture.h"

#include <QSet>
#include <memory>

using namespace vantelo;

namespace {

constexpr qint64 kSongs = 2001;
constexpr qint64 kAlbums = 69;
constexpr qint64 kArtists = 23;

DataFetchSettings incremental(bool on)
{
    DataFetchSettings settings;
    settings.incrementalSync = on;
    return settings;
}

qint64 rowsIn(LibraryDatabase& database, const QString& table)
{
    return test::awaitTask(database.run([table](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("select count(*) from ") + table).exec().singleInt();
    }));
}

QSet<QString> storedSongIds(LibraryDatabase& database)
{
    return test::awaitTask(database.run([](QSqlDatabase& db) {
        QSet<QString> ids;
        SqlStatement read(db, QStringLiteral("select item_id from song"));
        read.exec();
        while (read.next())
            ids.insert(read.query().value(0).toString());
        return ids;
    }));
}

// How a run is cut short at a page the server holds back.
enum class Cut {
    killed, // the process dies: what it committed stays, nothing of it runs again
    failed, // the held request times out and the same runner is asked again (Refresh)
};

// A first synchronisation cut at a page: 2,001 songs on the Subsonic fake (500
// per page, two pages at a time), 69 albums, 23 artists.
class UnfinishedSync : public test::WireSyncFixture<test::FakeSubsonicLibraryServer> {
protected:
    UnfinishedSync() : WireSyncFixture(MusicServerType::subsonic, test::FakeSubsonicLibrary::generated(23, 3, 29)) {}

    // Starts a run on the fixture's runner that stops at the held pages;
    // returns once the run waits there with everything before them
    // committed (`songsStored` songs; `songPassEnded`: the song pass is over).
    void startAndStopAtHeldPages(qint64 songsStored, bool songPassEnded)
    {
        m_firstRun.emplace(firstRun());
        const test::FakeSubsonicQuirks::HeldPages held = *server.quirks().heldPages;
        ASSERT_TRUE(test::waitUntil([&] {
            bool heldAsked = false;
            for (const test::RecordedRequest& request : server.callsOf(held.method))
                heldAsked |= request.params().queryItemValue(held.offsetParameter).toInt() >= held.from;
            return heldAsked && (!songPassEnded || songPassOver()) && count("song") == songsStored;
        }));
        ASSERT_FALSE(m_firstRunEnded);
    }

    QCoro::Task<> firstRun()
    {
        BackgroundTaskSink sink = [events = m_events](BackgroundTaskEvent event) { events->push_back(std::move(event)); };
        QCoro::Task<> running = runner.startServerDataSync(std::move(sink), false, nullptr);
        co_await std::move(running);
        m_firstRunEnded = true;
    }

    bool songPassOver() const
    {
        for (const BackgroundTaskEvent& event : *m_events) {
            const auto* removed = std::get_if<RemoveBackgroundTaskEvent>(&event);
            if (removed && removed->taskType == BackgroundTaskType::loadingSong)
                return true;
        }
        return false;
    }

    // The held requests time out: the first run ends.
    void timeOutHeldPages()
    {
        clock->advance(std::chrono::seconds(31));
        ASSERT_TRUE(test::waitUntil([&] { return m_firstRunEnded; }));
    }

    // The committed content of the library now, as a process killed now
    // leaves it, in a file of its own.
    QString killedCopy()
    {
        const QString path = QDir(dirs.root()).filePath(QStringLiteral("killed%1.db").arg(++m_kills));
        test::awaitTask(database.run([path](QSqlDatabase& db) { execSql(db, QStringLiteral("VACUUM INTO ?"), {path}); }));
        return path;
    }

    void syncWith(ServerSyncRunner& syncRunner)
    {
        test::awaitTask(syncRunner.startServerDataSync([](BackgroundTaskEvent) {}, false, nullptr));
    }

    void expectWholeLibrary(LibraryDatabase& library)
    {
        EXPECT_EQ(rowsIn(library, QStringLiteral("song")), kSongs);
        EXPECT_EQ(rowsIn(library, QStringLiteral("album")), kAlbums);
        EXPECT_EQ(rowsIn(library, QStringLiteral("artist")), kArtists);
        EXPECT_EQ(rowsIn(library, QStringLiteral("sync_state where finished = 1")), 1);
    }

    test::ScopedFakeClock clock;
    std::shared_ptr<std::vector<BackgroundTaskEvent>> m_events = std::make_shared<std::vector<BackgroundTaskEvent>>();
    std::optional<QCoro::Task<>> m_firstRun;
    bool m_firstRunEnded = false;
    int m_kills = 0;
};

struct CutCase {
    const char* name;
    bool serverTellsCount;
    bool incrementalSync;
    test::FakeSubsonicQuirks::HeldPages held;
    qint64 songsStored;
    bool songPassEnded;
    Cut cut;
};

class CutRun : public UnfinishedSync, public ::testing::WithParamInterface<CutCase> {};

const test::FakeSubsonicQuirks::HeldPages kSongsAfterTheFirstPair{"search3", "songOffset", 1000};
// The first album pair waits for its second page.
const test::FakeSubsonicQuirks::HeldPages kSecondAlbumPage{"getAlbumList2", "offset", 500};

} // namespace

// Neither count tells a cut copy from a whole one: a server without a song
// count whose listing stopped after its first pages (incremental sync off, so
// local songs would mean nothing to do), or one with a count whose songs were
// all stored before the albums were cut. The next start, or a Refresh on the
// same runner, copies the library in full.
TEST_P(CutRun, IsCompletedByTheNextRun)
{
    const CutCase& row = GetParam();
    if (!row.serverTellsCount)
        server.quirks().missingMethods = {QStringLiteral("getScanStatus")};
    server.quirks().heldPages = row.held;
    dataFetch.set(incremental(row.incrementalSync));

    startAndStopAtHeldPages(row.songsStored, row.songPassEnded);
    ASSERT_FALSE(HasFatalFailure());
    if (row.cut == Cut::killed) {
        const QString killed = killedCopy();
        // The first run's process is gone: its runner never writes to this
        // file again.
        timeOutHeldPages();
        server.quirks().heldPages.reset();
        LibraryDatabase restarted;
        test::awaitTask(restarted.open(killed));
        ASSERT_EQ(rowsIn(restarted, QStringLiteral("song")), row.songsStored);
        ServerSyncRunner nextStart(registry, restarted, dataFetch);
        syncWith(nextStart);
        expectWholeLibrary(restarted);
    } else {
        timeOutHeldPages();
        ASSERT_EQ(count("song"), row.songsStored);
        ASSERT_EQ(count("album"), 0);
        server.quirks().heldPages.reset();
        syncWith(runner);
        expectWholeLibrary(database);
    }
}

INSTANTIATE_TEST_SUITE_P(
    UnfinishedSync, CutRun,
    ::testing::Values(
        CutCase{"NoCountKilledAfterTheFirstSongPages", false, false, kSongsAfterTheFirstPair, 1000, false, Cut::killed},
        CutCase{"NoCountFailedAfterTheFirstSongPages", false, false, kSongsAfterTheFirstPair, 1000, false, Cut::failed},
        CutCase{"CountToldKilledInTheAlbumPass", true, true, kSecondAlbumPage, kSongs, true, Cut::killed},
        CutCase{"CountToldAlbumPagesFailed", true, true, kSecondAlbumPage, kSongs, true, Cut::failed}),
    [](const auto& info) { return std::string(info.param.name); });

// The run completing a cut one lists every song again, so it may sweep: the
// songs the server dropped meanwhile (stored ones and one never reached)
// leave, every other song stays.
TEST_F(UnfinishedSync, TheRunCompletingACutOneRemovesExactlyTheDroppedSongs)
{
    server.quirks().missingMethods = {QStringLiteral("getScanStatus")};
    server.quirks().heldPages = test::FakeSubsonicQuirks::HeldPages{"search3", "songOffset", 1000};
    dataFetch.set(incremental(false));
    startAndStopAtHeldPages(1000, false);
    const QString killed = killedCopy();
    timeOutHeldPages();

    const QStringList dropped{QStringLiteral("s10"), QStringLiteral("s600"), QStringLiteral("s1500")};
    server.library().songs.removeIf([&](const test::FakeSubsonicSong& song) { return dropped.contains(song.id); });
    server.quirks().heldPages.reset();
    LibraryDatabase restarted;
    test::awaitTask(restarted.open(killed));
    ServerSyncRunner nextStart(registry, restarted, dataFetch);
    syncWith(nextStart);

    QSet<QString> onServer;
    for (const test::FakeSubsonicSong& song : server.library().songs)
        onServer.insert(song.id);
    ASSERT_EQ(onServer.size(), kSongs - 3);
    const QSet<QString> stored = storedSongIds(restarted);
    EXPECT_EQ(QStringList((stored - onServer).values()).join(u' ').toStdString(), "") << "kept though dropped";
    EXPECT_EQ(QStringList((onServer - stored).values()).join(u' ').toStdString(), "") << "missing";
}

// A run that reached its end leaves nothing to complete: with incremental
// sync off and songs stored, later runs (on this runner or after a restart)
// ask for no song page.
TEST_F(UnfinishedSync, AFinishedRunIsNotRunAgain)
{
    dataFetch.set(incremental(false));
    sync();
    expectWholeLibrary(database);
    server.library().addSong(QStringLiteral("late"), QStringLiteral("Late song"), QStringLiteral("al1"));

    server.clearRequests();
    sync();
    EXPECT_TRUE(server.callsOf(QStringLiteral("search3")).isEmpty());
    ServerSyncRunner nextStart(registry, database, dataFetch);
    syncWith(nextStart);
    EXPECT_TRUE(server.callsOf(QStringLiteral("search3")).isEmpty());
    EXPECT_EQ(count("song"), kSongs);
}
