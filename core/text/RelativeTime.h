#pragma once

#include <QDateTime>
#include <QString>

namespace vantelo {

// How long ago `then` was, seen from `now`, in the language in force: "just
// now" under a minute (and for times ahead of `now`), then whole minutes,
// hours, days, months (30 days) and years (365 days), rounded down.
QString relativeTimeText(const QDateTime& then, const QDateTime& now);

} // namespace vantelo
