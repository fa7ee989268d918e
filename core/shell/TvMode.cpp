#include "core/shell/TvMode.h"

namespace vantelo {

namespace {
bool g_tvModeActive = false;
}

bool tvModeActive() { return g_tvModeActive; }

void setTvModeActive(bool active)
{
    if (g_tvModeActive == active)
        return;
    g_tvModeActive = active;
    emit tvModeSignal().changed();
}

TvModeSignal& tvModeSignal()
{
    static TvModeSignal signal;
    return signal;
}

} // namespace vantelo
