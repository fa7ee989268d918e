/*
 * Keeps the first successful query result for the object's lifetime and lets one query run at a
 * time. The first caller of pathOf runs it, later ones suspend on answered(), and both read the
 * result through knownPath.
 */
#include "server/audio_station/AudioStationApiPaths.h"

#include <QCoroSignal>

namespace vantelo {

AudioStationApiPaths::AudioStationApiPaths(Query query, QObject* parent) : QObject(parent), m_query(std::move(query))
{
}

std::optional<QString> AudioStationApiPaths::knownPath(const QString& api) const
{
    if (!m_paths)
        return std::nullopt;
    const auto found = m_paths->constFind(api);
    // An empty path counts as unlisted, so callers never get a blank one.
    if (found == m_paths->constEnd() || found->isEmpty())
        return std::nullopt;
    return *found;
}

QCoro::Task<std::optional<QString>> AudioStationApiPaths::pathOf(QString api)
{
    if (m_paths)
        co_return knownPath(api);
    if (m_running) {
        co_await qCoro(this, &AudioStationApiPaths::answered);
        if (!m_paths && m_lastError)
            std::rethrow_exception(m_lastError);
        co_return knownPath(api);
    }
    m_running = true;
    m_lastError = nullptr;
    try {
        QHash<QString, QString> paths = co_await m_query();
        m_paths = std::move(paths);
    } catch (...) {
        m_lastError = std::current_exception();
    }
    // Cleared before the signal, so a waiter that asks again after a failure starts a new query.
    m_running = false;
    emit answered();
    if (m_lastError)
        std::rethrow_exception(m_lastError);
    co_return knownPath(api);
}

} // namespace vantelo
