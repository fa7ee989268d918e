#include "app/context/AppContext.h"

#include "app/startup/StateHolderRegistry.h"
#include "core/platform/PlatformServices.h"
#include "core/shell/SharedUiState.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "server/http/CustomApiExchange.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"

namespace vantelo {

AppContext::AppContext()
    : m_platform(std::make_unique<PlatformServices>()),
      m_sharedUiState(std::make_unique<SharedUiState>()),
      m_customApiExchange(std::make_unique<CapturedCustomApiExchange>()),
      m_outsideHttp(std::make_unique<NativeHttpClientHolder>()),
      m_translators(std::make_unique<LyricsTranslators>(*m_outsideHttp)),
      m_servers(std::make_unique<ServerRegistry>()),
      m_database(std::make_unique<LibraryDatabase>()),
      m_stateHolders(std::make_unique<StateHolderRegistry>())
{
}

AppContext::~AppContext()
{
    // The holders first: they use every other service.
    m_stateHolders.reset();
    if (m_servers)
        m_servers->detachClientDevice();
}

} // namespace vantelo
