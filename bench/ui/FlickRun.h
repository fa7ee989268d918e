#pragma once

#include <QByteArrayList>
#include <functional>
#include <optional>

class QQuickItem;
class QQuickWindow;

namespace benchmark {
class State;
}

namespace vantelo::bench {

// What a window child measured while its list was flicked.
struct FlickFigures {
    size_t frames = 0;
    double p95FrameMs = 0;
    double worstFrameMs = 0;
    double longestStallMs = 0;
    double seconds = 0;
    double stallRunQueueMs = 0;
    double stallOwnMs = 0;
};

// Flicks `view` (a ListView or GridView in `window`) down at `velocity`
// whenever it comes to rest, until `topIndex()` reaches `index` or
// `boundSeconds` pass. A frame counts when the view moved since the frame
// before, so waits with the view at rest (a page still loading) are not
// frames. Nothing when the view did not get there.
std::optional<FlickFigures> flickThrough(QQuickWindow& window, QQuickItem* view, const std::function<int()>& topIndex,
                                         int index, double velocity, int boundSeconds);

// The figures as the child prints them, and read back by the benchmark into
// its counters (false when the child printed something else).
QByteArray flickFiguresLine(const FlickFigures& figures);

// The benchmark's side: runs this program with `childFlag` in a window on a
// private Xvfb and reads what it printed into the counters.
void runFlickChild(benchmark::State& state, const char* childFlag, int boundSeconds);

} // namespace vantelo::bench
