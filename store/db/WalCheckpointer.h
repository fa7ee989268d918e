#pragma once

#include "store/db/DatabaseThread.h"

#include <QCoroTask>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantelo {

// Copies the write-ahead log into the database file on a connection and
// thread of its own. SQLite's own automatic checkpoint runs inside whichever
// commit makes the log pass its limit: the page copy and two syncs of the
// disk then land on the connection that writes, in the middle of a sync's
// page writes or between two index builds. A connection watched here asks
// instead: its commit only posts a checkpoint to this thread once the log is
// long enough, and goes on writing.
//
// - Requests coalesce: at most one checkpoint waits in the queue.
// - Checkpoints are passive: they copy what no reader still needs and never
//   wait for a writer or a reader. One that fails or finds another running
//   is logged and tried again on the next request.
// - A passive checkpoint cannot restart a log that a writer keeps adding to.
//   The log restarts at the first write that begins once everything is
//   copied, and the file then shrinks back to `Limits::keptLogBytes`. Should
//   a log already past `Limits::writerPages` grow further, the writer's own
//   commit copies it, as SQLite would. One large commit into a short log is
//   still the thread's to copy.
//
// Crash safety is SQLite's own: the journal mode and the sync level of the
// connections stay as they are.
//
// Must outlive every connection it watches: their commits call into it.
// Destroying it drops a checkpoint still queued, lets one that runs finish,
// then closes its connection.
class WalCheckpointer {
public:
    struct Limits {
        // Log length, in pages, at which a commit asks for a checkpoint
        // (SQLite's own automatic checkpoint runs at the same length).
        int requestPages = 1000;
        // Log length past which a further commit copies the log itself.
        int writerPages = 32768;
        // Size the log file is cut back to once it restarts.
        qint64 keptLogBytes = qint64(32) << 20;
    };

    struct Counts {
        quint64 requests = 0;           // checkpoints posted to the thread
        quint64 checkpoints = 0;        // run by the thread and completed
        quint64 framesCopied = 0;       // log frames those copied
        quint64 failures = 0;           // run by the thread and failed or busy
        quint64 writerCheckpoints = 0;  // run inside a writer's commit
    };

    explicit WalCheckpointer(Limits limits);
    WalCheckpointer() : WalCheckpointer(Limits{}) {}
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Opens the checkpoint connection to the file at `path` (already in WAL
    // mode). Throws DatabaseError.
    QCoro::Task<> open(const QString& path);
    bool isOpen() const { return m_thread->isOpen(); }

    // Hands the checkpoints of `db`'s log to this object; from a job on the
    // connection's own thread. Before the open it changes nothing. Throws
    // DatabaseError when `db` is no SQLite connection.
    void watch(QSqlDatabase& db) const;

    // The counts so far.
    Counts counts() const;
    // Completes once the checkpoints requested so far have run; their counts.
    QCoro::Task<Counts> settle();

    // The checkpoint connection's thread (tests hold it to keep checkpoints
    // from running).
    DatabaseThread& thread() { return *m_thread; }

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<DatabaseThread> m_thread;
};

} // namespace vantelo
