#pragma once

#include <functional>
#include <map>

namespace vantelo {

// A value holder that tells its listeners when the value changes; screens
// listen to settings fields through it instead of re-reading the section.
// Copying copies the value only: a copy is a new holder without listeners.
template<typename T>
class ObservableValue {
public:
    using Listener = std::function<void(const T&)>;
    using ListenerId = int;

    ObservableValue() = default;
    ObservableValue(T value) : m_value(std::move(value)) {} // NOLINT: reads like the plain field it replaces
    ObservableValue(const ObservableValue& other) : m_value(other.m_value) {}
    ObservableValue& operator=(const ObservableValue& other)
    {
        set(other.m_value);
        return *this;
    }
    ObservableValue& operator=(T value)
    {
        set(std::move(value));
        return *this;
    }

    const T& value() const { return m_value; }
    operator const T&() const { return m_value; } // NOLINT

    // Stores the value and notifies when it differs from the current one.
    void set(T value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        notify();
    }
    // Notifies with the current value (after an in-place change of its parts).
    void notify()
    {
        // Copy: a listener may remove itself.
        const auto listeners = m_listeners;
        for (const auto& [id, listener] : listeners)
            listener(m_value);
    }

    ListenerId listen(Listener listener)
    {
        m_listeners.emplace(++m_lastId, std::move(listener));
        return m_lastId;
    }
    void unlisten(ListenerId id) { m_listeners.erase(id); }
    int listenerCount() const { return int(m_listeners.size()); }

private:
    T m_value{};
    std::map<ListenerId, Listener> m_listeners;
    ListenerId m_lastId = 0;
};

template<typename T>
bool operator==(const ObservableValue<T>& a, const ObservableValue<T>& b)
{
    return a.value() == b.value();
}

} // namespace vantelo
