#pragma once

#include "core/time/Clock.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vantelo {

// How long a failed line test is held back during a race, so that a slower
// line that does answer can still win.
inline constexpr Clock::Duration kLineFailureHold = std::chrono::seconds(5);

struct LineTestResult {
    int index = 0;
    bool ok = false;
};

// Sends a server's host check to one address. Completes when the address
// answered as the check requires; throws (any exception) otherwise.
using AccessLineCheck = std::function<QCoro::Task<void>(const QString& url)>;

// Tests one address. A failure logs "host <url> test error: <error>"; with a
// hold it is reported no earlier than `failureHold` after the start.
QCoro::Task<LineTestResult> testAccessAddress(AccessLineCheck check, QString url, int index,
                                              std::optional<Clock::Duration> failureHold);

struct AccessLine {
    QString url;
    // A line that is used only when no other line answers (a plain address
    // outside the local network).
    bool fallback = false;
};

// Tests every line at once, each with the failure hold, and decides on the
// first result that completes: a success wins, a failure ends the race with
// no line. A fallback line's success waits for the other lines: it wins when
// they have all completed, or when the race ends on a failure; a success of
// another line before that takes precedence. The tests still running after
// the decision finish and are ignored.
QCoro::Task<std::optional<int>> raceAccessLines(QList<AccessLine> lines, AccessLineCheck check);

} // namespace vantelo
