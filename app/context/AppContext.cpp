#include "app/context/AppContext.h"

#include "app/startup/StateHolderRegistry.h"
#include "core/platform/PlatformServices.h"
#include "core/shell/SharedUiState.h"
#include "core/storage/CachePaths.h"
#include "server/covers/CoverFileCache.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "server/http/CustomApiExchange.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/proxy/LocalStreamProxy.h"
#include "server/registry/ServerRegistry.h"
#include "store/cache/AudioCacheTrim.h"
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
      m_streamProxy(std::make_unique<LocalStreamProxy>()),
      m_coverCache(std::make_unique<CoverFileCache>(CachePaths::metadataCacheDir(), *m_outsideHttp)),
      m_audioCacheTrim(std::make_unique<AudioCacheTrim>()),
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
