#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vantelo {

// The sleep timer's remaining time at `now`: empty without a timer, "About to
// stop" under a whole minute (also once the stop time has passed), else
// "Remaining N minutes", in the interface language.
QString sleepTimerStatusText(const std::optional<QDateTime>& stopAt, const QDateTime& now);

} // namespace vantelo
