/*
 * Passes a TV mode's change signal on to QML; with no mode, or once it is destroyed, active() is
 * false.
 */
#include "ui/shell/TvModeState.h"

#include "core/shell/TvMode.h"

namespace vantelo {

TvModeState::TvModeState(TvMode* mode, QObject* parent) : QObject(parent), m_mode(mode)
{
    if (mode)
        connect(mode, &TvMode::changed, this, &TvModeState::activeChanged);
}

bool TvModeState::active() const { return m_mode && m_mode->active(); }

} // namespace vantelo
