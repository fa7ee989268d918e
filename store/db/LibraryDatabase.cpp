#include "store/db/LibraryDatabase.h"

#include "core/logging/Log.h"
#include "core/platform/FreedMemory.h"
#include "core/storage/AppPaths.h"
#include "core/storage/PrivateFiles.h"
#include "store/db/LibrarySchema.h"
#include "store/db/MissingIndexes.h"
#include "store/db/SchemaUpgrade.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SqliteBatchStatement.h"
#include "store/db/SqlStatement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <sqlite3.h>

namespace vantelo {

namespace {

// Rows per step of the build an open resumes: small, so the lists and
// searches of a library just opened wait little behind a step.
constexpr int kOpenSearchIndexStepRows = 5000;

// How long a write of the app waits for another connection's lock before it
// fails.
constexpr qint64 kMainConnectionPatienceMs = 120000;

// Half-milliseconds without a poll of a waiting write after which the index
// build stops giving way to it.
constexpr int kQuietSpellPolls = 100;

// The page cache of the connection that serves lists and searches.
constexpr qint64 kServingCacheKiB = 2048;

// One step of the search index build; true once every row is indexed, or
// when the step failed (logged: searches keep reading the songs themselves).
bool searchIndexStep(QSqlDatabase& db, int rows)
{
    try {
        // Read first: a complete index needs no write lock.
        return SongSearchIndex::isReady(db) || SongSearchIndex::buildStep(db, rows);
    } catch (const DatabaseError& failure) {
        logError(QStringLiteral("搜索索引构建失败：") + failure.message());
        return true;
    }
}

int readUserVersion(QSqlDatabase& db)
{
    return static_cast<int>(SqlStatement(db, QStringLiteral("PRAGMA user_version")).exec().singleInt());
}

// Creates or upgrades the schema in one transaction, the new user version
// included, so a failure leaves the file exactly as it was.
void prepareSchema(QSqlDatabase& db, MusicServerType currentServerType)
{
    const int oldVersion = readUserVersion(db);
    const int newVersion = LibrarySchema::kCurrentVersion;
    if (oldVersion >= newVersion)
        return;
    SqlTransaction transaction(db);
    if (oldVersion == 0) {
        logInfo(QStringLiteral("正在创建数据库, 版本：%1").arg(newVersion));
        SchemaUpgrade::createSchema(db);
    } else {
        logInfo(QStringLiteral("升级数据库： %1 to %2").arg(oldVersion).arg(newVersion));
        SchemaUpgrade::upgradeSchema(db, oldVersion, newVersion, currentServerType);
    }
    execSql(db, QStringLiteral("PRAGMA user_version = %1").arg(newVersion));
    transaction.commit();
}

// The connection that serves lists and searches reads the file through a
// small page cache and no memory map. A map stays resident as far as it was
// ever read (the whole song table after one keyword), and a large cache fills
// up to its size; the system's file cache keeps the pages at hand either way.
// Bulk writes and index builds raise both for their own scope.
void readThroughSmallCache(QSqlDatabase& db)
{
    execSql(db, QStringLiteral("PRAGMA mmap_size=0"));
    execSql(db, QStringLiteral("PRAGMA cache_size=-%1").arg(kServingCacheKiB));
}

// SQLite gives the write-ahead log and the shared-memory file the mode of the
// database file: a database file made 0600 keeps all three to the user.
// Files of older versions, and their leftovers after a crash, are narrowed.
void prepareDatabaseFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (openPrivateFile(file, QIODevice::WriteOnly))
            file.close();
    }
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        restrictToOwner(path + suffix);
}

} // namespace

// Shared with the build's jobs, which may still run while the database object
// goes away.
struct LibraryDatabase::IndexBuild {
    std::atomic<bool> stopping = false;
    std::atomic<sqlite3*> connection = nullptr;

    // Set while a write of the main connection waits for the lock, cleared
    // by its commit. The build begins no further index meanwhile: the builder
    // takes the lock again within microseconds of its own commit, so a
    // waiting writer would otherwise miss every gap and wait for the whole
    // build (seconds at a million songs).
    std::atomic<bool> writerWaiting = false;
    std::atomic<quint64> writerPolls = 0;
    // Since when the main connection's current write waits; its own thread only.
    QElapsedTimer writerWait;

    // Instead of a busy timeout: the build waits for the main connection's
    // writes as long as they take, but not past a shutdown.
    static int waitForWriter(void* self, int)
    {
        if (static_cast<IndexBuild*>(self)->stopping)
            return 0;
        QThread::usleep(2000);
        return 1;
    }

