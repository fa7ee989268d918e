#pragma once

#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace vantelo {

// Whether line i is the one for `time`: the last line starting at or before
// it, or the first line for a time before every line.
inline bool lineHoldsTime(const std::vector<qint64>& starts, qsizetype i, qint64 time)
{
    const auto size = qsizetype(starts.size());
    return i >= 0 && i < size && (i == 0 || starts[i] <= time) && (i + 1 == size || time < starts[i + 1]);
}

// The first line with start <= time < end; when none holds the time, the last
// line for a time after its end, else the first line. Lines are in start
// order and each ends where the next starts (the last one after its start),
// so that is the last line starting at or before the time, or the first line.
// Playback moves forward a little between reports, so the line found last
// (`hint`, any value will do) and the one after it are tried before
// searching; `hint` becomes the index found.
inline qsizetype lineIndexAt(const std::vector<qint64>& starts, qint64 time, qsizetype& hint)
{
    if (lineHoldsTime(starts, hint, time))
        return hint;
    if (lineHoldsTime(starts, hint + 1, time))
        return ++hint;
    const auto after = std::upper_bound(starts.cbegin(), starts.cend(), time);
    hint = std::max<qsizetype>(after - starts.cbegin() - 1, 0);
    return hint;
}

} // namespace vantelo
