#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace vantelo {

// One prepared statement on the database thread's connection. Every failure
// (prepare, bind, step) throws DatabaseError with the driver's message and the
// statement text. Values always travel as bound "?" parameters.
class SqlStatement {
public:
    SqlStatement(QSqlDatabase& db, const QString& text);

    // Binds the values in order to the "?" placeholders and runs the statement;
    // the same object can be run again with other values (batch inserts).
    SqlStatement& exec(const QVariantList& values = {});
    SqlStatement& exec(std::initializer_list<QVariant> values) { return exec(QVariantList(values)); }

    // Result rows (forward only).
    bool next() { return m_query.next(); }
    QSqlQuery& query() { return m_query; }
    // The first column of the first row as an integer (count queries).
    qint64 singleInt();
    int rowsAffected() const { return m_query.numRowsAffected(); }
    QVariant lastInsertId() const { return m_query.lastInsertId(); }
    const QString& text() const { return m_text; }

private:
    [[noreturn]] void fail(const QString& what) const;

    QSqlQuery m_query;
    QString m_text;
    // ":p0", ":p1", ...: each "?" of the text becomes a named placeholder,
    // because Qt formats a name for every positional bind (a third of the
    // time of a large insert).
    QStringList m_names;
};

// Runs `text` with `values` and returns nothing (schema statements, updates).
void execSql(QSqlDatabase& db, const QString& text, const QVariantList& values = {});

// One transaction on the connection: begun on construction, rolled back on
// destruction unless committed (so an exception undoes every write).
class SqlTransaction {
public:
    explicit SqlTransaction(QSqlDatabase& db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    void commit();

private:
    QSqlDatabase& m_db;
    bool m_done = false;
};

// "?,?,?" with `count` placeholders (one per list element of an IN list).
QString placeholders(qsizetype count);

} // namespace vantelo