    // The main connection's busy handler: the index builder may hold the
    // lock for the whole of one index.
    static int mainConnectionWaits(void* self, int attempt)
    {
        auto* build = static_cast<IndexBuild*>(self);
        if (attempt == 0)
            build->writerWait.start();
        if (build->writerWait.hasExpired(kMainConnectionPatienceMs)) {
            build->writerWaiting = false;
            return 0;
        }
        build->writerWaiting = true;
        ++build->writerPolls;
        QThread::usleep(1000);
        return 1;
    }

    // Not on rollback: a statement that finds the schema changed by the
    // index just built rolls back and runs again at once, still waiting.
    static int mainConnectionCommits(void* self)
    {
        static_cast<IndexBuild*>(self)->writerWaiting = false;
        return 0;
    }

    void watchMainConnection(sqlite3* connection)
    {
        sqlite3_busy_handler(connection, &IndexBuild::mainConnectionWaits, this);
        sqlite3_commit_hook(connection, &IndexBuild::mainConnectionCommits, this);
    }

    // Until the waiting write commits. A write that stopped waiting without
    // a commit (it failed or was rolled back) polls no more: after a quiet
    // spell the build goes on.
    void letWaitingWriterFirst()
    {
        quint64 seen = writerPolls;
        int quiet = 0;
        while (writerWaiting && !stopping) {
            QThread::usleep(500);
            const quint64 polls = writerPolls;
            quiet = polls == seen ? quiet + 1 : 0;
            seen = polls;
            if (quiet == kQuietSpellPolls)
                writerWaiting = false;
        }
    }

    // One index per transaction, so a write of the main connection waits for
    // one index at most.
    void buildAll(QSqlDatabase& db)
    {
        // The common case, every open of a complete file, changes no setting.
        try {
            if (MissingIndexes::definitions(db).isEmpty())
                return;
        } catch (const DatabaseError& failure) {
            if (!stopping)
                logError(QStringLiteral("索引构建失败：") + failure.message());
            return;
        }
        const IndexBuildSettings settings(db);
        for (;;) {
            letWaitingWriterFirst();
            if (stopping)
                return;
            // Immediate: the list of missing indexes must still hold when
            // the write begins.
            bool begun = false;
            try {
                execSql(db, QStringLiteral("BEGIN IMMEDIATE"));
                begun = true;
                const QStringList missing = MissingIndexes::definitions(db);
                if (missing.isEmpty()) {
                    execSql(db, QStringLiteral("COMMIT"));
                    return;
                }
                {
                    const SorterThreads sorting(db);
                    execSql(db, missing.first());
                }
                execSql(db, QStringLiteral("COMMIT"));
            } catch (const DatabaseError& failure) {
                if (begun)
                    sqlite3_exec(sqliteConnection(db), "ROLLBACK", nullptr, nullptr, nullptr);
                if (!stopping)
                    logError(QStringLiteral("索引构建失败：") + failure.message());
                return;
            }
        }
    }
};

LibraryDatabase::LibraryDatabase()
    : m_checkpointer(std::make_unique<WalCheckpointer>()),
      m_indexBuild(std::make_shared<IndexBuild>()),
      m_thread(std::make_unique<DatabaseThread>())
{
}

LibraryDatabase::~LibraryDatabase()
{
    // From here on, work still holding the database fails at its next use.
    m_lifetime.end();
    // An index build in flight stops at once and rolls back: the next open
    // builds it again. Then both connections close.
    m_indexBuild->stopping = true;
    if (sqlite3* connection = m_indexBuild->connection.load())
        sqlite3_interrupt(connection);
    m_indexBuilder.reset();
}

