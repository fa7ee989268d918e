#pragma once

#include <QString>

namespace vantelo {

// Compares dotted versions part by part over the parts both have: -1, 0 or 1.
// "1.2" and "1.2.3" compare equal. Throws std::invalid_argument when a part is
// not a decimal integer.
int semanticVersionCompare(const QString& a, const QString& b);

} // namespace vantelo
