#include "ui/shell/TvModeState.h"

#include "core/shell/TvMode.h"

namespace vantelo {

TvModeState& TvModeState::instance()
{
    static TvModeState state;
    return state;
}

TvModeState::TvModeState() { connect(&tvModeSignal(), &TvModeSignal::changed, this, &TvModeState::activeChanged); }

bool TvModeState::active() const { return tvModeActive(); }

} // namespace vantelo
