#pragma once

#include "core/time/Clock.h"

#include <QCoroTask>

namespace vantelo {

// Suspends the calling coroutine for `delay` on the injectable clock.
QCoro::Task<> delayFor(Clock::Duration delay);

} // namespace vantelo
