#pragma once

#include <QtGlobal>
#include <optional>
#include <stdexcept>

namespace vantelo {

class SettingsStore;

// The holder of one settings section of a run: filled by loadAllSettings,
// then read and changed in place for the whole run. Reading it before it is
// filled is a programming error. Its saves go to the store it is bound to
// (none: saves do nothing).
template<typename Record>
class SectionHolder {
public:
    SettingsStore* store() const { return m_store; }
    void bindStore(SettingsStore* store) { m_store = store; }

    bool isLoaded() const { return m_record.has_value(); }

    // The record to read or change in place. Whoever takes it may change it,
    // so taking it counts as a change (see revision()).
    Record& get()
    {
        requireLoaded();
        ++m_revision;
        return *m_record;
    }
    // The record for reading only; not a change.
    const Record& read() const
    {
        requireLoaded();
        return *m_record;
    }

    // Moves on at every possible change: get(), set() and clear(). A reader
    // that keeps values derived from the record reads them again only when
    // this has moved since it last read them. (A change made through a
    // reference kept from an earlier get() shows at the next get(), which
    // the section's save operation makes.)
    quint64 revision() const { return m_revision; }

    // Fills the holder at load, or replaces the whole record where that is allowed.
    void set(Record record)
    {
        m_record.emplace(std::move(record));
        ++m_revision;
    }
    void clear()
    {
        m_record.reset();
        ++m_revision;
    }

private:
    void requireLoaded() const
    {
        if (!m_record)
            throw std::logic_error("settings section read before loadAllSettings");
    }
    // Starts above 0 so a reader may use 0 for "never read".
    quint64 m_revision = 1;
    std::optional<Record> m_record;
    SettingsStore* m_store = nullptr;
};

} // namespace vantelo