QCoro::Task<> LibraryDatabase::open(const QString& path, Options options)
{
    const MusicServerType kind = options.currentServerType ? options.currentServerType() : MusicServerType::subsonic;
    prepareDatabaseFile(path);
    co_await m_thread->open(path);
    std::exception_ptr error;
    try {
        co_await m_thread->run([kind, build = m_indexBuild.get()](QSqlDatabase& db) {
            SongSearchIndex::prepareConnection(db);
            prepareSchema(db, kind);
            logInfo(QStringLiteral("数据库版本：%1").arg(readUserVersion(db)));
            build->watchMainConnection(sqliteConnection(db));
            readThroughSmallCache(db);
        });
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // Not open: the connection goes with its thread.
        m_thread = std::make_unique<DatabaseThread>();
        std::rethrow_exception(error);
    }
    // Without it each writing connection checkpoints in its own commits, as
    // SQLite does by itself.
    WalCheckpointer* checkpointer = nullptr;
    try {
        QCoro::Task<> opening = m_checkpointer->open(path);
        co_await std::move(opening);
        checkpointer = m_checkpointer.get();
        QCoro::Task<> watching = m_thread->run([checkpointer](QSqlDatabase& db) { checkpointer->watch(db); });
        co_await std::move(watching);
    } catch (const DatabaseError& failure) {
        logError(QStringLiteral("数据库日志检查点连接打开失败：") + failure.message());
    }
    auto builder = std::make_unique<DatabaseThread>();
    try {
        QCoro::Task<> opening = builder->open(path);
        co_await std::move(opening);
        std::shared_ptr<IndexBuild> build = m_indexBuild;
        // Named: GCC 12 destroys temporaries of a co_await expression twice.
        QCoro::Task<> preparing = builder->run([build, checkpointer](QSqlDatabase& db) {
            SongSearchIndex::prepareConnection(db);
            if (checkpointer)
                checkpointer->watch(db);
            sqlite3* connection = sqliteConnection(db);
            sqlite3_busy_handler(connection, &IndexBuild::waitForWriter, build.get());
            build->connection = connection;
        });
        co_await std::move(preparing);
        m_indexBuilder = std::move(builder);
    } catch (const DatabaseError& failure) {
        logError(QStringLiteral("索引构建连接打开失败：") + failure.message());
    }
    // Not awaited: the first list or search must not wait for it.
    std::shared_ptr<IndexBuild> build = m_indexBuild;
    indexThread().post([build](QSqlDatabase& db) { build->buildAll(db); }, [] {});
    continueSearchIndexBuild();
}

QCoro::Task<> LibraryDatabase::releaseMemory()
{
    if (!isOpen())
        co_return;
    if (m_indexBuilder) {
        QCoro::Task<> builder =
            m_indexBuilder->run([](QSqlDatabase& db) { sqlite3_db_release_memory(sqliteConnection(db)); });
        co_await std::move(builder);
    }
    QCoro::Task<> main = m_thread->run([](QSqlDatabase& db) {
        sqlite3_db_release_memory(sqliteConnection(db));
        returnFreedMemory();
    });
    co_await std::move(main);
}

DatabaseThread& LibraryDatabase::indexThread() { return m_indexBuilder ? *m_indexBuilder : *m_thread; }

QCoro::Task<> LibraryDatabase::buildMissingIndexes()
{
    if (!isOpen())
        throw DatabaseNotOpenError();
    std::shared_ptr<IndexBuild> build = m_indexBuild;
    // Queued behind a build in flight, so it completes once that one did too.
    QCoro::Task<> building = indexThread().run([build](QSqlDatabase& db) { build->buildAll(db); });
    co_await std::move(building);
}

QCoro::Task<> LibraryDatabase::buildSearchIndex(int stepRows)
{
    for (;;) {
        QCoro::Task<bool> step = stepSearchIndex(stepRows);
        const bool finished = co_await std::move(step);
        if (finished)
            co_return;
    }
}

QCoro::Task<bool> LibraryDatabase::stepSearchIndex(int rows)
{
    return run([rows](QSqlDatabase& db) { return searchIndexStep(db, rows); });
}

void LibraryDatabase::continueSearchIndexBuild()
{
    auto finished = std::make_shared<bool>(false);
    // `done` runs on the main thread only while the thread object lives,
    // and this object owns that thread.
    m_thread->post(
        [finished](QSqlDatabase& db) { *finished = searchIndexStep(db, kOpenSearchIndexStepRows); },
        [this, finished] {
            if (!*finished)
                continueSearchIndexBuild();
        });
}

QCoro::Task<WalCheckpointer::Counts> LibraryDatabase::settleCheckpoints()
{
    QCoro::Task<WalCheckpointer::Counts> settling = m_checkpointer->settle();
    co_return co_await std::move(settling);
}

QCoro::Task<int> LibraryDatabase::userVersion()
{
    co_return co_await run([](QSqlDatabase& db) { return readUserVersion(db); });
}

QString libraryDatabasePath()
{
    const QString folder = AppPaths::applicationSupportDir();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(LibrarySchema::kFileName);
}

QCoro::Task<> openLibraryDatabase(LibraryDatabase& database, LibraryDatabase::Options options)
{
    const QString path = libraryDatabasePath();
    if (path.isEmpty())
        throw DatabaseError(QStringLiteral("Unable to get application support directory"));
    logInfo(QStringLiteral("数据库位置：") + path);
    makePrivateFolder(QFileInfo(path).absolutePath());
    // A named task: GCC 12 destroys temporaries of a co_await expression twice.
    auto opening = database.open(path, std::move(options));
    co_await std::move(opening);
}

} // namespace vantelo
