#pragma once

#include "core/async/Lifetime.h"

#include <concepts>
#include <stdexcept>

namespace vantelo {

// Raised by a use, through a WeakRef, of an object that is gone: a database
// closed or a server's client removed while work that was handed it waited.
// An ordinary failure: the work and whoever awaits it handle it like any other.
class ObjectGoneError : public std::runtime_error {
public:
    ObjectGoneError() : std::runtime_error("the object this work was handed is closed") {}
};

// How work that waits holds an object it was handed but does not own (the
// library database, a server's client): the object's address and its
// LifeGuard. Every use checks that the object still lives and raises
// ObjectGoneError otherwise, so work resuming after its object went never
// reaches freed memory. Coroutines take it by value (their frame keeps the
// copy); it is made from the object itself, so callers pass the object as
// they would pass a reference. T offers `LifeGuard lifeGuard() const`.
template<typename T>
class WeakRef {
public:
    WeakRef(T& object) : m_object(&object), m_life(object.lifeGuard()) {}
    template<typename U>
        requires std::convertible_to<U*, T*>
    WeakRef(const WeakRef<U>& other) : m_object(other.m_object), m_life(other.m_life)
    {
    }

    bool alive() const { return m_life.alive(); }
    T& operator*() const
    {
        if (!alive())
            throw ObjectGoneError();
        return *m_object;
    }
    T* operator->() const { return &**this; }

private:
    template<typename U>
    friend class WeakRef;

    T* m_object;
    LifeGuard m_life;
};

} // namespace vantelo
