#include "store/db/DatabaseThread.h"

#include "store/db/DatabaseError.h"
#include "store/db/SqlStatement.h"

#include <QAtomicInteger>
#include <QMetaObject>
#include <QSqlError>

namespace vantelo {

// Lives on the database thread and owns the connection there: Qt allows a
// connection to be used only by the thread that created it.
class DatabaseWorker : public QObject {
public:
    QSqlDatabase database;
    QString connectionName;

    ~DatabaseWorker() override { close(); }

    void close()
    {
        if (connectionName.isEmpty())
            return;
        database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        connectionName.clear();
    }
};

namespace {
QAtomicInteger<quint64> connectionCounter;
}

DatabaseThread::DatabaseThread()
{
    m_thread.setObjectName(QStringLiteral("vantelo-db"));
    m_worker = new DatabaseWorker;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

DatabaseThread::~DatabaseThread()
{
    // Queued after every job already posted, so those finish first. The quit
    // is asked from inside that last job: quit() called from here could end
    // the thread's loop before it reached the jobs still queued.
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, thread = &m_thread] {
            worker->close();
            thread->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
}

void DatabaseThread::post(std::function<void(QSqlDatabase&)> job, std::function<void()> done)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, worker = m_worker, job = std::move(job), done = std::move(done)]() mutable {
            job(worker->database);
            QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

QCoro::Task<> DatabaseThread::open(const QString& path)
{
    const QString name = QStringLiteral("vantelo-db-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    std::exception_ptr error;
    Awaiter awaiter{this, [&, worker = m_worker](QSqlDatabase&) {
                         try {
                             worker->close();
                             worker->connectionName = name;
                             worker->database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                             worker->database.setDatabaseName(path);
                             if (!worker->database.open())
                                 throw DatabaseError(QStringLiteral("Cannot open the database %1: %2")
                                                         .arg(path, worker->database.lastError().text()));
                             QSqlDatabase& db = worker->database;
                             SqlStatement(db, QStringLiteral("PRAGMA journal_mode=WAL")).exec();
                             // WAL with NORMAL sync cannot corrupt the file; a crash may lose
                             // only the last transactions, which the next sync restores.
                             SqlStatement(db, QStringLiteral("PRAGMA synchronous=NORMAL")).exec();
                             SqlStatement(db, QStringLiteral("PRAGMA busy_timeout=5000")).exec();
                             // List pages scan the song table: keep it in memory.
                             SqlStatement(db, QStringLiteral("PRAGMA cache_size=-32768")).exec();
                             SqlStatement(db, QStringLiteral("PRAGMA mmap_size=268435456")).exec();
                             // Rows that an insert replaces fire the delete triggers
                             // too, so the search index drops their old text.
                             SqlStatement(db, QStringLiteral("PRAGMA recursive_triggers=ON")).exec();
                         } catch (...) {
                             error = std::current_exception();
                             worker->close();
                         }
                     }};
    co_await awaiter;
    if (error)
        std::rethrow_exception(error);
    m_open = true;
    m_path = path;
}

} // namespace vantelo
