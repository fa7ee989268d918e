/*
 * Orders the log severities by number, so that filters can compare them as plain integers.
 */
#pragma once

#include <QString>

namespace vantelo {

enum class LogLevel { Trace = 1000, Debug = 2000, Info = 3000, Warning = 4000, Error = 5000, Fatal = 6000 };

inline int weight(LogLevel level) { return static_cast<int>(level); }

} // namespace vantelo
