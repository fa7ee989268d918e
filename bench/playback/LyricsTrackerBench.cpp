/*
 * Measures the cost of following a song's lyrics as position reports come in, next to the cost of
 * the bare searches such a lookup needs. Both benchmarks run the same precomputed positions over
 * the same line start times, so their items per second compare directly. FixedSong feeds the bloc
 * one unchanging song in place of a player.
 */
#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/CustomContentSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LyricsSettings.h"
#include "core/settings/ThemeSettings.h"
#include "model/lyrics/LrcTimeTag.h"
#include "playback/lyrics/CurrentLyricsBloc.h"
#include "playback/lyrics/LyricsLineTracker.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace vantelo;

namespace {

constexpr int kLines = 300;
constexpr qint64 kLineLength = 3'000; // ms
constexpr int kPositions = 10'000;

// A 300-line lyric with a translation of every line.
LyricPair translatedLyric()
{
    QStringList main{QStringLiteral("[ti:Benchmark]")};
    QStringList translation;
    for (int i = 0; i < kLines; ++i) {
        const QString tag = lrcTimeTag(1'000 + i * kLineLength);
        main << tag + QStringLiteral("This is line number %1 of the song").arg(i);
        translation << tag + QStringLiteral("这是这首歌的第%1行").arg(i);
    }
    return LyricPair{main.join(u'\n'), translation.join(u'\n')};
}

class FixedSong : public CurrentLyricsSource {
public:
    std::optional<LyricsSongView> currentSong() const override { return LyricsSongView{songId, lyricPair, 0}; }
    std::optional<NextSongText> autoNextSong() const override { return std::nullopt; }
    RowKey songId{QStringLiteral("bench")};
    std::optional<LyricPair> lyricPair = translatedLyric();
};

std::vector<std::chrono::microseconds> positions()
{
    std::vector<std::chrono::microseconds> all;
    const qint64 songLength = 1'000 + kLines * kLineLength;
    // The song is 901,000 ms long, so reports are about 90 ms apart and some 33 fall on each line.
    // The first, at 90 ms, comes before any line starts. The product reaches about 9 billion,
    // which needs the 64-bit songLength.
    for (int i = 1; i <= kPositions; ++i)
        all.push_back(std::chrono::milliseconds(songLength * i / kPositions));
    return all;
}

void loadSettings(SettingsSections& sections)
{
    sections.theme.set(ThemeSettings{});
    sections.lyrics.set(LyricsSettings{});
    // Matches the 1'500 ms added in the second search of the floor benchmark; change both
    // together.
    sections.lyrics.get().lyricsNotificationOffset = 1.5;
    sections.gesture.set(GestureSettings{});
    sections.customContent.set(CustomContentSettings{});
}

} // namespace

// 10,000 position reports through one 300-line translated lyric, with the
// look-ahead of the notification offset: each report looks two lines up, and
// every line change sends an event and a bus message.
static void BM_TrackLyricsLine(benchmark::State& state)
{
    // The bus and the settings are declared before the bloc that is built on them, so they are
    // destroyed after it.
    AppEventBus bus;
    SettingsSections sections;
    loadSettings(sections);
    CurrentLyricsBloc bloc(std::make_unique<FixedSong>(), bus, sections);
    const auto reports = positions();
    for (auto _ : state) {
        for (const auto position : reports)
            trackLyricsLine(bloc, position);
        // Keeps the reset, and the handling of events still queued from the pass, out of the
        // measured time.
        state.PauseTiming();
        bloc.onTrackChanged(); // the next pass starts at the first line again
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPositions);
}
BENCHMARK(BM_TrackLyricsLine)->Unit(benchmark::kMicrosecond);

// The floor: two bare binary searches over the start times per report.
static void BM_TwoBareBinarySearches(benchmark::State& state)
{
    std::vector<qint64> starts;
    for (int i = 0; i < kLines; ++i)
        starts.push_back(1'000 + i * kLineLength);
    const auto reports = positions();
    for (auto _ : state) {
        for (const auto position : reports) {
            const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(position).count();
            benchmark::DoNotOptimize(std::upper_bound(starts.begin(), starts.end(), ms));
            benchmark::DoNotOptimize(std::upper_bound(starts.begin(), starts.end(), ms + 1'500));
        }
    }
    state.SetItemsProcessed(state.iterations() * kPositions);
}
BENCHMARK(BM_TwoBareBinarySearches)->Unit(benchmark::kMicrosecond);
