/*
 * Keeps one process-wide logger state behind a mutex and takes each message through level
 * filtering, credential redaction and formatting before handing it to a background file writer.
 * initLogger builds that state and clears out old entries, shutdownLogger takes the writer away,
 * and logAt falls back to stderr while there is no writer. The mutex is not recursive, so code
 * holding it must not call a logging function. loadLatestLog works apart from the writer and reads
 * back what has already reached the files.
 */
#include "core/logging/Log.h"

#include "core/logging/LogEntryPrinter.h"
#include "core/logging/LogFileWriter.h"
#include "core/logging/LogRedactor.h"
#include "core/storage/AppPaths.h"
#include "core/storage/PrivateFiles.h"
#include "core/text/DateFormat.h"
#include "core/time/Clock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

namespace vantelo {

namespace {

constexpr int kMaxAgeDays = 7;
constexpr int kViewerLines = 500;

// The mutex guards every other field. A null writer means file logging is off, and logAt and
// logWanted switch on that.
struct LoggerState {
    std::mutex mutex;
    QString folder;
    LogLevel threshold = LogLevel::Info;
    Clock::Duration startedAt{0};
    std::unique_ptr<LogFileWriter> writer;
};

// Created on first use, so logging calls work even before initLogger has run.
LoggerState& state()
{
    static LoggerState s;
    return s;
}

// Removes entries whose last change is more than 7 whole days old; folders go
// whole. What stays is narrowed to its owner: older versions wrote it 0644.
// Failures are logged and never stop start-up.
void removeOldEntries(const QString& folder, const QDateTime& now, QStringList& failures)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // Integer division drops the part day: 691,199 seconds give 7 and the entry stays, 691,200
        // give 8 and it goes.
        const qint64 ageDays = entry.lastModified().secsTo(now) / 86400;
        if (ageDays > kMaxAgeDays) {
            // isDir() follows links, so a link to a folder is removed as a link instead of having
            // its target emptied.
            const bool removed = entry.isDir() && !entry.isSymLink()
                                     ? QDir(entry.absoluteFilePath()).removeRecursively()
                                     : QFile::remove(entry.absoluteFilePath());
            if (!removed)
                failures << entry.absoluteFilePath();
        } else {
            restrictToOwner(entry.absoluteFilePath());
            if (entry.isDir() && !entry.isSymLink())
                removeOldEntries(entry.absoluteFilePath(), now, failures);
        }
    }
}

} // namespace

QString logFileName(const QDate& date)
{
    return QStringLiteral("vantelo-") + formatDateTime(QDateTime(date, QTime(0, 0)), QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral(".log");
}

QString logFolderPath()
{
    std::lock_guard lock(state().mutex);
    return state().folder;
}

void initLogger(bool debugMode)
{
    // Ends an earlier run first, so its queued entries are written before the state is replaced.
    shutdownLogger();
    const QString folder = QDir(AppPaths::applicationSupportDir()).filePath(QStringLiteral("vt_caches/logs"));
    const bool created = makePrivateFolder(folder);
    QStringList failures;
    if (created) {
        restrictToOwner(folder);
        removeOldEntries(folder, Clock::instance().now(), failures);
    }
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        s.folder = folder;
        s.threshold = debugMode ? LogLevel::Debug : LogLevel::Info;
        s.startedAt = Clock::instance().monotonic();
        s.writer = std::make_unique<LogFileWriter>();
    }
    // Reported after the block above because logAt takes the same mutex and needs the new writer
    // in place.
    if (!created)
        logError(QStringLiteral("创建日志目录失败: ") + folder);
    for (const QString& path : failures)
        logWarning(QStringLiteral("删除旧日志失败: ") + path);
}

void shutdownLogger()
{
    // The writer is moved out under the lock but drained outside it, so other threads can log to
    // stderr meanwhile instead of waiting for the disk. Its destructor joins the thread on return.
    std::unique_ptr<LogFileWriter> writer;
    {
        std::lock_guard lock(state().mutex);
        writer = std::move(state().writer);
        state().folder.clear();
    }
    if (writer)
        writer->flush();
}

void flushLog()
{
    // Holding the mutex during the wait keeps the writer from being replaced or destroyed, at the
    // price that other logging calls wait too.
    std::lock_guard lock(state().mutex);
    if (state().writer)
        state().writer->flush();
}

bool logWanted(LogLevel level)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Mirrors the two filters in logAt: the run's threshold with a writer, Info without one.
    return weight(level) >= weight(s.writer ? s.threshold : LogLevel::Info);
}

void logAt(LogLevel level, const QString& message)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.writer) {
        // Before logging is up: keep the diagnostics, but never crash.
        if (weight(level) >= weight(LogLevel::Info)) {
            const QByteArray line = (LogEntryPrinter::prefix(level) + redactCredentials(message)).toUtf8();
            std::fprintf(stderr, "%s\n", line.constData());
        }
        return;
    }
    if (weight(level) < weight(s.threshold))
        return;
    Clock& clock = Clock::instance();
    // Read under the lock, so entries are queued in the order they are stamped.
    const QDateTime now = clock.now();
    const auto sinceStart = std::chrono::duration_cast<std::chrono::microseconds>(clock.monotonic() - s.startedAt);
    const QStringList lines = LogEntryPrinter::print(level, redactCredentials(message), now, sinceStart);
    // The name comes from this entry's own date, so logging moves on to a new file after midnight
    // without a restart.
    s.writer->append(QDir(s.folder).filePath(logFileName(now.date())), lines.join(u'\n') + u'\n');
}

void logDebug(const QString& message) { logAt(LogLevel::Debug, message); }
void logInfo(const QString& message) { logAt(LogLevel::Info, message); }
void logWarning(const QString& message) { logAt(LogLevel::Warning, message); }
void logError(const QString& message) { logAt(LogLevel::Error, message); }
void appLog(const QString& message) { logAt(LogLevel::Trace, message); }

std::optional<QString> loadLatestLog() { return loadLatestLog(logFolderPath()); }

// No folder or no file gives nullopt, while a file that cannot be opened gives an empty string.
// Entries still queued in the writer are not seen unless flushLog ran first.
std::optional<QString> loadLatestLog(const QString& folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    if (files.isEmpty())
        return std::nullopt;
    // File names carry the date as yyyy-MM-dd, so the greatest path is the newest day.
    std::sort(files.begin(), files.end(), std::greater<QString>());
    QFile file(files.first());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final "\n" of the last entry
    // With 620 lines, mid(120) keeps the last 500.
    if (lines.size() > kViewerLines)
        lines = lines.mid(lines.size() - kViewerLines);
    return lines.join(u'\n');
}

} // namespace vantelo
