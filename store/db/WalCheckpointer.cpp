#include "store/db/WalCheckpointer.h"

#include "core/logging/Log.h"
#include "store/db/DatabaseError.h"
#include "store/db/SqliteBatchStatement.h"

#include <algorithm>
#include <atomic>
#include <sqlite3.h>

namespace vantelo {

// Shared by the object, its thread's jobs and the hooks of the watched
// connections, which run on their own threads.
struct WalCheckpointer::Shared {
    WalCheckpointer::Limits limits;
    // Set once the checkpoint connection is open; outlives every watcher.
    DatabaseThread* thread = nullptr;
    std::atomic<bool> queued = false;
    std::atomic<bool> stopping = false;
    // The log's length at the last watched commit.
    std::atomic<int> lastLogPages = 0;

    std::atomic<quint64> requests = 0;
    std::atomic<quint64> checkpoints = 0;
    std::atomic<quint64> framesCopied = 0;
    std::atomic<quint64> failures = 0;
    std::atomic<quint64> writerCheckpoints = 0;

    // Runs inside the watched connection's commit, after the frames are in
    // the log: posts, never waits.
    static int onCommit(void* self, sqlite3* connection, const char* name, int logPages)
    {
        auto* shared = static_cast<Shared*>(self);
        // One large commit into a log just started is the thread's to copy;
        // a log already past the bound before this commit has not restarted
        // since, so the thread does not keep up.
        const int before = shared->lastLogPages.exchange(logPages, std::memory_order_relaxed);
        if (before >= shared->limits.writerPages && logPages >= before) {
            // Copied here, as SQLite itself would. Busy at once while the
            // checkpoint thread copies: this commit's frames are then its
            // to copy next.
            if (sqlite3_wal_checkpoint_v2(connection, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
                shared->writerCheckpoints.fetch_add(1, std::memory_order_relaxed);
            else
                shared->request();
        } else if (logPages >= shared->limits.requestPages) {
            shared->request();
        }
        return SQLITE_OK;
    }

    void request()
    {
        if (stopping.load(std::memory_order_relaxed) || queued.exchange(true))
            return;
        requests.fetch_add(1, std::memory_order_relaxed);
        thread->post([self = this](QSqlDatabase& db) { self->checkpoint(db); }, [] {});
    }

    void checkpoint(QSqlDatabase& db)
    {
        // Cleared first: a commit from here on asks again.
        queued = false;
        if (stopping)
            return;
        try {
            int logFrames = 0;
            int copiedFrames = 0;
            const int result = sqlite3_wal_checkpoint_v2(sqliteConnection(db), "main", SQLITE_CHECKPOINT_PASSIVE,
                                                         &logFrames, &copiedFrames);
            if (result == SQLITE_OK) {
                checkpoints.fetch_add(1, std::memory_order_relaxed);
                framesCopied.fetch_add(quint64(std::max(0, copiedFrames)), std::memory_order_relaxed);
                return;
            }
            failures.fetch_add(1, std::memory_order_relaxed);
            logWarning(QStringLiteral("数据库日志检查点未完成：") + QString::fromUtf8(sqlite3_errstr(result)));
        } catch (const DatabaseError& failure) {
            failures.fetch_add(1, std::memory_order_relaxed);
            logWarning(QStringLiteral("数据库日志检查点未完成：") + failure.message());
        }
    }

    Counts counts() const
    {
        return {requests.load(), checkpoints.load(), framesCopied.load(), failures.load(), writerCheckpoints.load()};
    }
};

WalCheckpointer::WalCheckpointer(Limits limits)
    : m_shared(std::make_shared<Shared>()), m_thread(std::make_unique<DatabaseThread>())
{
    m_shared->limits = limits;
}

WalCheckpointer::~WalCheckpointer()
{
    // A checkpoint in flight is left to finish rather than interrupted: the
    // close of the last connection copies whatever it left anyway.
    m_shared->stopping = true;
    m_thread.reset();
}

QCoro::Task<> WalCheckpointer::open(const QString& path)
{
    QCoro::Task<> opening = m_thread->open(path);
    co_await std::move(opening);
    const qint64 kept = m_shared->limits.keptLogBytes;
    // Named: GCC 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<> preparing = m_thread->run([kept](QSqlDatabase& db) {
        // Its own commits are none; the limit holds for the close, which may
        // be the last one and copy the log.
        const QByteArray limit = "PRAGMA journal_size_limit=" + QByteArray::number(kept);
        sqlite3_exec(sqliteConnection(db), limit.constData(), nullptr, nullptr, nullptr);
    });
    co_await std::move(preparing);
    m_shared->thread = m_thread.get();
}

void WalCheckpointer::watch(QSqlDatabase& db) const
{
    if (!m_shared->thread)
        return;
    sqlite3* connection = sqliteConnection(db);
    const QByteArray limit = "PRAGMA journal_size_limit=" + QByteArray::number(m_shared->limits.keptLogBytes);
    sqlite3_exec(connection, limit.constData(), nullptr, nullptr, nullptr);
    // Replaces SQLite's automatic checkpoint on this connection.
    sqlite3_wal_hook(connection, &Shared::onCommit, m_shared.get());
}

WalCheckpointer::Counts WalCheckpointer::counts() const { return m_shared->counts(); }

QCoro::Task<WalCheckpointer::Counts> WalCheckpointer::settle()
{
    if (m_thread->isOpen()) {
        // Jobs run in order: this one runs after every checkpoint posted so far.
        QCoro::Task<> draining = m_thread->run([](QSqlDatabase&) {});
        co_await std::move(draining);
    }
    co_return m_shared->counts();
}

} // namespace vantelo
