/*
 * Keeps the first result, stored before finished tells its listeners.
 */
#include "ui/widgets/panel/PanelResult.h"

namespace vantelo {

void PanelResult::complete(const QVariant& value)
{
    if (m_done)
        return;
    m_done = true;
    m_value = value;
    emit finished(value);
}

} // namespace vantelo
