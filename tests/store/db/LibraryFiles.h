#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vantelo::test {

// A plain SQLite connection on the test thread, for writing old library files
// and looking into what the library database wrote.
class RawSqlite {
public:
    explicit RawSqlite(const QString& path);
    ~RawSqlite();
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    QSqlDatabase& db() { return m_db; }
    void exec(const QString& sql, const QVariantList& values = {});
    // Every row of a query, each as its list of column values.
    QList<QVariantList> rows(const QString& sql, const QVariantList& values = {});
    // Every row as one text: the values joined with "|", NULL written as "NULL".
    QStringList lines(const QString& sql, const QVariantList& values = {});
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    int userVersion();
    QStringList tables();
    QStringList indexes();
    QStringList columns(const QString& table);
    // "name|sql" of every table and index, sorted: two files with equal
    // schemas give equal lists.
    QStringList schema();

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Writes a library file as a user of version `version` (1 to 25) has it: the
// first version's tables, then every upgrade step up to `version`.
void writeLibraryFileAtVersion(const QString& path, int version);

} // namespace vantelo::test
