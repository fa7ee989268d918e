#pragma once

#include <stdexcept>

namespace vantelo {

// A process-wide variable that may be set only once (the global state
// holders that start-up creates and the registry shares).
template<typename T>
class SetOnce {
public:
    void set(T* value)
    {
        if (m_value)
            throw std::logic_error("a process-wide holder was set twice");
        m_value = value;
    }
    T* get() const { return m_value; }
    bool isSet() const { return m_value != nullptr; }

private:
    T* m_value = nullptr;
};

} // namespace vantelo
