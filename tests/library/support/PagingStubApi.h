#pragma once

#include "server/records/ServerConfig.h"

#include "FakeServerApi.h"

namespace vantelo::test {

// A client over a list of songs held in memory, paged as the requests ask.
// Songs and playlist songs come from the same list; `repeatFirstPage` makes
// every page answer like page 1 (servers that loop past their end) and
// `withTotal` whether pages tell the total.
// (The record is a base so that it is made before the client that refers to it.)
struct StubServerRecord {
    ServerConfigPtr m_stubRecord;
};

class PagingStubApi : private StubServerRecord, public FakeServerApi {
public:
    explicit PagingStubApi(int songCount, const QString& serverId = QStringLiteral("S1"))
        : StubServerRecord{makeConfig(serverId)}, FakeServerApi(*m_stubRecord, ServerHttpClients{})
    {
        for (int i = 1; i <= songCount; ++i) {
            Song song;
            song.serverType = QStringLiteral("subsonic");
            song.serverId = serverId;
            song.sectionId = QStringLiteral("default");
            song.id = QStringLiteral("p%1").arg(i);
            song.title = QStringLiteral("Song %1").arg(i);
            song.removeId = QString::number(i - 1);
            songs << song;
        }
        setLineChosen(true);
        m_stubRecord->directMode = true;
    }

    QList<Song> songs;
    bool repeatFirstPage = false;
    bool withTotal = true;
    QList<std::pair<int, int>> pagesAsked;  // (page, size)

protected:
    QCoro::Task<PagedResult<Song>> fetchSongs(SongsQuery query) override { co_return pageOf(query.page, query.pageSize); }
    QCoro::Task<PagedResult<Song>> fetchPlaylistSongs(PlaylistSongsQuery query) override
    {
        co_return pageOf(query.page, query.pageSize);
    }

private:
    static ServerConfigPtr makeConfig(const QString& id)
    {
        NewServerConfigOptions options;
        options.id = id;
        options.username = QStringLiteral("ann");
        return newServerConfig({}, {}, MusicServerType::subsonic, options);
    }
    PagedResult<Song> pageOf(int page, int size)
    {
        pagesAsked.append({page, size});
        const int from = repeatFirstPage ? 0 : (page - 1) * size;
        PagedResult<Song> result;
        result.items = songs.mid(from, size);
        result.total = withTotal ? std::optional<qint64>(songs.size()) : std::nullopt;
        result.page = page;
        result.pageSize = size;
        return result;
    }
};

} // namespace vantelo::test
