#pragma once

#include "core/time/Clock.h"

#include <QCoroTask>

namespace vantelo {

// Suspends the calling coroutine for `delay` on the injectable clock.
QCoro::Task<> delayFor(Clock::Duration delay);
// The same, for a coroutine of `context`: it is resumed only while `context`
// lives, so it never runs on in an object that is gone.
QCoro::Task<> delayFor(Clock::Duration delay, const QObject* context);

} // namespace vantelo
