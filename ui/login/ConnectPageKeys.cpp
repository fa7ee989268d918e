/*
 * Times the confirm key from its first press to its final release, and answers each key event with
 * whether it was used and what to do.
 */
#include "ui/login/ConnectPageKeys.h"

#include <Qt>

namespace vantelo {

namespace {

constexpr Clock::Duration kLongPress{1000};

bool isConfirm(int key) { return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter; }
bool isArrow(int key) { return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right; }

} // namespace

ConnectPageKeys::Result ConnectPageKeys::key(int key, bool pressed, bool autoRepeat)
{
    if (pressed) {
        if (!isConfirm(key))
            return {};
        // Repeated presses keep the first time, so the whole hold is measured.
        if (!m_pressStart)
            m_pressStart = m_clock.monotonic();
        return {true};
    }
    if (!isConfirm(key) && !isArrow(key)) {
        m_pressStart.reset();
        return {};
    }
    // Qt sends a release before every repeated press of a held key.
    if (autoRepeat)
        return {true};
    // Taking the start out here also makes an arrow's release end a running press.
    const std::optional<Clock::Duration> start = std::exchange(m_pressStart, std::nullopt);
    // Strictly longer: a hold of exactly 1000 still gives the hint, 1001 switches.
    if (isConfirm(key) && start && m_clock.monotonic() - *start > kLongPress)
        return {true, Action::toggleTvMode};
    return {true, Action::showHint};
}

} // namespace vantelo
