/*
 * Keeps the layout flag and emits `changed` only on a real switch, once the new value is readable.
 */
#include "core/shell/TvMode.h"

namespace vantelo {

void TvMode::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit changed();
}

} // namespace vantelo
