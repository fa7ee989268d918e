#include "core/shell/TvMode.h"

namespace vantelo {

namespace {
bool g_tvModeActive = false;
}

bool tvModeActive() { return g_tvModeActive; }

void setTvModeActive(bool active) { g_tvModeActive = active; }

} // namespace vantelo
