#include "bench/library/LibraryOpsRig.h"
#include "bench/store/BenchLibrary.h"
#include "library/lists/ArtistIndexPages.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <cstdlib>
#include <optional>
#include <benchmark/benchmark.h>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

constexpr int kArtistPage = 100;

// Opening the artist list of the benchmark library: the letters with their
// counts and the first page of artists, as the page reads them before it
// shows a row.
void BM_OpenArtistList(benchmark::State& state)
{
    LibraryOps& library = ops();
    library.record->directMode = false;
    qint64 artists = 0;
    for (auto _ : state) {
        const ArtistIndexPage page =
            QCoro::waitFor(artistIndexPageExt(library.client(), fullLibrary(), ArtistIndexRequest{{}, false, 1, kArtistPage}));
        artists = 0;
        for (const ArtistLetterCount& letter : page.letters)
            artists += letter.count;
        if (page.rows.isEmpty() || artists == 0)
            state.SkipWithError("the list was empty");
    }
    state.counters["artists"] = double(artists);
}
BENCHMARK(BM_OpenArtistList)->Unit(benchmark::kMillisecond)->UseRealTime();

// A letter jump far into the list: the page holding the first artist of the
// letter that starts nearest the middle, read by position (no page before it
// was read). The benchmark library files most artists under few letters, so
// with a single letter the middle of the list stands in for it.
void BM_ArtistLetterJump(benchmark::State& state)
{
    LibraryOps& library = ops();
    library.record->directMode = false;
    const ArtistIndexPage first =
        QCoro::waitFor(artistIndexPageExt(library.client(), fullLibrary(), ArtistIndexRequest{{}, false, 1, kArtistPage}));
    if (first.letters.isEmpty()) {
        state.SkipWithError("the list was empty");
        return;
    }
    qint64 total = 0;
    for (const ArtistLetterCount& letter : first.letters)
        total += letter.count;
    const qint64 middle = total / 2;
    std::optional<qint64> nearest;
    qint64 start = 0;
    for (const ArtistLetterCount& letter : first.letters) {
        if (start > 0 && (!nearest || std::abs(start - middle) < std::abs(*nearest - middle)))
            nearest = start;
        start += letter.count;
    }
    const qint64 position = nearest.value_or(middle);
    const qint64 pageNumber = position / kArtistPage + 1;
    for (auto _ : state) {
        const ArtistIndexPage page = QCoro::waitFor(
            artistIndexPageExt(library.client(), fullLibrary(), ArtistIndexRequest{{}, false, pageNumber, kArtistPage}));
        if (page.rows.isEmpty())
            state.SkipWithError("the letter's page was empty");
    }
    state.counters["position"] = double(position);
}
BENCHMARK(BM_ArtistLetterJump)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
