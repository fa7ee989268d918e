#pragma once

#include <QString>
#include <chrono>

namespace vantelo {

// A song's length as minutes and seconds, each at least two digits, with no
// hour part: 187 s give "03:07", 3725 s "62:05"; a negative length reads "00:00".
QString formatTrackDuration(std::chrono::seconds duration);

} // namespace vantelo
