#pragma once

#include <QCoroTask>
#include <exception>
#include <memory>
#include <optional>

namespace vantelo::test {

// A coroutine started now and left running while the test moves the clock
// and the event loop; its outcome is read once done().
template<typename T>
class RunningTask {
public:
    explicit RunningTask(QCoro::Task<T> task) : m_state(std::make_shared<State>()) { run(std::move(task), m_state); }

    bool done() const { return m_state->done; }
    bool failed() const { return bool(m_state->error); }
    std::exception_ptr error() const { return m_state->error; }
    T& result() { return *m_state->value; }

private:
    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
    };
    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<State> state)
    {
        try {
            state->value.emplace(co_await std::move(task));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }
    std::shared_ptr<State> m_state;
};

} // namespace vantelo::test
