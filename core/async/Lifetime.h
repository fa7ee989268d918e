#pragma once

#include <QCoroTask>
#include <memory>
#include <stdexcept>
#include <utility>

namespace vantelo {

// Raised inside a coroutine whose owner ended while it waited. Deliberately
// not a std::exception: no handler of the owner's own code catches it, so the
// frame unwinds without running another line of the dead owner's code.
struct OwnerGone {};

// Tells, even after its owner is gone, whether the owner still lives.
class LifeGuard {
public:
    bool alive() const { return m_alive && *m_alive; }

private:
    friend class Lifetime;
    explicit LifeGuard(std::shared_ptr<const bool> alive) : m_alive(std::move(alive)) {}
    std::shared_ptr<const bool> m_alive;
};

// The life of an object whose coroutines wait: a member that ends with the
// object (or earlier, through end()). Every wait of the object's coroutines
// goes through guarded(lifetime.guard(), …), so none resumes into a dead owner.
class Lifetime {
public:
    Lifetime() = default;
    ~Lifetime() { end(); }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    void end() { *m_alive = false; }
    bool alive() const { return *m_alive; }
    LifeGuard guard() const { return LifeGuard(m_alive); }
    // `task` awaited on behalf of this lifetime's owner (see the free guarded()).
    template<typename T>
    QCoro::Task<T> guarded(QCoro::Task<T> task) const;

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Awaits `task` on behalf of the owner behind `guard`. When the owner ended
// meanwhile, the awaiting coroutine is not resumed into its code: OwnerGone
// unwinds it. When only the awaited work's own owner ended, the awaiting
// (living) owner sees an ordinary failure it can handle.
template<typename T>
QCoro::Task<T> guarded(LifeGuard guard, QCoro::Task<T> task)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (!guard.alive())
                throw OwnerGone{};
        } else {
            T result = co_await std::move(task);
            if (!guard.alive())
                throw OwnerGone{};
            co_return result;
        }
    } catch (const OwnerGone&) {
        if (!guard.alive())
            throw;
        throw std::runtime_error("the awaited work ended with its owner");
    } catch (...) {
        if (!guard.alive())
            throw OwnerGone{};
        throw;
    }
}

template<typename T>
QCoro::Task<T> Lifetime::guarded(QCoro::Task<T> task) const
{
    return vantelo::guarded(guard(), std::move(task));
}

} // namespace vantelo
