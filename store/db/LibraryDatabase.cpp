#include "store/db/LibraryDatabase.h"

#include "core/logging/Log.h"
#include "core/storage/AppPaths.h"
#include "store/db/LibrarySchema.h"
#include "store/db/SchemaUpgrade.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SqlStatement.h"

#include <QDir>
#include <QFileInfo>

namespace vantelo {

namespace {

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

} // namespace

LibraryDatabase::LibraryDatabase() : m_thread(std::make_unique<DatabaseThread>()) {}

LibraryDatabase::~LibraryDatabase() = default;

QCoro::Task<> LibraryDatabase::open(const QString& path, Options options)
{
    const MusicServerType kind = options.currentServerType ? options.currentServerType() : MusicServerType::subsonic;
    co_await m_thread->open(path);
    std::exception_ptr error;
    try {
        co_await m_thread->run([kind](QSqlDatabase& db) {
            SongSearchIndex::prepareConnection(db);
            prepareSchema(db, kind);
            logInfo(QStringLiteral("数据库版本：%1").arg(readUserVersion(db)));
        });
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // Not open: the connection goes with its thread.
        m_thread = std::make_unique<DatabaseThread>();
        std::rethrow_exception(error);
    }
    continueSearchIndexBuild();
}

void LibraryDatabase::continueSearchIndexBuild()
{
    auto finished = std::make_shared<bool>(false);
    // `done` runs on the main thread only while the thread object lives,
    // and this object owns that thread.
    m_thread->post(
        [finished](QSqlDatabase& db) {
            try {
                *finished = SongSearchIndex::buildStep(db);
            } catch (const DatabaseError& failure) {
                // Searches keep reading the songs themselves.
                logError(QStringLiteral("搜索索引构建失败：") + failure.message());
                *finished = true;
            }
        },
        [this, finished] {
            if (!*finished)
                continueSearchIndexBuild();
        });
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
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A named task: GCC 12 destroys temporaries of a co_await expression twice.
    auto opening = database.open(path, std::move(options));
    co_await std::move(opening);
}

} // namespace vantelo
