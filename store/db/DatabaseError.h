#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace vantelo {

// A failed SQLite statement, transaction or open. The message carries the
// driver's error and the statement text (statements never hold data: every
// outside value is a bound parameter).
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The library database was used before its open completed.
class DatabaseNotOpenError : public DatabaseError {
public:
    DatabaseNotOpenError() : DatabaseError(QStringLiteral("The library database is not open")) {}
};

// A row column that is missing or holds a value of another type than its
// reader requires.
class RowTypeError : public DatabaseError {
public:
    explicit RowTypeError(const QString& message) : DatabaseError(message) {}
};

} // namespace vantelo
