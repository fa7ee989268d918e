#pragma once

#include <algorithm>
#include <vector>
#include <benchmark/benchmark.h>

namespace vantelo::bench {

// The times of a page opened in a screen's model and of the store's bare
// query of that page, taken in turns: their medians and ratio become the
// benchmark's counters "open_ms", "bare_ms" and "open_over_bare".
class OpenAgainstBare {
public:
    void add(double openMs, double bareMs)
    {
        m_opens.push_back(openMs);
        m_bares.push_back(bareMs);
    }
    void report(benchmark::State& state) const
    {
        const double open = medianOf(m_opens);
        const double bare = medianOf(m_bares);
        state.counters["open_ms"] = open;
        state.counters["bare_ms"] = bare;
        state.counters["open_over_bare"] = bare > 0 ? open / bare : 0;
    }

private:
    static double medianOf(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }

    std::vector<double> m_opens;
    std::vector<double> m_bares;
};

} // namespace vantelo::bench
