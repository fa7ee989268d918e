#pragma once

#include <QString>

namespace vantelo {

// A row number or count kept short: "999", "1.3k", "2.5m". The one decimal is
// the nearest to the exact value of the double n / 1000 (or / 1000000), ties
// rounding up: 1250 gives "1.3k", 1150 "1.1k" (its double lies just below
// 1.15), 999999 "1000.0k".
QString formatCompactCount(qint64 n);

} // namespace vantelo
