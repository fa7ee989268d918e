#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSqlDatabase>
#include <QThread>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace vantelo {

class DatabaseWorker;

// One SQLite connection (QSQLITE, WAL journal) that lives on a thread of its
// own, so database work never blocks the main loop.
//
// Use: from a coroutine on the main thread,
//
//     const int count = co_await thread.run([](QSqlDatabase& db) {
//         return SqlStatement(db, "select count(*) from song").exec().singleInt();
//     });
//
// - `run` posts the job to the database thread and resumes the awaiting
//   coroutine on the thread that owns this object (the main thread) with the
//   job's result. A job that throws (DatabaseError, RowTypeError, ...) makes the
//   `co_await` throw the same exception: failures never come back as empty
//   results.
// - Jobs run one at a time in the order `run` was called, so a write followed
//   by a read sees the write, whether or not the caller awaited in between.
// - A job gets the connection by reference and must not keep it, nor any
//   QSqlQuery, beyond its own call; it must not capture main-thread objects it
//   then changes (copy the values in, return the results out).
// - Several statements that must all succeed or all fail go in one job inside
//   an `SqlTransaction` (store/db/SqlStatement.h).
//
// Destroying the object runs the jobs already queued, closes the connection
// and stops the thread; coroutines still waiting then are never resumed.
class DatabaseThread : public QObject {
    Q_OBJECT
public:
    DatabaseThread();
    ~DatabaseThread() override;
    DatabaseThread(const DatabaseThread&) = delete;
    DatabaseThread& operator=(const DatabaseThread&) = delete;

    // Opens (creating when absent) the SQLite file at `path` on the database
    // thread, with WAL journaling. Throws DatabaseError when it cannot.
    QCoro::Task<> open(const QString& path);
    bool isOpen() const { return m_open; }
    QString path() const { return m_path; }

    template<typename Job>
    auto run(Job job) -> QCoro::Task<std::invoke_result_t<Job&, QSqlDatabase&>>;

    // The building block of `run`: runs `job` on the database thread, then
    // `done` on this object's thread. `job` must not throw.
    void post(std::function<void(QSqlDatabase&)> job, std::function<void()> done);

private:
    struct Awaiter {
        DatabaseThread* thread;
        std::function<void(QSqlDatabase&)> job;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> awaiting)
        {
            thread->post(std::move(job), [awaiting] { awaiting.resume(); });
        }
        void await_resume() const noexcept {}
    };

    QThread m_thread;
    DatabaseWorker* m_worker = nullptr;
    bool m_open = false;
    QString m_path;
};

template<typename Job>
auto DatabaseThread::run(Job job) -> QCoro::Task<std::invoke_result_t<Job&, QSqlDatabase&>>
{
    using Result = std::invoke_result_t<Job&, QSqlDatabase&>;
    std::exception_ptr error;
    if constexpr (std::is_void_v<Result>) {
        // A named awaiter: GCC 12 destroys temporaries of a co_await expression twice.
        Awaiter awaiter{this, [&](QSqlDatabase& db) {
                            try {
                                job(db);
                            } catch (...) {
                                error = std::current_exception();
                            }
                        }};
        co_await awaiter;
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<Result> result;
        Awaiter awaiter{this, [&](QSqlDatabase& db) {
                            try {
                                result.emplace(job(db));
                            } catch (...) {
                                error = std::current_exception();
                            }
                        }};
        co_await awaiter;
        if (error)
            std::rethrow_exception(error);
        co_return std::move(*result);
    }
}

} // namespace vantelo
