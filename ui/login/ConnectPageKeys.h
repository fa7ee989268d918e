#pragma once

#include "core/time/Clock.h"

#include <optional>

namespace vantelo {

// The connect page's own keys (those no focused control used): holding the
// confirm key (select or enter) for more than a second switches TV mode;
// a shorter press or an arrow key only earns the hint. Auto-repeats of a
// held key neither restart nor end the press.
class ConnectPageKeys {
public:
    enum class Action { none, toggleTvMode, showHint };
    struct Result {
        bool handled = false;
        Action action = Action::none;
    };

    explicit ConnectPageKeys(Clock& clock = Clock::instance()) : m_clock(clock) {}

    // `key` is a Qt::Key.
    Result key(int key, bool pressed, bool autoRepeat);

private:
    Clock& m_clock;
    std::optional<Clock::Duration> m_pressStart;
};

} // namespace vantelo
