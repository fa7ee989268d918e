/*
 * Sets the shared mark first, then detaches the transfer before ending it, so a repeated cancel
 * finds none.
 */
#include "playback/report/DownloadCancelHandle.h"

#include "server/http/HttpStream.h"

namespace vantelo {

void DownloadCancelHandle::cancel()
{
    m_state->cancelled = true;
    if (HttpStream* stream = std::exchange(m_state->stream, nullptr))
        stream->cancel();
}

} // namespace vantelo
