/*
 * Resolves one widget's cover at a time and signals the state before and after the wait.
 */
#include "library/covers/CoverImageLoading.h"

#include "core/logging/ErrorText.h"

#include <QDebug>

namespace vantelo {

CoverImageLoad::CoverImageLoad(CoverFileCache& cache, const ServerRegistry& servers, QObject* parent)
    : QObject(parent), m_cache(cache), m_servers(servers)
{
}

QCoro::Task<> CoverImageLoad::load()
{
    if (m_loading || !request)
        co_return;
    // The widget may replace request during the wait; the copy records which request the file
    // answers.
    const CoverRequest asked = *request;
    m_loadStarted = true;
    m_loading = true;
    emit changed();
    try {
        const CoverResult result = co_await guarded(m_lifetime.guard(), resolveCover(m_cache, m_servers, asked));
        m_coverFile = result.file;
        m_loadedRequest = asked;
    } catch (const OwnerGone&) {
        co_return; // the widget is gone
    } catch (...) {
        qDebug().noquote() << QStringLiteral("加载封面失败：") + errorText(std::current_exception());
    }
    // Cleared before the signal, so a slot that calls load() again is not turned away.
    m_loading = false;
    emit changed();
    if (onCoverLoaded)
        onCoverLoaded(m_coverFile);
}

} // namespace vantelo
