#pragma once

#include "store/db/LibraryDatabase.h"

namespace vantelo {

// The base of the query classes: they run on the database they were given
// (DatabaseNotOpenError while it is not open).
class LibraryQueries {
public:
    explicit LibraryQueries(LibraryDatabase& database) : m_database(&database) {}

protected:
    LibraryDatabase& database() const { return *m_database; }
    // The database, or nothing while it is not open.
    LibraryDatabase* openDatabase() const { return m_database->isOpen() ? m_database : nullptr; }

private:
    LibraryDatabase* m_database;
};

} // namespace vantelo
