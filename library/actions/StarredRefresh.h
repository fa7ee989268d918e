#pragma once

#include "core/async/WeakRef.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/time/Clock.h"
#include "library/lists/PageWalk.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/StarredSongRows.h"

#include <QCoroTask>

namespace vantelo {

// The favourites read again from the server in use: once its whole starred
// list has arrived, the stored stars of the current library become exactly
// the server's. A failed read changes nothing (the favourites list keeps what
// it showed) and answers false; so does having no server.
inline QCoro::Task<bool> refreshStoredStars(const ServerRegistry& servers, WeakRef<LibraryDatabase> database)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return false;
    QList<std::pair<QString, QDateTime>> starred;
    try {
        auto fetch = [client](int page) {
            SongsQuery query;
            query.pageSize = kSongsPerServerPage;
            query.page = page;
            query.favoritesOnly = true;
            return client->getSongs(std::move(query));
        };
        auto keep = [](QList<Song>& kept, const QList<Song>& page) {
            kept.append(page);
            return false;
        };
        QCoro::Task<PagedResult<Song>> walk = walkPages<Song>(fetch, keep);
        const PagedResult<Song> songs = co_await std::move(walk);
        for (const Song& song : songs.items)
            starred.append({song.id, song.starred.value_or(Clock::instance().now())});
    } catch (...) {
        logError(QStringLiteral("refreshStoredStars error: ") + errorText(std::current_exception()));
        co_return false;
    }
    QCoro::Task<> write =
        replaceStarredSongRows(database, record->id(), client->currentSectionId(), std::move(starred));
    co_await std::move(write);
    co_return true;
}

} // namespace vantelo
