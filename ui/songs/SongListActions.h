#pragma once

#include "core/async/Lifetime.h"
#include "model/records/Song.h"
#include "ui/widgets/songlist/SongTileMenu.h"

#include <QCoroTask>
#include <QObject>

namespace vantelo {

class LibraryDatabase;
class PlayerController;
class ServerRegistry;
class SongListDialogs;
class SongListPageBase;

// What a song list does with its songs beyond showing them: the actions of
// the multi-select bar (download, delete files, add to a playlist, remove) (each says "Please select" on an empty selection
// and otherwise ends the mode once its dialog is done), and the removals from
// the shown playlist and from the favourites behind their confirmations.
// QML: the bar's buttons call the invokables.
class SongListActions : public QObject {
    Q_OBJECT
public:
    SongListActions(SongListPageBase& page, const ServerRegistry& servers, LibraryDatabase& database,
                    PlayerController& player, SongListDialogs& dialogs, QObject* parent = nullptr);

    Q_INVOKABLE void downloadSelection() { start(downloadSelectionTask()); }
    Q_INVOKABLE void removeSelectionFromFavorites() { start(removeSelectionFromFavoritesTask()); }
    Q_INVOKABLE void addSelectionToPlaylist() { start(addSelectionToPlaylistTask()); }
    Q_INVOKABLE void deleteSelectionFiles() { start(deleteSelectionFilesTask()); }
    Q_INVOKABLE void removeSelectionFromPlaylist() { start(removeSelectionFromPlaylistTask()); }
    // The row menu's list-level entry ("Remove" in a playlist).
    Q_INVOKABLE void songRowAction(int action, int row);

    QCoro::Task<> downloadSelectionTask();
    QCoro::Task<> removeSelectionFromFavoritesTask();
    QCoro::Task<> addSelectionToPlaylistTask();
    QCoro::Task<> deleteSelectionFilesTask();
    QCoro::Task<> removeSelectionFromPlaylistTask();
    // False when the row is no song or the action is not the removal.
    QCoro::Task<bool> songRowActionTask(SongMenuAction action, int row);

    // Asks, then removes the songs' entries from the playlist the page shows
    // and reads the list again. True when removed.
    QCoro::Task<bool> removeFromPlaylistConfirm(QList<SongEntity> songs);
    // Asks, then takes the songs off the favourites; the rows follow through
    // the library's update event, the list is not read again.
    QCoro::Task<> removeFromFavoritesConfirm(QStringList songIds);

private:
    void start(QCoro::Task<> task);
    // The selected songs; with an empty selection the info toast and none.
    std::optional<QList<SongEntity>> selectedOrTip() const;
    // A full selection of a list with more pages first covers the whole list.
    QCoro::Task<> coverWholeList();

    SongListPageBase& m_page;
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    PlayerController& m_player;
    SongListDialogs& m_dialogs;
    Lifetime m_lifetime;
};

} // namespace vantelo
