#pragma once

#include "core/logging/LogLevel.h"

#include <QDateTime>
#include <QStringList>
#include <chrono>

namespace vantelo {

// Turns one log entry into the exact lines written to the log file:
//   "   INFO 10:15:02.123 (+0:00:01.500000)"
//   "   INFO 💡 message line"
class LogEntryPrinter {
public:
    static QString prefix(LogLevel level);
    static QString emoji(LogLevel level);
    // `sinceStart` is the time since the printer was created at start-up.
    static QStringList print(LogLevel level, const QString& message, const QDateTime& localTime,
                             std::chrono::microseconds sinceStart);
};

} // namespace vantelo
