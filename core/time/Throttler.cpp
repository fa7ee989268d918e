/*
 * Drops calls while a timed busy flag is set; the window starts before the action runs.
 */
#include "core/time/Throttler.h"

#include "core/time/Timer.h"

namespace vantelo {

bool Throttler::run(const std::function<void()>& action)
{
    if (m_busy)
        return false;
    m_busy = true;
    Timer::singleShot(m_window, this, [this] { m_busy = false; });
    action();
    return true;
}

} // namespace vantelo
