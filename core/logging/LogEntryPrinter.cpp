/*
 * Formats one log entry as a list of lines: a time line first, then one line for each line of the
 * message. Both kinds start with the same padded level name, so the columns stay aligned across
 * levels.
 */
#include "core/logging/LogEntryPrinter.h"

namespace vantelo {

QString LogEntryPrinter::prefix(LogLevel level)
{
    QString name;
    switch (level) {
    case LogLevel::Trace: name = QStringLiteral("TRACE"); break;
    case LogLevel::Debug: name = QStringLiteral("DEBUG"); break;
    case LogLevel::Info: name = QStringLiteral("INFO"); break;
    case LogLevel::Warning: name = QStringLiteral("WARNING"); break;
    case LogLevel::Error: name = QStringLiteral("ERROR"); break;
    case LogLevel::Fatal: name = QStringLiteral("FATAL"); break;
    }
    // Seven is the length of "WARNING", the longest name, so the result is 8 characters for every
    // level.
    return name.rightJustified(7, u' ') + u' ';
}

QString LogEntryPrinter::emoji(LogLevel level)
{
    switch (level) {
    case LogLevel::Trace: return {};
    case LogLevel::Debug: return QStringLiteral("\U0001F41B");
    case LogLevel::Info: return QStringLiteral("\U0001F4A1");
    case LogLevel::Warning: return QStringLiteral("\u26A0\uFE0F");
    case LogLevel::Error: return QStringLiteral("\u26D4");
    case LogLevel::Fatal: return QStringLiteral("\U0001F47E");
    }
    return {};
}

// An empty message still gives two lines, because split() returns one empty string for it.
QStringList LogEntryPrinter::print(LogLevel level, const QString& message, const QDateTime& localTime,
                                   std::chrono::microseconds sinceStart)
{
    const QString head = prefix(level);
    const qint64 us = sinceStart.count();
    // Hours are not wrapped or padded, the smaller units are. For 3,725,000,250 microseconds the
    // parts are 1, 62 % 60 = 2, 3725 % 60 = 5 and 250, printed as "1:02:05.000250".
    const qint64 hours = us / 3'600'000'000LL;
    const qint64 minutes = us / 60'000'000LL % 60;
    const qint64 seconds = us / 1'000'000LL % 60;
    const qint64 micros = us % 1'000'000LL;
    const QString elapsed = QStringLiteral("%1:%2:%3.%4")
                                .arg(hours)
                                .arg(minutes, 2, 10, QLatin1Char('0'))
                                .arg(seconds, 2, 10, QLatin1Char('0'))
                                .arg(micros, 6, 10, QLatin1Char('0'));

    QStringList lines;
    lines << head + localTime.toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(" (+") + elapsed + u')';
    const QString marker = emoji(level) + u' ';
    for (const QString& line : message.split(u'\n'))
        lines << head + marker + line;
    return lines;
}

} // namespace vantelo
