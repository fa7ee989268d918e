#pragma once

#include "core/time/Clock.h"

#include <QCoroTask>

namespace vantelo {

// Suspends the calling coroutine for `delay` on the injectable clock.
QCoro::Task<> delayFor(Clock::Duration delay);
// The same, for a coroutine of `context`: it runs on only while `context`
// lives. When `context` ends first, the wait ends with OwnerGone (see
// core/async/Lifetime.h): the coroutine and its callers of the same owner
// unwind without running their code, and their frames are freed.
QCoro::Task<> delayFor(Clock::Duration delay, const QObject* context);

} // namespace vantelo
