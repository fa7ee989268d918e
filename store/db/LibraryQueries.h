#pragma once

#include "store/db/LibraryDatabase.h"

namespace vantelo {

// The base of the query classes: they run on the database they were given,
// or, when built without one, on the process-wide library database looked up
// at each call (DatabaseNotOpenError before the open has completed).
class LibraryQueries {
public:
    LibraryQueries() = default;
    explicit LibraryQueries(LibraryDatabase& database) : m_database(&database) {}

protected:
    LibraryDatabase& database() const { return m_database ? *m_database : libraryDatabase(); }
    // The database, or nothing when the process-wide one is not open.
    LibraryDatabase* openDatabase() const;

private:
    LibraryDatabase* m_database = nullptr;
};

} // namespace vantelo
