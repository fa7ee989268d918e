#pragma once

#include <QtGlobal>
#include <optional>
#include <stdexcept>

namespace vantelo {

// The process-wide holder of one settings section: filled by loadAllSettings,
// then read and changed in place for the whole run. Reading it before it is
// filled is a programming error.
template<typename Record>
class SectionHolder {
public:
    bool isLoaded() const { return m_record.has_value(); }

    Record& get()
    {
        if (!m_record)
            throw std::logic_error("settings section read before loadAllSettings");
        return *m_record;
    }

    // Fills the holder at load, or replaces the whole record where that is allowed.
    void set(Record record) { m_record.emplace(std::move(record)); }
    void clear() { m_record.reset(); }

private:
    std::optional<Record> m_record;
};

} // namespace vantelo
