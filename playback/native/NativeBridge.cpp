/*
 * Guards the creation of DLNA control points behind a one-time initialisation, which only sets a
 * flag.
 */
#include "playback/native/NativeBridge.h"

namespace vantelo {

QCoro::Task<> NativeBridge::initNativeBridge()
{
    if (m_initialized)
        throw std::logic_error("The native bridge must not be initialised twice");
    m_initialized = true;
    co_return;
}

void NativeBridge::requireInitialized() const
{
    if (!m_initialized)
        throw std::logic_error("The native bridge has not been initialised: await initNativeBridge() first");
}

std::shared_ptr<RsDlna> NativeBridge::dlnaCreate(DlnaSearchOptions options) const
{
    requireInitialized();
    return std::make_shared<RsDlna>(std::move(options));
}

} // namespace vantelo
