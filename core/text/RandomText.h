#pragma once

#include <QString>

namespace vantelo {

// `length` characters drawn uniformly from A-Z, a-z and 0-9. Uses the system's
// cryptographic generator: the results become salts and device ids.
QString randomAlphanumeric(int length);

} // namespace vantelo
