#pragma once

#include "core/logging/LogLevel.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vantelo {

// The five logging functions every part of the application uses. Messages are
// redacted of credentials, filtered by the run's threshold and appended to the
// daily file "vantelo-yyyy-MM-dd.log". Safe to call from any thread; calls made
// before initLogger go to stderr.
void logDebug(const QString& message);
void logInfo(const QString& message);
void logWarning(const QString& message);
void logError(const QString& message);
// Trace level: state-holder transitions. Below every threshold, so never written.
void appLog(const QString& message);
void logAt(LogLevel level, const QString& message);
// Whether an entry of `level` would be written now, so callers can skip
// building texts nobody reads.
bool logWanted(LogLevel level);

// Sets up the log folder under the application support folder, removes entries
// older than 7 days and starts the file writer. The threshold is DEBUG when
// `debugMode` is on, INFO otherwise, for the whole run. Calling it again
// restarts logging (tests); production calls it once.
void initLogger(bool debugMode);
// Stops file logging and waits for pending writes (tests, shutdown).
void shutdownLogger();
// Waits until every entry logged so far is on disk.
void flushLog();

// "<application support>/vt_caches/logs"; empty before initLogger.
QString logFolderPath();
// The file name for a local date: "vantelo-2024-03-09.log".
QString logFileName(const QDate& date);

// The newest day's log (by file name), at most its last 500 lines joined with
// "\n"; nothing when the log folder holds no file.
std::optional<QString> loadLatestLog();
std::optional<QString> loadLatestLog(const QString& folder);

} // namespace vantelo
