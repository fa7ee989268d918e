#pragma once

#include <QString>

namespace vantelo {

// A byte count for people, in powers of 1000: "0 B" below one byte, else the
// value in B, KB, MB, GB or TB with `decimals` digits after the point
// (1500 with two decimals gives "1.50 KB"). Sizes past the terabytes stay in TB.
QString formatByteSize(qint64 bytes, int decimals = 0);

} // namespace vantelo
