#include "store/db/SqlStatement.h"

#include "store/db/DatabaseError.h"

#include <QSqlError>

namespace vantelo {

namespace {

// The text with every "?" outside quotes replaced by ":p<n>", and the names.
QString namePlaceholders(const QString& text, QStringList& names)
{
    QString named;
    named.reserve(text.size() + 8);
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            names << QStringLiteral(":p%1").arg(names.size());
            named += names.last();
            continue;
        }
        named += c;
    }
    return named;
}

} // namespace

SqlStatement::SqlStatement(QSqlDatabase& db, const QString& text) : m_query(db), m_text(text)
{
    m_query.setForwardOnly(true);
    if (!m_query.prepare(namePlaceholders(text, m_names)))
        fail(QStringLiteral("prepare"));
}

SqlStatement& SqlStatement::exec(const QVariantList& values)
{
    if (values.size() != m_names.size())
        throw DatabaseError(QStringLiteral("%1 values for %2 placeholders [%3]").arg(values.size()).arg(m_names.size()).arg(m_text));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        // A null QString is still a text (Qt would bind it as NULL); absent
        // values come as an invalid QVariant.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            m_query.bindValue(m_names.at(i), QStringLiteral(""));
        else
            m_query.bindValue(m_names.at(i), value);
    }
    if (!m_query.exec())
        fail(QStringLiteral("execute"));
    return *this;
}

qint64 SqlStatement::singleInt()
{
    if (!m_query.next())
        throw DatabaseError(QStringLiteral("No result row for: %1").arg(m_text));
    bool ok = false;
    const qint64 value = m_query.value(0).toLongLong(&ok);
    if (!ok)
        throw RowTypeError(QStringLiteral("Not an integer result for: %1").arg(m_text));
    return value;
}

void SqlStatement::fail(const QString& what) const
{
    throw DatabaseError(QStringLiteral("SQLite %1 failed: %2 [%3]").arg(what, m_query.lastError().text(), m_text));
}

void execSql(QSqlDatabase& db, const QString& text, const QVariantList& values)
{
    SqlStatement(db, text).exec(values);
}

SqlTransaction::SqlTransaction(QSqlDatabase& db) : m_db(db)
{
    // Immediate: the write lock is taken (waiting the busy timeout for it)
    // before the first read. A deferred transaction that read before another
    // connection (the index builder) committed could no longer write at all.
    QSqlQuery begin(m_db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw DatabaseError(QStringLiteral("Cannot begin a transaction: %1").arg(begin.lastError().text()));
}

SqlTransaction::~SqlTransaction()
{
    if (!m_done)
        m_db.rollback();
}

void SqlTransaction::commit()
{
    m_done = true;
    if (!m_db.commit()) {
        const QString error = m_db.lastError().text();
        m_db.rollback();
        throw DatabaseError(QStringLiteral("Cannot commit a transaction: %1").arg(error));
    }
}

QString placeholders(qsizetype count)
{
    QString text;
    text.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QLatin1Char('?');
    }
    return text;
}

} // namespace vantelo
