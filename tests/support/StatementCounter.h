#pragma once

#include "store/db/LibraryDatabase.h"
#include "store/db/SqliteBatchStatement.h"

#include "EventLoop.h"

#include <atomic>
#include <sqlite3.h>

namespace vantelo::test {

// Counts the statements the library database's main connection runs from
// its creation on, for checks that an action asks the library nothing.
// Destroy it before the database.
class StatementCounter {
public:
    explicit StatementCounter(LibraryDatabase& database) : m_database(database)
    {
        awaitTask(m_database.run([this](QSqlDatabase& db) {
            sqlite3_trace_v2(sqliteConnection(db), SQLITE_TRACE_STMT, &StatementCounter::traced, &m_count);
        }));
    }
    ~StatementCounter()
    {
        awaitTask(m_database.run(
            [](QSqlDatabase& db) { sqlite3_trace_v2(sqliteConnection(db), 0, nullptr, nullptr); }));
    }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int count() const { return m_count.load(); }

private:
    static int traced(unsigned, void* count, void*, void*)
    {
        ++*static_cast<std::atomic<int>*>(count);
        return 0;
    }

    LibraryDatabase& m_database;
    std::atomic<int> m_count{0};
};

} // namespace vantelo::test
