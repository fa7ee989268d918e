#pragma once

#include "core/async/Lifetime.h"
#include "model/server/MusicServerType.h"
#include "store/db/DatabaseError.h"
#include "store/db/DatabaseThread.h"
#include "store/db/WalCheckpointer.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace vantelo {

// The library database "vantelo.db": one SQLite file with the songs, albums,
// artists, playlists and folders of every configured server, the state kept
// only on this computer and the download queue. Opened once at start-up and
// kept for the whole run; every query of store/db runs on it through its
// database thread.
class LibraryDatabase {
public:
    struct Options {
        // The kind of the server in use while an old file is upgraded (one step
        // depends on it); subsonic when none is active.
        std::function<MusicServerType()> currentServerType;
    };

    LibraryDatabase();
    ~LibraryDatabase();
    LibraryDatabase(const LibraryDatabase&) = delete;
    LibraryDatabase& operator=(const LibraryDatabase&) = delete;

    // Opens the file at `path`, creating the schema in a new file or upgrading
    // an older one step by step in one transaction (a failing step leaves the
    // file at its old version and content and fails the open), then logs the
    // version. Throws DatabaseError.
    QCoro::Task<> open(const QString& path, Options options = {});
    bool isOpen() const { return m_thread->isOpen(); }
    QString path() const { return m_thread->path(); }
    // Tells, even once this database is gone, whether it still lives: work
    // that waits holds it as a WeakRef (core/async/WeakRef.h), so a use after
    // the close fails instead of reaching freed memory.
    LifeGuard lifeGuard() const { return m_lifetime.guard(); }

    // Runs `job` on the database thread (DatabaseThread::run); throws
    // DatabaseNotOpenError before the open has completed.
    template<typename Job>
    auto run(Job job) -> QCoro::Task<std::invoke_result_t<Job&, QSqlDatabase&>>
    {
        if (!isOpen())
            throw DatabaseNotOpenError();
        return m_thread->run(std::move(job));
    }

    // The SQLite user version of the open file.
    QCoro::Task<int> userVersion();

    // Builds the schema's plain indexes that the file lacks (an upgrade and
    // a first sync into an empty library leave them out), each in one sorted
    // pass on a connection of its own, and completes once they are in. Lists
    // and searches meanwhile read the tables without them; writes wait for
    // the index being built. The open starts one such build itself. A
    // failure is logged: the next open tries again.
    QCoro::Task<> buildMissingIndexes();

    // Fills the song search index up to the last row in steps of `stepRows`
    // rows, one database job each (other jobs run between them), and
    // completes once every row is indexed. A failure is logged: searches keep
    // reading the songs, and the next open goes on with the steps.
    QCoro::Task<> buildSearchIndex(int stepRows);
    // One such step, of the next `rows` rows not yet indexed; true once every
    // row is indexed (a step that finds none left marks the index complete).
    QCoro::Task<bool> stepSearchIndex(int rows);

    // Gives back the memory a burst of work left behind: the page caches of
    // the connections that read and write the library (filled by a sync's
    // writes and index builds, up to their cache size each), then the
    // allocator's free pages. Later reads fill the caches again as needed.
    QCoro::Task<> releaseMemory();

    // Completes once the log checkpoints the writes so far asked for have
    // run on the checkpoint connection; the counts of those run since the
    // open.
    QCoro::Task<WalCheckpointer::Counts> settleCheckpoints();

private:
    struct IndexBuild;
    DatabaseThread& indexThread();

    // Fills the song search index of an upgraded file one step per database
    // job, so other jobs run between the steps.
    void continueSearchIndexBuild();

    // First, so it goes last: the commits of the connections below call
    // into it until they close.
    std::unique_ptr<WalCheckpointer> m_checkpointer;
    // Before the connections: the main connection's hooks point into it.
    std::shared_ptr<IndexBuild> m_indexBuild;
    std::unique_ptr<DatabaseThread> m_thread;
    // Where missing indexes are built (none when it could not be opened: the
    // main connection builds them then).
    std::unique_ptr<DatabaseThread> m_indexBuilder;
    Lifetime m_lifetime;
};

// "<application support folder>/vantelo.db".
QString libraryDatabasePath();

// Opens `database` at `libraryDatabasePath()` (the start-up step); logs
// "数据库位置：" + path first. Throws DatabaseError, or when the platform has
// no application support folder. `database` lives for the whole run (the
// application context's).
QCoro::Task<> openLibraryDatabase(LibraryDatabase& database, LibraryDatabase::Options options = {});

} // namespace vantelo
