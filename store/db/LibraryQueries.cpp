/*
 * Resolves the database that a query runs on and turns the case of one that is not open into a
 * null pointer.
 */
#include "store/db/LibraryQueries.h"

namespace vantelo {

LibraryDatabase* LibraryQueries::openDatabase() const
{
    LibraryDatabase* found = m_database;
    if (!found) {
        try {
            found = &libraryDatabase();
        } catch (const DatabaseNotOpenError&) {
            return nullptr;
        }
    }
    return found->isOpen() ? found : nullptr;
}

} // namespace vantelo
