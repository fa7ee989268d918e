#pragma once

#include "core/async/Lifetime.h"
#include "core/async/WeakRef.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SortTypeSettings.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/PlaylistEntity.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <optional>

namespace vantelo {

class AppEventBus;
class ServerRegistry;

// The playlists page's data: the current server's playlists (smart ones left
// out) and the number of favourite songs. load() fills them step by step,
// announcing each step with `changed`; playlists whose song count is not
// known get it from their first page of entries, and their rows are written.
// Without a current server it does nothing. The registry and the database
// outlive the page, and so does the sort section its song counts read.
class PlaylistsPageModel : public QObject {
    Q_OBJECT
public:
    PlaylistsPageModel(const ServerRegistry& servers, LibraryDatabase& database,
                       SectionHolder<SortTypeSettings>& sortTypes, QObject* parent = nullptr);

    const QList<PlaylistEntity>& playlists() const { return m_playlists; }
    std::optional<qint64> favouriteCount() const { return m_favouriteCount; }

    QCoro::Task<> load();

signals:
    void changed();

private:
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    SectionHolder<SortTypeSettings>& m_sortTypes;
    QList<PlaylistEntity> m_playlists;
    std::optional<qint64> m_favouriteCount;
    Lifetime m_lifetime;
};

// Removes the selected entries (by their entry ids, which are positions) from
// an Audio Station playlist of the current server: the stored run of entries
// from the first to the last selected one is replaced by its songs that were
// not selected, in one request. False without a current server, without a
// numeric entry id, or when the server refuses.
QCoro::Task<bool> removeAudioStationPlaylistSongs(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                                  QString playlistId, QStringList removeIds);

// Removes entries (by their entry ids) from a playlist of the current server:
// the playlist is read again first (and announced on `bus`), so the stored
// entries match the server;
// an Audio Station playlist is rewritten over the run of entries from the
// first to the last id, other servers remove the entries by id. When the
// server accepts, the stored entries go too. False without a current server
// or when the server refuses; a failing request throws.
QCoro::Task<bool> removePlaylistEntries(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                        AppEventBus& bus,
                                        QString playlistId, QStringList removeIds);

} // namespace vantelo
