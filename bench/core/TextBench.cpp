/*
 * Times three text helpers, each on one fixed input built outside the timed loop: initials of a
 * mixed Chinese and Latin title, a formatted date, and a printed log entry.
 */
#include "core/logging/LogEntryPrinter.h"
#include "core/logging/LogRedactor.h"
#include "core/text/DateFormat.h"
#include "core/text/Pinyin.h"

#include <benchmark/benchmark.h>

using namespace vantelo;

static void BM_PinyinInitials(benchmark::State& state)
{
    const QString title = QStringLiteral("周杰伦 - 晴天 (Live 2004 重庆演唱会)");
    for (auto _ : state)
        benchmark::DoNotOptimize(pinyinInitials(title));
    // Makes the report show titles per second beside the time per call.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PinyinInitials);

static void BM_FormatDateTime(benchmark::State& state)
{
    // Apart from the year, each field has a single digit, fewer than its run of pattern letters.
    const QDateTime at(QDate(2024, 3, 9), QTime(7, 5, 4, 5));
    for (auto _ : state)
        benchmark::DoNotOptimize(formatDateTime(at, QStringLiteral("yyyyMMddHHmmssSSS")));
}
BENCHMARK(BM_FormatDateTime);

static void BM_LogEntry(benchmark::State& state)
{
    const QDateTime at(QDate(2024, 3, 9), QTime(7, 5, 4, 5));
    // Carries u, t and s query parameters; redaction runs inside the loop, so its cost is part of
    // the figure.
    const QString message = QStringLiteral("Subsonic Request: GET /rest/getAlbumList2.view?u=a&t=abcdef&s=123456&type=newest");
    for (auto _ : state)
        benchmark::DoNotOptimize(LogEntryPrinter::print(LogLevel::Info, redactCredentials(message), at,
                                                        std::chrono::microseconds(1500000)));
}
BENCHMARK(BM_LogEntry);
