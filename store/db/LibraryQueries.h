#pragma once

#include "core/async/WeakRef.h"
#include "store/db/LibraryDatabase.h"

namespace vantelo {

// The base of the query classes: they run on the database they were given
// (DatabaseNotOpenError while it is not open, ObjectGoneError once it is
// closed: a query object may outlive the database it was made for).
class LibraryQueries {
public:
    explicit LibraryQueries(WeakRef<LibraryDatabase> database) : m_database(database) {}

protected:
    LibraryDatabase& database() const { return *m_database; }
    // The database, or nothing while it is not open (or no longer there).
    LibraryDatabase* openDatabase() const
    {
        return m_database.alive() && m_database->isOpen() ? &*m_database : nullptr;
    }

private:
    WeakRef<LibraryDatabase> m_database;
};

} // namespace vantelo
