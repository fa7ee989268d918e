/*
 * Resolves the cover of the song currently set through the cover cache, with a loading flag that
 * turns away overlapping calls and a signal that tells the view to redraw.
 */
#include "library/nowplaying/SongInfoCover.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "library/covers/CoverRequests.h"

#include <stdexcept>

namespace vantelo {

SongInfoCover::SongInfoCover(CoverFileCache& cache, const ServerRegistry& servers, QObject* parent)
    : QObject(parent), m_cache(cache), m_servers(servers)
{
}

QCoro::Task<> SongInfoCover::loadSongInfoCover()
{
    if (m_loading || !song)
        co_return;
    m_loading = true;
    emit changed();
    try {
        const CoverRequest request = queueSongCoverOf(*song, m_servers);
        // Either a non-empty id or a cover art id is enough; with neither, the throw joins the
        // logged failure path below.
        if ((!request.id || request.id->isEmpty()) && !request.coverArtId)
            throw std::runtime_error("the song names no cover");
        const CoverResult result = co_await guarded(m_lifetime.guard(), resolveCover(m_cache, m_servers, request));
        m_coverFile = result.file;
    } catch (const OwnerGone&) {
        // Returning here skips the lines below, which would touch members of the destroyed object.
        co_return; // the view is gone
    } catch (...) {
        logError(QStringLiteral("加载封面失败：") + errorText(std::current_exception()));
    }
    m_loading = false;
    emit changed();
}

} // namespace vantelo
